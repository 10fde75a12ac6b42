// Contour lines by cutting each triangle at each level that crosses it.

#include "host/contour_lines.h"

#include <algorithm>
#include <cmath>

namespace host
{

std::array<double, 2>
surface_height_range(const std::vector<std::array<std::array<double, 3>, 3>>& triangles,
                     double limit)
{
    std::vector<double> heights;
    for (const auto& t : triangles)
    {
        const double up =
            (t[1][0] - t[0][0]) * (t[2][1] - t[0][1]) - (t[1][1] - t[0][1]) * (t[2][0] - t[0][0]);
        if (!(up > 0.0))
            continue;
        for (const auto& p : t)
            if (std::fabs(p[2]) <= limit)
                heights.push_back(p[2]);
    }
    if (heights.empty())
        return {0.0, 0.0};
    std::sort(heights.begin(), heights.end());
    const std::size_t last = heights.size() - 1;
    return {heights[last * 2 / 100], heights[last - last * 2 / 100]};
}

double contour_step(double low, double high, int lines)
{
    const double range = high - low;
    if (!std::isfinite(range) || range <= 0.0 || lines <= 0)
        return 0.0;
    const double rough = range / lines;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double factor : {1.0, 2.0, 5.0, 10.0})
        if (factor * power >= rough)
            return factor * power;
    return 10.0 * power;
}

std::vector<Contour_segment>
contour_segments(const std::vector<std::array<std::array<double, 3>, 3>>& triangles, double step)
{
    std::vector<Contour_segment> out;
    if (!(step > 0.0) || !std::isfinite(step))
        return out;
    for (const auto& t : triangles)
    {
        bool finite = true;
        for (const auto& p : t)
            for (const double v : p)
                finite = finite && std::isfinite(v);
        if (!finite)
            continue;
        const double low = std::min({t[0][2], t[1][2], t[2][2]});
        const double high = std::max({t[0][2], t[1][2], t[2][2]});
        // At most a few hundred levels through one triangle; more is a degenerate step.
        if ((high - low) / step > 512.0)
            continue;
        for (double level = std::ceil(low / step) * step; level < high; level += step)
        {
            if (level <= low)
                continue;
            std::vector<std::array<double, 2>> cuts;
            for (int i = 0; i < 3; ++i)
            {
                const auto& p = t[std::size_t(i)];
                const auto& q = t[std::size_t((i + 1) % 3)];
                // Half-open per edge, so a level through a corner is counted once.
                if ((p[2] < level) == (q[2] < level))
                    continue;
                const double s = (level - p[2]) / (q[2] - p[2]);
                cuts.push_back({p[0] + (q[0] - p[0]) * s, p[1] + (q[1] - p[1]) * s});
            }
            if (cuts.size() == 2)
                out.push_back({level, cuts[0], cuts[1]});
        }
    }
    return out;
}

} // namespace host

// The plan as an SVG picture, drawn from the result document's element list: lines, the
// outlines of meshes, slabs and zones (arcs as short chords), level points, and objects by
// their A side and their hotspots. One group per layer; each element's GUID is its id.

#include "host/scenario_elements.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace host
{

using ojson = nlohmann::ordered_json;

namespace
{

struct Point
{
    double x = 0.0;
    double y = 0.0;
};

struct Bounds
{
    double min_x = std::numeric_limits<double>::infinity();
    double min_y = std::numeric_limits<double>::infinity();
    double max_x = -std::numeric_limits<double>::infinity();
    double max_y = -std::numeric_limits<double>::infinity();

    void add(const Point& p)
    {
        min_x = std::min(min_x, p.x);
        min_y = std::min(min_y, p.y);
        max_x = std::max(max_x, p.x);
        max_y = std::max(max_y, p.y);
    }
    bool empty() const { return !(min_x <= max_x); }
};

std::string number(double value)
{
    char text[32];
    // No "-0" for the plan's flipped zeros.
    std::snprintf(text, sizeof text, "%.6g", value == 0.0 ? 0.0 : value);
    return text;
}

std::string escaped(const std::string& text)
{
    std::string out;
    for (const char c : text)
    {
        switch (c)
        {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

bool point_of(const ojson& value, Point& p)
{
    if (!value.is_array() || value.size() < 2 || !value[0].is_number() || !value[1].is_number())
        return false;
    p.x = value[0].get<double>();
    p.y = value[1].get<double>();
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// The points of a closed contour with its arcs replaced by chords (at most 64 per arc).
std::vector<Point> contour_points(const ojson& contour)
{
    std::vector<Point> corners;
    if (contour.contains("points"))
        for (const ojson& value : contour["points"])
        {
            Point p;
            if (point_of(value, p))
                corners.push_back(p);
        }
    std::map<std::size_t, double> arcs;
    if (contour.contains("arcs"))
        for (const ojson& arc : contour["arcs"])
            if (arc.is_array() && arc.size() == 2 && arc[0].is_number_integer() &&
                arc[1].is_number())
                arcs[arc[0].get<std::size_t>()] = arc[1].get<double>();
    std::vector<Point> out;
    for (std::size_t i = 0; i < corners.size(); ++i)
    {
        const Point a = corners[i];
        const Point b = corners[(i + 1) % corners.size()];
        out.push_back(a);
        const auto arc = arcs.find(i);
        if (arc == arcs.end() || !std::isfinite(arc->second) || arc->second == 0.0)
            continue;
        // The centre lies on the chord's bisector; the arc turns by its angle from a to b.
        const double angle = arc->second;
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        const double chord = std::hypot(dx, dy);
        if (chord == 0.0)
            continue;
        // Positive angles sweep counter-clockwise: the centre lies left of a->b for sweeps
        // below a half turn.
        const double radius = chord / (2.0 * std::fabs(std::sin(angle / 2.0)));
        const double reach = 1.0 / (2.0 * std::tan(angle / 2.0));
        const Point centre{(a.x + b.x) / 2.0 - dy * reach, (a.y + b.y) / 2.0 + dx * reach};
        const double start = std::atan2(a.y - centre.y, a.x - centre.x);
        const int steps = 64;
        for (int k = 1; k < steps; ++k)
        {
            const double t = start + angle * k / steps;
            out.push_back({centre.x + radius * std::cos(t), centre.y + radius * std::sin(t)});
        }
    }
    return out;
}

std::string path_of(const std::vector<std::vector<Point>>& contours, Bounds& bounds)
{
    std::string d;
    for (const auto& contour : contours)
    {
        for (std::size_t i = 0; i < contour.size(); ++i)
        {
            d += (i == 0 ? "M" : " L") + number(contour[i].x) + " " + number(-contour[i].y);
            bounds.add(contour[i]);
        }
        if (!contour.empty())
            d += " Z ";
    }
    return d;
}

// The shapes of one element.
std::string shapes(const ojson& element, Bounds& bounds)
{
    const std::string type = element.value("type", std::string());
    const std::string guid = element.value("guid", std::string());
    std::string out = "    <g id=\"" + escaped(guid) + "\" class=\"" + escaped(type) + "\">\n";
    if (element.contains("begin") && element.contains("end"))
    {
        Point a, b;
        if (point_of(element["begin"], a) && point_of(element["end"], b))
        {
            bounds.add(a);
            bounds.add(b);
            out += "      <line x1=\"" + number(a.x) + "\" y1=\"" + number(-a.y) + "\" x2=\"" +
                   number(b.x) + "\" y2=\"" + number(-b.y) + "\"/>\n";
        }
    }
    if (element.contains("outline") && element["outline"].is_array())
    {
        std::vector<std::vector<Point>> contours;
        for (const ojson& contour : element["outline"])
            contours.push_back(contour_points(contour));
        out += "      <path fill-rule=\"evenodd\" d=\"" + path_of(contours, bounds) + "\"/>\n";
    }
    auto level_point = [&](const ojson& value)
    {
        Point p;
        if (!point_of(value, p))
            return;
        bounds.add(p);
        out += "      <circle class=\"level\" cx=\"" + number(p.x) + "\" cy=\"" + number(-p.y) +
               "\" r=\"0.2\"/>\n";
    };
    if (element.contains("level_points"))
        for (const ojson& value : element["level_points"])
            level_point(value);
    if (element.contains("level_lines"))
        for (const ojson& line : element["level_lines"])
            if (line.is_array())
                for (const ojson& value : line)
                    level_point(value);
    if (element.contains("position") && element.contains("a_end"))
    {
        Point a, b;
        if (point_of(element["position"], a) && point_of(element["a_end"], b))
        {
            bounds.add(a);
            bounds.add(b);
            out += "      <line class=\"a-side\" x1=\"" + number(a.x) + "\" y1=\"" + number(-a.y) +
                   "\" x2=\"" + number(b.x) + "\" y2=\"" + number(-b.y) + "\"/>\n";
            // The hotspots the host answers for the object, else its two ends.
            std::vector<Point> spots;
            if (element.contains("hotspots") && element["hotspots"].is_array())
                for (const ojson& value : element["hotspots"])
                {
                    Point p;
                    if (point_of(value, p))
                        spots.push_back(p);
                }
            else
                spots = {a, b};
            for (const Point& p : spots)
            {
                bounds.add(p);
                out += "      <circle class=\"hotspot\" cx=\"" + number(p.x) + "\" cy=\"" +
                       number(-p.y) + "\" r=\"0.3\"/>\n";
            }
        }
    }
    out += "    </g>\n";
    return out;
}

} // namespace

std::string plan_svg(const ojson& elements)
{
    Bounds bounds;
    std::map<std::string, std::string> layers;
    std::vector<std::string> order;
    if (elements.is_array())
        for (const ojson& element : elements)
        {
            if (!element.is_object())
                continue;
            const std::string layer = element.value("layer", std::string());
            if (layers.find(layer) == layers.end())
                order.push_back(layer);
            layers[layer] += shapes(element, bounds);
        }
    if (bounds.empty())
    {
        bounds.add({0.0, 0.0});
        bounds.add({1.0, 1.0});
    }
    const double margin =
        std::max(1.0, 0.05 * std::max(bounds.max_x - bounds.min_x, bounds.max_y - bounds.min_y));
    const double x = bounds.min_x - margin;
    const double y = -bounds.max_y - margin;
    const double width = bounds.max_x - bounds.min_x + 2 * margin;
    const double height = bounds.max_y - bounds.min_y + 2 * margin;
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"" +
                      number(x) + " " + number(y) + " " + number(width) + " " + number(height) +
                      "\" stroke=\"black\" stroke-width=\"" + number(margin / 10.0) +
                      "\" fill=\"none\">\n";
    for (const std::string& layer : order)
        svg += "  <g class=\"layer\" data-layer=\"" + escaped(layer) + "\">\n" + layers[layer] +
               "  </g>\n";
    svg += "</svg>\n";
    return svg;
}

} // namespace host

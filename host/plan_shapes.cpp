// The plan's shapes: meshes by height with contour lines and level points, the envelope
// dashed, zones and slabs in their layer's colour with names and areas, walls filled with their
// thickness, lines, and objects by their A side and hotspots (boundary objects with their
// values, north arrows pointing at project north).

#include "host/plan_shapes.h"

#include "host/contour_lines.h"
#include "host/plan_wall.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace host
{

using ojson = nlohmann::ordered_json;

namespace
{

using Point = Plan_point;
using Bounds = Plan_bounds;
using Label = Plan_label;
constexpr double pi = plan_pi;

// Coordinates and sizes are written through here, so a value that is not finite cannot break a
// path or an attribute.
std::string n(double value)
{
    return svg_number(value);
}

// Looks through the element's "parameters" array for an entry of that name with a usable number,
// taking a plain number as it is and an array by its first item, so [3.0, 5.0] gives 3.0. An entry
// of the right name whose value is neither does not end the search; the fallback comes back when
// nothing fits.
double parameter(const ojson& element, const char* name, double fallback)
{
    const auto parameters = element.find("parameters");
    if (parameters == element.end() || !parameters->is_array())
        return fallback;
    for (const ojson& p : *parameters)
        if (p.is_object() && picture_text(p, "name") == name && p.contains("value"))
        {
            const ojson& v = p["value"];
            if (v.is_number())
                return v.get<double>();
            if (v.is_array() && !v.empty() && v[0].is_number())
                return v[0].get<double>();
        }
    return fallback;
}

// Prints a fixed number of decimals for labels, where svg_number would vary them. A value that is
// not finite prints as zero, and snprintf keeps the text within the buffer.
std::string fixed(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, std::isfinite(value) ? value : 0.0);
    return text;
}

// Writes one closed subpath per contour and skips empty ones. The y values are negated because the
// model's y axis points up and SVG's points down: (0,0), (2,0), (2,1) becomes "M0 0 L2 0 L2 -1 Z
// ". The trailing space keeps the next subpath apart.
std::string path_of(const std::vector<std::vector<Point>>& contours)
{
    std::string d;
    for (const auto& contour : contours)
    {
        for (std::size_t i = 0; i < contour.size(); ++i)
            d += (i == 0 ? "M" : " L") + n(contour[i].x) + " " + n(-contour[i].y);
        if (!contour.empty())
            d += " Z ";
    }
    return d;
}

// Shoelace formula over the closed contour, the last point joining the first: positive when the
// points run counter-clockwise, negative when clockwise, 0 when empty. For (0,0), (2,0), (2,1) the
// terms are 0, 2 and 0, giving an area of 1.
double signed_area(const std::vector<Point>& contour)
{
    double area = 0.0;
    for (std::size_t i = 0; i < contour.size(); ++i)
    {
        const Point& a = contour[i];
        const Point& b = contour[(i + 1) % contour.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area / 2.0;
}

// Takes the first contour as the outer edge and subtracts the later ones as holes. The absolute
// values make the result independent of the direction each contour runs in: a 10 by 10 outline
// with a 2 by 3 hole gives 94.
double area_of(const std::vector<std::vector<Point>>& contours)
{
    double area = 0.0;
    for (std::size_t i = 0; i < contours.size(); ++i)
        area += (i == 0 ? 1.0 : -1.0) * std::fabs(signed_area(contours[i]));
    return area;
}

// Centroid of the area inside one contour; holes are not considered, and for a concave shape the
// point can lie outside it.
Point centre_of(const std::vector<Point>& contour)
{
    const double a = signed_area(contour);
    Point c;
    // A contour with next to no area would make the division below blow up, so it takes the plain
    // average of its points instead.
    if (std::fabs(a) > 1e-12)
    {
        for (std::size_t i = 0; i < contour.size(); ++i)
        {
            const Point& p = contour[i];
            const Point& q = contour[(i + 1) % contour.size()];
            const double f = p.x * q.y - q.x * p.y;
            c.x += (p.x + q.x) * f;
            c.y += (p.y + q.y) * f;
        }
        // The signed area is used on purpose: for a clockwise contour both the sums and the area
        // are negative, and the signs cancel.
        c.x /= 6.0 * a;
        c.y /= 6.0 * a;
        return c;
    }
    for (const Point& p : contour)
    {
        c.x += p.x / double(contour.size());
        c.y += p.y / double(contour.size());
    }
    return c;
}

} // namespace

// Groups the model's triangles by element GUID, for terrain() and the envelope's top height, and
// settles the height range that terrain colours share across the plan. Without a model it returns
// before setting low and high, and terrains are then filled from their outlines.
Plan_shapes::Plan_shapes(const Picture_style& style, const std::vector<Model_triangle>* model,
                         double unit)
    : style(style), unit(unit)
{
    if (model == nullptr)
        return;
    for (const Model_triangle& t : *model)
        triangles[t.guid].push_back(t.corners);
    // The terrains' colours spread over their surveyed heights, else over their surfaces'.
    std::vector<std::array<std::array<double, 3>, 3>> ground;
    // The limits start crossed, low at plus infinity and high at minus infinity, so low <= high
    // holds only once some terrain has supplied surveyed heights. Terrains surveyed at 10 to 14
    // and 12 to 20 give a shared range of 10 to 20.
    double surveyed_low = std::numeric_limits<double>::infinity();
    double surveyed_high = -surveyed_low;
    for (const auto& [guid, list] : triangles)
        if (style.kind_of_guid(guid) == Picture_kind::terrain)
        {
            ground.insert(ground.end(), list.begin(), list.end());
            double a = 0.0, b = 0.0;
            if (style.element(guid) != nullptr &&
                style.surveyed_heights(*style.element(guid), a, b))
            {
                surveyed_low = std::min(surveyed_low, a);
                surveyed_high = std::max(surveyed_high, b);
            }
        }
    const auto range = surface_height_range(ground, plan_coordinate_limit);
    low = surveyed_low <= surveyed_high ? surveyed_low : range[0];
    high = surveyed_low <= surveyed_high ? surveyed_high : range[1];
}

// Reads [x, y, ...] into p and widens the plan's bounds by it, which makes this the gate for
// coordinates read straight from the document. Returns false for malformed values; those beyond
// the coordinate limit are also counted in dropped. By then p has already been overwritten, so
// callers must check the result before using it.
bool Plan_shapes::point_of(const ojson& value, Point& p)
{
    if (!value.is_array() || value.size() < 2 || !value[0].is_number() || !value[1].is_number())
        return false;
    p.x = value[0].get<double>();
    p.y = value[1].get<double>();
    // The test is written as a negated <= so that a NaN, which fails every comparison, is rejected
    // too.
    if (!(std::fabs(p.x) <= plan_coordinate_limit && std::fabs(p.y) <= plan_coordinate_limit))
    {
        ++dropped;
        return false;
    }
    bounds.add(p);
    return true;
}

// The points of a closed contour with its arcs replaced by chords (at most 64 per arc).
std::vector<Point> Plan_shapes::contour_points(const ojson& contour)
{
    std::vector<Point> corners;
    if (contour.is_object() && contour.contains("points") && contour["points"].is_array())
        for (const ojson& value : contour["points"])
        {
            Point p;
            if (point_of(value, p))
                corners.push_back(p);
        }
    // Arc angles in radians, keyed by the index of the corner where the curved side starts; a
    // later entry for the same corner replaces the earlier one.
    std::map<std::size_t, double> arcs;
    if (contour.is_object() && contour.contains("arcs") && contour["arcs"].is_array())
        for (const ojson& arc : contour["arcs"])
            if (arc.is_array() && arc.size() == 2 && arc[0].is_number_integer() &&
                arc[1].is_number())
                arcs[arc[0].get<std::size_t>()] = arc[1].get<double>();
    std::vector<Point> out;
    for (std::size_t i = 0; i < corners.size(); ++i)
    {
        const Point a = corners[i];
        // The modulo makes the last side run back to the first corner, so a closing arc works like
        // the others.
        const Point b = corners[(i + 1) % corners.size()];
        out.push_back(a);
        const auto arc = arcs.find(i);
        if (arc == arcs.end() || !std::isfinite(arc->second) || arc->second == 0.0)
            continue;
        // The centre lies on the chord's bisector; positive angles sweep counter-clockwise.
        const double angle = arc->second;
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        const double chord = std::hypot(dx, dy);
        if (chord == 0.0)
            continue;
        // For a chord from (0,0) to (2,0) and an angle of a quarter turn, the radius is 2 / (2 *
        // 0.7071) = 1.414 and reach is 0.5, which puts the centre at (1,1), left of the chord. The
        // sweep then runs from -135 to -45 degrees and ends at (2,0). A negative angle makes reach
        // negative and moves the centre to the other side.
        const double radius = chord / (2.0 * std::fabs(std::sin(angle / 2.0)));
        const double reach = 1.0 / (2.0 * std::tan(angle / 2.0));
        const Point centre{(a.x + b.x) / 2.0 - dy * reach, (a.y + b.y) / 2.0 + dx * reach};
        const double start = std::atan2(a.y - centre.y, a.x - centre.x);
        const int steps = 64;
        // The loop leaves out both ends: the start corner is already in the list, and the end
        // corner is added as the start of the next side. 63 points between them make 64 chords.
        for (int k = 1; k < steps; ++k)
        {
            const double t = start + angle * k / steps;
            const Point p{centre.x + radius * std::cos(t), centre.y + radius * std::sin(t)};
            // A very small angle can push the radius to infinity; dropping such points leaves the
            // side straight.
            if (std::isfinite(p.x) && std::isfinite(p.y))
                out.push_back(p);
        }
    }
    return out;
}

// An outline entry that cannot be read still yields an empty contour, so the positions hold:
// outline[0] stays the outer edge that labels and areas rely on.
std::vector<std::vector<Point>> Plan_shapes::contours(const ojson& element)
{
    std::vector<std::vector<Point>> out;
    if (element.contains("outline") && element["outline"].is_array())
        for (const ojson& contour : element["outline"])
            out.push_back(contour_points(contour));
    return out;
}

// Queues a text for the plan instead of drawing it here. When the same lines already stand within
// 0.01 of this place in x and y, as with elements repeated on several stories, only the story is
// added to that label, which keeps its first GUID and size.
void Plan_shapes::label(const Point& at, std::vector<std::string> lines, const ojson& element,
                        double size)
{
    const long long story = picture_integer(element, "story", 0);
    for (Label& other : labels)
        if (other.lines == lines && std::fabs(other.at.x - at.x) < 0.01 &&
            std::fabs(other.at.y - at.y) < 0.01)
        {
            other.stories.push_back(story);
            return;
        }
    labels.push_back({at, std::move(lines), picture_text(element, "guid"), size, {story}});
}

// Draws in the order the layers must stack: coloured surface, outline, contour lines with their
// labels, then level points on top, since SVG paints later elements over earlier ones.
std::string Plan_shapes::terrain(const ojson& element, const std::string& guid,
                                 const std::vector<std::vector<Point>>& outline)
{
    std::string out;
    const auto found = triangles.find(guid);
    std::vector<std::array<std::array<double, 3>, 3>> tops;
    if (found != triangles.end())
        for (const auto& t : found->second)
        {
            // The vertical part of the triangle's normal, which is twice its signed area in plan.
            // It is positive when the corners run counter-clockwise seen from above, so the mesh's
            // underside and vertical sides drop out. Corners (0,0), (1,0), (0,1) give 1.
            const double z = (t[1][0] - t[0][0]) * (t[2][1] - t[0][1]) -
                             (t[1][1] - t[0][1]) * (t[2][0] - t[0][0]);
            bool near = true;
            for (const auto& p : t)
                for (const double v : p)
                    near = near && std::fabs(v) <= plan_coordinate_limit;
            if (z > 0.0 && near)
                tops.push_back(t);
        }
    const double range = high - low;
    // With no upward triangle to colour, the outline is filled with the middle colour of the ramp,
    // so the terrain still shows.
    if (tops.empty())
        out += "      <path class=\"surface\" fill=\"" + height_colour(0.5) +
               "\" fill-rule=\"evenodd\" d=\"" + path_of(outline) + "\"/>\n";
    for (const auto& t : tops)
    {
        const double mean = (t[0][2] + t[1][2] + t[2][2]) / 3.0;
        // Coloured by mean height within the range shared by the plan's terrains: with 10 to 20, a
        // mean of 12.5 gives 0.25. A flat range takes the middle colour, which avoids dividing by
        // zero.
        const std::string colour = height_colour(range > 0.0 ? (mean - low) / range : 0.5);
        // The thin stroke in the fill's own colour covers the hairline seams that renderers leave
        // between adjoining triangles.
        out += "      <path class=\"surface\" fill=\"" + colour + "\" stroke=\"" + colour +
               "\" stroke-width=\"" + n(0.04 * unit) + "\" d=\"M" + n(t[0][0]) + " " + n(-t[0][1]) +
               " L" + n(t[1][0]) + " " + n(-t[1][1]) + " L" + n(t[2][0]) + " " + n(-t[2][1]) +
               " Z\"/>\n";
    }
    out += "      <path class=\"outline\" fill=\"none\" stroke=\"" +
           darker(picture_kind_colour(Picture_kind::terrain), 0.45) + "\" stroke-width=\"" +
           n(0.2 * unit) + "\" fill-rule=\"evenodd\" d=\"" + path_of(outline) + "\"/>\n";
    // Contour lines a round step apart; every level labelled once, on the cut nearest the
    // middle of the mesh, so the labels climb across the slope.
    std::array<double, 2> heights{};
    // The step comes from this mesh's own heights, not from the shared low and high, so a gentle
    // mesh beside a steep one still gets lines of its own.
    if (!style.surveyed_heights(element, heights[0], heights[1]))
        heights = surface_height_range(tops, plan_coordinate_limit);
    const double step = contour_step(heights[0], heights[1], 8);
    const std::vector<Contour_segment> cuts = contour_segments(tops, step);
    if (!cuts.empty())
    {
        std::string d;
        for (const Contour_segment& s : cuts)
            d += "M" + n(s.a[0]) + " " + n(-s.a[1]) + " L" + n(s.b[0]) + " " + n(-s.b[1]) + " ";
        out +=
            "      <path class=\"contour\" fill=\"none\" stroke=\"#6b4a2b\" stroke-opacity=\"0.8\" "
            "stroke-width=\"" +
            n(0.08 * unit) + "\" d=\"" + d + "\"/>\n";
        Point middle = outline.empty() || outline[0].empty() ? Point{} : centre_of(outline[0]);
        // Keeps one segment per level, the one whose midpoint is nearest the middle; on a tie the
        // first stays. The key is the level's exact double, so segments of one level must carry
        // the identical value. The pointers refer into cuts, which must stay unchanged until the
        // labels are written.
        std::map<double, const Contour_segment*> nearest;
        for (const Contour_segment& s : cuts)
        {
            const double mx = (s.a[0] + s.b[0]) / 2.0 - middle.x;
            const double my = (s.a[1] + s.b[1]) / 2.0 - middle.y;
            const auto at = nearest.find(s.level);
            if (at == nearest.end())
                nearest[s.level] = &s;
            else
            {
                const Contour_segment& o = *at->second;
                const double ox = (o.a[0] + o.b[0]) / 2.0 - middle.x;
                const double oy = (o.a[1] + o.b[1]) / 2.0 - middle.y;
                if (mx * mx + my * my < ox * ox + oy * oy)
                    at->second = &s;
            }
        }
        // Enough decimals to tell neighbouring levels apart: a step of 5 prints none, 0.5 prints
        // one and 0.05 prints two.
        const int decimals = step >= 1.0 ? 0 : step >= 0.1 ? 1 : 2;
        for (const auto& [level, s] : nearest)
            out += "      " +
                   svg_text((s->a[0] + s->b[0]) / 2.0, -(s->a[1] + s->b[1]) / 2.0, 0.9 * unit,
                            "class=\"contour-label\" fill=\"#4a2f18\" text-anchor=\"middle\" "
                            "dominant-baseline=\"middle\"",
                            fixed(level, decimals), 0.2 * unit) +
                   "\n";
    }
    // Level points, with their heights where few enough to read.
    std::vector<std::pair<Point, double>> points;
    // Reading through point_of makes level points widen the bounds as well. A point without a
    // third number gets height 0, and the height is shown as stored, without the story's level.
    auto level_point = [&](const ojson& value)
    {
        Point p;
        if (!point_of(value, p))
            return;
        const double z = value.size() > 2 && value[2].is_number() ? value[2].get<double>() : 0.0;
        points.push_back({p, z});
    };
    if (element.contains("level_points") && element["level_points"].is_array())
        for (const ojson& value : element["level_points"])
            level_point(value);
    if (element.contains("level_lines") && element["level_lines"].is_array())
        for (const ojson& line : element["level_lines"])
            if (line.is_array())
                for (const ojson& value : line)
                    level_point(value);
    for (const auto& [p, z] : points)
    {
        out += "      <circle class=\"level\" cx=\"" + n(p.x) + "\" cy=\"" + n(-p.y) + "\" r=\"" +
               n(0.18 * unit) + "\" fill=\"white\" stroke=\"#333333\" stroke-width=\"" +
               n(0.06 * unit) + "\"/>\n";
        // The limit counts level points and level line points together: 30 are labelled, while
        // with 31 the circles stay and the texts go.
        if (points.size() <= 30)
            out += "      " +
                   svg_text(p.x + 0.3 * unit, -p.y - 0.3 * unit, 0.8 * unit,
                            "class=\"level-label\" fill=\"#222222\"", fixed(z, 2), 0.15 * unit) +
                   "\n";
    }
    return out;
}

// Nothing is drawn without a readable position. Without a readable a_end both ends coincide, and
// the round line cap still shows the A side as a dot.
std::string Plan_shapes::object(const ojson& element, Picture_kind kind)
{
    std::string out;
    Point a, b;
    if (!element.contains("position") || !point_of(element["position"], a))
        return out;
    const bool has_end = element.contains("a_end") && point_of(element["a_end"], b);
    if (!has_end)
        b = a;
    const std::string colour = picture_kind_colour(kind);
    if (kind == Picture_kind::north_arrow)
    {
        // The arrow points where the project's north is, from the object's place.
        const double length = 4.0 * unit;
        // An angle in radians, counter-clockwise from the model's x axis: with pi / 2 the tip lies
        // at a.y + 4 units, which is straight up on the page once y is negated.
        const double angle = north;
        const Point tip{a.x + length * std::cos(angle), a.y + length * std::sin(angle)};
        // The head's back corners lie 1.2 units behind the tip, turned 0.4 radians to either side
        // of the shaft.
        const Point left{tip.x - 1.2 * unit * std::cos(angle - 0.4),
                         tip.y - 1.2 * unit * std::sin(angle - 0.4)};
        const Point right{tip.x - 1.2 * unit * std::cos(angle + 0.4),
                          tip.y - 1.2 * unit * std::sin(angle + 0.4)};
        out += "      <line class=\"north-arrow\" x1=\"" + n(a.x) + "\" y1=\"" + n(-a.y) +
               "\" x2=\"" + n(tip.x) + "\" y2=\"" + n(-tip.y) + "\" stroke=\"" + colour +
               "\" stroke-width=\"" + n(0.2 * unit) +
               "\"/>\n"
               "      <path fill=\"" +
               colour + "\" d=\"M" + n(tip.x) + " " + n(-tip.y) + " L" + n(left.x) + " " +
               n(-left.y) + " L" + n(right.x) + " " + n(-right.y) + " Z\"/>\n";
        label({tip.x + 0.9 * unit * std::cos(angle), tip.y + 0.9 * unit * std::sin(angle)}, {"N"},
              element, 1.2);
    }
    else
        out += "      <line class=\"a-side\" x1=\"" + n(a.x) + "\" y1=\"" + n(-a.y) + "\" x2=\"" +
               n(b.x) + "\" y2=\"" + n(-b.y) + "\" stroke=\"" + colour + "\" stroke-width=\"" +
               n((kind == Picture_kind::boundary ? 0.35 : 0.2) * unit) +
               "\" stroke-linecap=\"round\"/>\n";
    // The hotspots the host answers for the object, else its two ends.
    std::vector<Point> spots;
    // An empty hotspots array still counts as an answer and draws no circles; the two ends stand
    // in only when the array is absent.
    if (element.contains("hotspots") && element["hotspots"].is_array())
        for (const ojson& value : element["hotspots"])
        {
            Point p;
            if (point_of(value, p))
                spots.push_back(p);
        }
    else if (has_end)
        spots = {a, b};
    for (const Point& p : spots)
        out += "      <circle class=\"hotspot\" cx=\"" + n(p.x) + "\" cy=\"" + n(-p.y) + "\" r=\"" +
               n(0.3 * unit) + "\" fill=\"white\" stroke=\"" + colour + "\" stroke-width=\"" +
               n(0.08 * unit) + "\"/>\n";
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length = std::hypot(dx, dy);
    // The length test also protects the division that makes the unit direction below.
    if (kind == Picture_kind::boundary && length > 0.0)
    {
        // An arrow head half way shows the A side's direction; the values go on its left.
        const Point mid{(a.x + b.x) / 2.0, (a.y + b.y) / 2.0};
        const double ux = dx / length, uy = dy / length;
        const double h = 0.7 * unit;
        // The tip lies h ahead of the middle and the base h behind it, 0.6 h to either side. With
        // a unit of 1 and a side running along x, the tip is 0.7 ahead and the base corners are
        // 0.7 behind and 0.42 off the line.
        out += "      <path class=\"a-direction\" fill=\"" + colour + "\" d=\"M" +
               n(mid.x + ux * h) + " " + n(-(mid.y + uy * h)) + " L" +
               n(mid.x - ux * h - uy * h * 0.6) + " " + n(-(mid.y - uy * h + ux * h * 0.6)) + " L" +
               n(mid.x - ux * h + uy * h * 0.6) + " " + n(-(mid.y - uy * h - ux * h * 0.6)) +
               " Z\"/>\n";
        // NaN marks a missing parameter, so a stored 0 is still written while an absent value is
        // left out of the text.
        const double yard = parameter(element, "yard", std::nan(""));
        const double height = parameter(element, "bHeight", std::nan(""));
        const double day = parameter(element, "dayAng", std::nan(""));
        std::string words;
        if (std::isfinite(yard))
            words += "yard " + fixed(yard, 1) + " m";
        if (std::isfinite(height))
            words += (words.empty() ? "" : ", ") + std::string("height ") + fixed(height, 1) + " m";
        // The stored angle is in radians and shown in whole degrees, so 0.5236 reads as 30; the
        // two bytes at the end are the degree sign in UTF-8.
        if (std::isfinite(day))
            words += (words.empty() ? "" : ", ") + fixed(day * 180.0 / pi, 0) + "\xC2\xB0";
        if (!words.empty())
        {
            // Clear of the line whichever way it runs: half the text's box further out.
            const double half_width = double(words.size()) * 0.6 * 0.9 * unit / 2.0;
            // Estimates the text's width at 0.6 of its size per byte, where 0.9 must match the
            // size given to label(). Beside a horizontal side the distance is 1.6 units; beside a
            // vertical one with 20 bytes of text it is 1 + 5.4 = 6.4 units.
            const double away =
                1.0 * unit + std::fabs(uy) * half_width + std::fabs(ux) * 0.6 * unit;
            // (-uy, ux) is the side's direction turned a quarter left.
            label({mid.x - uy * away, mid.y + ux * away}, {words}, element, 0.9);
        }
    }
    else if (kind == Picture_kind::object)
        label({a.x, a.y - 1.2 * unit}, {picture_text(element, "part", "Object")}, element, 0.9);
    return out;
}

// The wall's band (a polygonal wall's polygon), less the holes its body has where the band can
// be read back; its thickness as its label (none for a polygonal wall).
std::string Plan_shapes::wall(const ojson& element, const std::string& d)
{
    std::string out;
    Point a, b;
    // Reading the ends through point_of also widens the bounds, so this matters even when the wall
    // is then drawn as a band.
    const bool ends = element.contains("begin") && element.contains("end") &&
                      point_of(element["begin"], a) && point_of(element["end"], b);
    const double thickness = picture_number(element, "thickness", 0.0);
    const std::string fill = picture_kind_colour(Picture_kind::wall);
    const std::optional<Plan_wall> band = Plan_wall::of(element);
    const ojson* holes =
        element.contains("body") && element["body"].is_object() && element["body"].contains("holes")
            ? &element["body"]["holes"]
            : nullptr;
    // The cases run from the most exact shape to the plainest: a polygon less its holes, the solid
    // runs of a band between holes, the outline as it stands, and last a thick line between the
    // ends.
    if (band && band->polygonal() && holes != nullptr && holes->is_array() && !holes->empty())
        out += "      <path class=\"band\" fill=\"" + fill +
               "\" stroke=\"none\" fill-rule=\"evenodd\" d=\"" +
               path_of(band->polygon_less(*holes)) + "\"/>\n";
    else if (band && holes != nullptr && holes->is_array() && !holes->empty())
    {
        std::vector<std::vector<Point>> pieces;
        for (const auto& run : band->solid_runs(*holes))
            pieces.push_back(band->piece(run[0], run[1]));
        // Nonzero filling keeps pieces that overlap solid; with evenodd their shared area would
        // turn into a gap.
        out += "      <path class=\"band\" fill=\"" + fill +
               "\" stroke=\"none\" fill-rule=\"nonzero\" d=\"" + path_of(pieces) + "\"/>\n";
    }
    else if (!d.empty())
        out += "      <path fill=\"" + fill + "\" stroke=\"none\" fill-rule=\"evenodd\" d=\"" + d +
               "\"/>\n";
    else if (ends)
        out += "      <line x1=\"" + n(a.x) + "\" y1=\"" + n(-a.y) + "\" x2=\"" + n(b.x) +
               "\" y2=\"" + n(-b.y) + "\" stroke=\"" + fill + "\" stroke-width=\"" +
               n(std::max(thickness, 0.1 * unit)) + "\"/>\n";
    // A polygonal wall's thickness field says nothing of its polygon.
    if (ends && !(band && band->polygonal()))
        label({(a.x + b.x) / 2.0, (a.y + b.y) / 2.0}, {fixed(thickness, 2) + " m"}, element, 0.8);
    return out;
}

// A door or window in its wall's gap: a window's frame across the band with its glass along the
// middle, a door's leaf standing open from one jamb with its swing; its part and width as its
// label. An opening whose wall is not drawn as a band, or that lies wholly outside its wall,
// draws nothing.
std::string Plan_shapes::opening(const ojson& element)
{
    std::string out;
    // The wall is looked up by the GUID in the opening's "wall" field, so walls must be filled
    // before any opening is drawn.
    const auto owner = walls.find(picture_text(element, "wall"));
    if (owner == walls.end())
        return out;
    const std::optional<Plan_wall> band = Plan_wall::of(*owner->second);
    const double position = picture_number(element, "position", std::nan(""));
    const double width = picture_number(element, "width", std::nan(""));
    // Written as a negated > so that a missing width, which is NaN here, is refused along with
    // zero and negative ones.
    if (!band || !std::isfinite(position) || !(width > 0.0))
        return out;
    // The position is the opening's middle along the wall, and the opening is cut to the band. On
    // a band from 0 to 5, position 0.3 and width 1.0 give -0.2 to 0.8, cut to 0 to 0.8. std::clamp
    // needs from() to be no greater than length().
    const double x0 = std::clamp(position - width / 2.0, band->from(), band->length());
    const double x1 = std::clamp(position + width / 2.0, band->from(), band->length());
    // An opening wholly beyond one end has both limits clamped to the same value and is caught
    // here.
    if (!(x0 < x1))
        return out;
    const bool door = picture_text(element, "type") == "Door";
    const std::string colour = "#1f3b57";
    auto mid = [](const Point& p, const Point& q) {
        return Point{(p.x + q.x) / 2.0, (p.y + q.y) / 2.0};
    };
    const Point lo0 = band->lo_at(x0), lo1 = band->lo_at(x1);
    const Point hi0 = band->hi_at(x0), hi1 = band->hi_at(x1);
    for (const Point& p : {lo0, lo1, hi0, hi1})
        bounds.add(p);
    const std::string stroke = " stroke=\"" + colour + "\" stroke-width=\"" + n(0.06 * unit) + "\"";
    // The jambs, where the band stops.
    std::string jambs = "M" + n(lo0.x) + " " + n(-lo0.y) + " L" + n(hi0.x) + " " + n(-hi0.y) +
                        " M" + n(lo1.x) + " " + n(-lo1.y) + " L" + n(hi1.x) + " " + n(-hi1.y);
    if (door)
    {
        // The leaf turns on the lo face's first jamb, away from the band, as wide as the door.
        const double ax = lo1.x - lo0.x, ay = lo1.y - lo0.y;
        const double along = std::hypot(ax, ay);
        // The direction from the hi face to the lo face, scaled to length 1 below, so the leaf
        // swings out on the lo side.
        double ox = lo0.x - hi0.x, oy = lo0.y - hi0.y;
        const double across = std::hypot(ox, oy);
        if (along > 0.0 && across > 0.0)
        {
            ox /= across;
            oy /= across;
            const Point tip{lo0.x + ox * along, lo0.y + oy * along};
            bounds.add(tip);
            // Counter-clockwise from the closed leaf to the open one when the outward side is
            // the direction turned left.
            const bool left = ax * oy - ay * ox > 0.0;
            out += "      <path class=\"door-leaf\" fill=\"none\"" + stroke + " d=\"" + jambs +
                   " M" + n(lo0.x) + " " + n(-lo0.y) + " L" + n(tip.x) + " " + n(-tip.y) + "\"/>\n";
            out += "      <path class=\"door-swing\" fill=\"none\" stroke=\"" + colour +
                   "\" stroke-width=\"" + n(0.04 * unit) + "\" stroke-dasharray=\"" +
                   n(0.2 * unit) + " " + n(0.15 * unit) + "\" d=\"M" + n(tip.x) + " " + n(-tip.y) +
                   " A" + n(along) + " " + n(along) + " 0 0 " + (left ? "1" : "0") + " " +
                   n(lo1.x) + " " + n(-lo1.y) + "\"/>\n";
        }
    }
    else
    {
        // The frame's faces along the band and the glass between them.
        std::string d = jambs;
        const Point m0 = mid(lo0, hi0), m1 = mid(lo1, hi1);
        for (const auto& [p, q] : {std::pair{lo0, lo1}, std::pair{hi0, hi1}, std::pair{m0, m1}})
            d += " M" + n(p.x) + " " + n(-p.y) + " L" + n(q.x) + " " + n(-q.y);
        out += "      <path class=\"window-frame\" fill=\"none\"" + stroke + " d=\"" + d + "\"/>\n";
    }
    const Point centre = mid(band->lo_at(position), band->hi_at(position));
    std::string name = picture_text(element, "part");
    if (name.empty())
        name = door ? "Door" : "Window";
    // Placed one unit below the opening on the page. The width is the stored one, even where the
    // drawn opening was cut at the wall's end.
    label({centre.x, centre.y - 1.0 * unit}, {name + " " + fixed(width, 2) + " m"}, element, 0.8);
    return out;
}

// Wraps the element's shapes in one group carrying its GUID, type and kind, and picks the drawing
// by kind. Texts from the document are escaped before they enter attributes. An element with
// nothing to draw still yields an empty group, and labels are queued in the shared list instead of
// being written into the group.
std::string Plan_shapes::element(const ojson& element)
{
    const std::string type = picture_text(element, "type");
    const std::string guid = picture_text(element, "guid");
    const Picture_kind kind = style.kind(element);
    const std::string colour = style.layer_colour(picture_text(element, "layer"));
    std::string out = "    <g id=\"" + svg_escaped(guid) + "\" class=\"" + svg_escaped(type) +
                      "\" data-kind=\"" + picture_kind_name(kind) + "\">\n";
    // Read before the kind is chosen, so an outline widens the bounds whichever case follows.
    const auto outline = contours(element);
    const std::string d = path_of(outline);
    switch (kind)
    {
    case Picture_kind::terrain:
        out += terrain(element, guid, outline);
        break;
    case Picture_kind::envelope:
    {
        const std::string blue = picture_kind_colour(kind);
        out += "      <path fill=\"" + blue + "\" fill-opacity=\"0.16\" stroke=\"" + blue +
               "\" stroke-width=\"" + n(0.25 * unit) + "\" stroke-dasharray=\"" + n(0.8 * unit) +
               " " + n(0.5 * unit) + "\" fill-rule=\"evenodd\" d=\"" + d + "\"/>\n";
        const auto found = triangles.find(guid);
        // The envelope's highest model height; it stays at minus infinity without usable
        // triangles, and the "top" line is then left out.
        double top = -std::numeric_limits<double>::infinity();
        if (found != triangles.end())
            for (const auto& t : found->second)
                for (const auto& p : t)
                    if (std::fabs(p[2]) <= plan_coordinate_limit)
                        top = std::max(top, p[2]);
        if (!outline.empty() && !outline[0].empty())
        {
            Bounds box;
            for (const Point& p : outline[0])
                box.add(p);
            std::vector<std::string> lines = {"Building envelope"};
            if (std::isfinite(top))
                lines.push_back("top " + fixed(top, 2) + " m");
            // Measured from the top left of the outer contour's box, 6 units in and 1.8 down,
            // because max_y is the upper edge on the page.
            label({box.min_x + 6.0 * unit, box.max_y - 1.8 * unit}, lines, element, 1.0);
        }
        break;
    }
    case Picture_kind::zone:
    case Picture_kind::slab:
    {
        const bool zone = kind == Picture_kind::zone;
        out += "      <path fill=\"" + colour + "\" fill-opacity=\"" + (zone ? "0.22" : "0.6") +
               "\" stroke=\"" + darker(colour, 0.35) + "\" stroke-width=\"" +
               n((zone ? 0.15 : 0.22) * unit) + "\" fill-rule=\"evenodd\" d=\"" + d + "\"/>\n";
        // Fewer than three points enclose no area, so there is neither an area to state nor a
        // centre to put it on.
        if (!outline.empty() && outline[0].size() >= 3)
        {
            std::string name = picture_text(element, "name");
            // A zone without a name shows its category, then the plain word "Zone"; a slab goes
            // straight to "Slab".
            if (name.empty() && zone)
                name = picture_text(element, "category");
            if (name.empty())
                name = zone ? "Zone" : "Slab";
            std::vector<std::string> lines = {name, fixed(area_of(outline), 1) + " m\xC2\xB2"};
            if (!zone && element.contains("thickness") && element["thickness"].is_number())
                lines.push_back("thickness " + fixed(element["thickness"].get<double>(), 2) + " m");
            // The area in the text excludes holes, while the place is the centre of the outer
            // contour alone.
            label(centre_of(outline[0]), lines, element, 1.1);
        }
        break;
    }
    case Picture_kind::wall:
        out += wall(element, d);
        break;
    case Picture_kind::line:
    {
        Point a, b;
        if (element.contains("begin") && element.contains("end") && point_of(element["begin"], a) &&
            point_of(element["end"], b))
            out += "      <line x1=\"" + n(a.x) + "\" y1=\"" + n(-a.y) + "\" x2=\"" + n(b.x) +
                   "\" y2=\"" + n(-b.y) + "\" stroke=\"" + picture_kind_colour(kind) +
                   "\" stroke-width=\"" + n(0.15 * unit) + "\"/>\n";
        break;
    }
    case Picture_kind::boundary:
    case Picture_kind::north_arrow:
    case Picture_kind::object:
        out += object(element, kind);
        break;
    case Picture_kind::other:
        // Doors and windows have no kind of their own and arrive here, told apart by their type;
        // other elements show just their outline in the layer's colour.
        if (type == "Door" || type == "Window")
            out += opening(element);
        else if (!outline.empty())
            out += "      <path fill=\"none\" stroke=\"" + colour + "\" d=\"" + d + "\"/>\n";
        break;
    }
    out += "    </g>\n";
    return out;
}

} // namespace host

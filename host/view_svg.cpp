// The axonometric view: a parallel projection from the south west (azimuth 225 degrees) and 30
// degrees up. Hidden faces are left out by their normals (the model's bodies are closed, each
// face's side out), the rest painted by the depth of their centres, far ones first.

#include "host/view_svg.h"

#include "host/contour_lines.h"
#include "host/picture_style.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>

namespace host
{

using ojson = nlohmann::ordered_json;

namespace
{

constexpr double limit = 1e15; // metres; farther corners are not drawn
// Sine and cosine of 45 degrees alike, which is why one constant serves both ground axes.
const double c45 = std::sqrt(0.5);
const double cos_up = std::cos(30.0 * 3.14159265358979323846 / 180.0);
const double sin_up = 0.5;

struct Screen
{
    double x = 0.0;
    double y = 0.0; // down
};

// The vertical is negated because SVG's y grows downwards. The point (1, 1, 0) lands at x 0, y
// -0.707, so farther ground is higher in the picture; (0, 0, 1) lands at y -0.866.
Screen projected(const std::array<double, 3>& p)
{
    return {(p[0] - p[1]) * c45, -(p[2] * cos_up + (p[0] + p[1]) * c45 * sin_up)};
}

// The distance along the view direction, larger being farther: (1, 1, 0) gives about 1.22 and (0,
// 0, 1) gives -0.5, so height brings a point nearer. It must agree with the view vector in
// view_svg.
double depth(const std::array<double, 3>& p)
{
    return (p[0] + p[1]) * c45 * cos_up - p[2] * sin_up;
}

struct Face
{
    bool line = false; // an object's A side: corners 0 and 1
    Screen corners[3];
    double depth = 0.0;
    std::string fill;
    double opacity = 1.0;
    // Points into the caller's model or result document, so a face must not outlive them.
    const std::string* guid = nullptr;
};

using Corners = std::array<std::array<double, 3>, 3>;

// Cuts a triangle into halves across its longest edge until no edge is longer than `most`, so
// that big faces sort by depth with the small ones about them.
void split(const Corners& t, double most, int depth_left, std::vector<Corners>& out)
{
    double longest = 0.0;
    int at = 0;
    // Finds the longest edge; it runs from corner `at` to the next one round.
    for (int i = 0; i < 3; ++i)
    {
        const auto& p = t[std::size_t(i)];
        const auto& q = t[std::size_t((i + 1) % 3)];
        const double d = std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
        if (d > longest)
        {
            longest = d;
            at = i;
        }
    }
    // Written as a negation so that a NaN length also stops the recursion. The depth limit bounds
    // the pieces: 8 levels give at most 256 per triangle.
    if (!(longest > most) || depth_left == 0)
    {
        out.push_back(t);
        return;
    }
    const auto& p = t[std::size_t(at)];
    const auto& q = t[std::size_t((at + 1) % 3)];
    const auto& r = t[std::size_t((at + 2) % 3)];
    // Halving the longest edge keeps the pieces from becoming slivers. Both halves keep the
    // turning order of the corners, and so the side they face.
    const std::array<double, 3> m = {(p[0] + q[0]) / 2.0, (p[1] + q[1]) / 2.0, (p[2] + q[2]) / 2.0};
    split({p, m, r}, most, depth_left - 1, out);
    split({m, q, r}, most, depth_left - 1, out);
}

} // namespace

// Collects the faces in model units, sorts them far to near and writes them in that order, so that
// later shapes cover earlier ones. The layers and kinds of what is drawn are gathered on the way
// for the legend. A null model still gives a picture, with the objects' lines alone.
std::string view_svg(const ojson& result, const std::vector<Model_triangle>* model)
{
    const ojson& project = picture_project(result);
    const Picture_style style(project);
    std::vector<Face> faces;
    std::set<std::string> layers_seen;
    std::set<Picture_kind> kinds_seen;
    // The terrains' colours spread over their surveyed heights, else over their surfaces'.
    std::vector<std::array<std::array<double, 3>, 3>> ground;
    std::set<std::string> terrains;
    if (model != nullptr)
        for (const Model_triangle& t : *model)
            if (style.kind_of_guid(t.guid) == Picture_kind::terrain)
            {
                ground.push_back(t.corners);
                terrains.insert(t.guid);
            }
    auto heights = surface_height_range(ground, limit);
    // Starts as an inverted range, so that it stays inverted when no terrain has surveyed heights
    // and the test below can tell.
    double low = std::numeric_limits<double>::infinity(), high = -low;
    for (const std::string& guid : terrains)
    {
        double a = 0.0, b = 0.0;
        if (style.element(guid) != nullptr && style.surveyed_heights(*style.element(guid), a, b))
        {
            low = std::min(low, a);
            high = std::max(high, b);
        }
    }
    if (!(low <= high))
    {
        low = heights[0];
        high = heights[1];
    }
    // Pieces of about a tenth of the model's extent sort well enough.
    double extent = 0.0;
    if (model != nullptr)
    {
        // Also an inverted range: with no corner inside the limit the differences are negative and
        // the extent stays 0.
        double lo[3] = {limit, limit, limit}, hi[3] = {-limit, -limit, -limit};
        for (const Model_triangle& t : *model)
            for (const auto& p : t.corners)
                for (int k = 0; k < 3; ++k)
                    if (std::fabs(p[std::size_t(k)]) <= limit)
                    {
                        lo[k] = std::min(lo[k], p[std::size_t(k)]);
                        hi[k] = std::max(hi[k], p[std::size_t(k)]);
                    }
        for (int k = 0; k < 3; ++k)
            extent = std::max(extent, hi[k] - lo[k]);
    }
    // An extent of 40 gives edges of up to 4. An extent of 0 falls back to 1, since a piece size
    // of 0 would split everything to the depth limit.
    const double piece_size = extent > 0.0 ? extent / 10.0 : 1.0;
    // The view's direction into the picture, and the light from the south west above.
    const double view[3] = {c45 * cos_up, c45 * cos_up, -sin_up};
    // Points towards the light and is about 1 long, so its product with a unit normal serves as
    // the cosine between them.
    const double light[3] = {-0.45, -0.25, 0.86};
    if (model != nullptr)
        for (const Model_triangle& t : *model)
        {
            // One corner outside the limit drops the whole triangle. A NaN fails the comparison
            // and drops it too.
            bool near = true;
            for (const auto& p : t.corners)
                for (const double v : p)
                    near = near && std::fabs(v) <= limit;
            if (!near)
                continue;
            const auto& a = t.corners[0];
            const auto& b = t.corners[1];
            const auto& c = t.corners[2];
            // The cross product of the edges from a to b and from a to c, pointing out of the side
            // on which the corners turn counterclockwise.
            double nx = (b[1] - a[1]) * (c[2] - a[2]) - (b[2] - a[2]) * (c[1] - a[1]);
            double ny = (b[2] - a[2]) * (c[0] - a[0]) - (b[0] - a[0]) * (c[2] - a[2]);
            double nz = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
            const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
            // Corners on one line have no normal, and dividing by their zero length would spread
            // NaN into the shading.
            if (!(length > 0.0) || !std::isfinite(length))
                continue;
            nx /= length;
            ny /= length;
            nz /= length;
            const Picture_kind kind = style.kind_of_guid(t.guid);
            const bool envelope = kind == Picture_kind::envelope;
            // A normal against the view direction faces the viewer: a flat roof (0, 0, 1) gives
            // -0.5 and is kept, its underside gives 0.5.
            const bool facing = nx * view[0] + ny * view[1] + nz * view[2] < 0.0;
            // The envelope is drawn translucent, so its far faces show through and are kept.
            if (!facing && !envelope)
                continue;
            const ojson* element = style.element(t.guid);
            const std::string layer =
                element != nullptr ? picture_text(*element, "layer") : std::string();
            // Noted only after the hidden faces are dropped, so the legend does not list a layer
            // with nothing drawn.
            layers_seen.insert(layer);
            kinds_seen.insert(kind);
            // Lit faces keep their colour; faces turned from the light darken, steep ground
            // more than flat.
            const double lit = std::max(0.0, nx * light[0] + ny * light[1] + nz * light[2]);
            std::string colour;
            switch (kind)
            {
            case Picture_kind::terrain:
            {
                const double mean = (a[2] + b[2] + c[2]) / 3.0;
                // With low 100 and high 110 a mean height of 104 gives 0.4. Level ground takes the
                // middle colour, as its range of 0 cannot be divided by.
                colour = height_colour(high > low ? (mean - low) / (high - low) : 0.5);
                break;
            }
            case Picture_kind::envelope:
            case Picture_kind::wall:
                colour = picture_kind_colour(kind);
                break;
            default:
                colour = style.layer_colour(layer);
            }
            std::vector<Corners> pieces;
            // Colour and light are worked out for the whole triangle before this, so its pieces do
            // not differ in shade.
            split(t.corners, piece_size, 8, pieces);
            for (const Corners& piece : pieces)
            {
                Face face;
                for (int k = 0; k < 3; ++k)
                    face.corners[k] = projected(piece[std::size_t(k)]);
                // The mean of the corners' depths, which is the depth of the piece's centre.
                face.depth = (depth(piece[0]) + depth(piece[1]) + depth(piece[2])) / 3.0;
                // Walls are often set on a mass's or a slab's faces; where faces lie in one
                // plane the wall's is painted over the other's.
                if (kind == Picture_kind::wall)
                    face.depth -= 0.6 * piece_size;
                // A zone of no height is a footprint: under everything standing on it.
                if (kind == Picture_kind::zone && element != nullptr &&
                    picture_number(*element, "height", 1.0) == 0.0)
                    face.depth = std::numeric_limits<double>::max();
                // A flat roof has lit 0.86 and darkens by about 0.08; a face turned from the light
                // has 0 and darkens by the full 0.55. The envelope keeps its plain colour.
                face.fill = envelope ? colour : darker(colour, 0.55 * (1.0 - lit));
                face.opacity = envelope ? 0.16 : 1.0;
                face.guid = &t.guid;
                faces.push_back(face);
            }
        }
    // Objects have no body in the stand-in's model: their A sides are drawn as lines at their
    // level above their story.
    if (project.contains("elements") && project["elements"].is_array())
        for (const ojson& element : project["elements"])
        {
            const Picture_kind kind = style.kind(element);
            // Elements without the needed parts are skipped, not treated as errors. The guid must
            // be a string because a reference to it is taken below.
            if (kind != Picture_kind::boundary || !element.contains("position") ||
                !element.contains("a_end") || !element.contains("guid") ||
                !element["guid"].is_string())
                continue;
            const ojson& p = element["position"];
            const ojson& q = element["a_end"];
            // The types are tested before the numbers are read, as get would throw on a value that
            // is not a number.
            if (!p.is_array() || !q.is_array() || p.size() < 2 || q.size() < 2 ||
                !p[0].is_number() || !p[1].is_number() || !q[0].is_number() || !q[1].is_number())
                continue;
            // An object at level 0.5 on a story at 3.0 is drawn at 3.5.
            const double z = style.story_level(picture_integer(element, "story", 0)) +
                             picture_number(element, "level", 0.0);
            const std::array<double, 3> a = {p[0].get<double>(), p[1].get<double>(), z};
            const std::array<double, 3> b = {q[0].get<double>(), q[1].get<double>(), z};
            bool near = true;
            for (const double v : {a[0], a[1], b[0], b[1], z})
                near = near && std::fabs(v) <= limit;
            if (!near)
                continue;
            Face face;
            face.line = true;
            face.corners[0] = projected(a);
            face.corners[1] = projected(b);
            // Repeats the end point because the bounds below read all three corners; left at its
            // default, it would pull the origin into the picture.
            face.corners[2] = face.corners[1];
            // Painted after the faces about it: the ground there is no farther than its middle.
            face.depth = (depth(a) + depth(b)) / 2.0 - 0.01;
            face.fill = picture_kind_colour(kind);
            // A reference into the document, not a copy, so the pointer stays good after this pass
            // of the loop.
            face.guid = &element["guid"].get_ref<const std::string&>();
            layers_seen.insert(picture_text(element, "layer"));
            kinds_seen.insert(kind);
            faces.push_back(face);
        }
    // Far faces come first, led by the footprints with the largest depth. The stable sort keeps
    // faces of equal depth in the order they were added, so the same input gives the same picture.
    std::stable_sort(faces.begin(), faces.end(),
                     [](const Face& x, const Face& y) { return x.depth > y.depth; });

    double min_x = std::numeric_limits<double>::infinity(), min_y = min_x;
    double max_x = -min_x, max_y = -min_x;
    for (const Face& face : faces)
        for (const Screen& s : face.corners)
        {
            min_x = std::min(min_x, s.x);
            min_y = std::min(min_y, s.y);
            max_x = std::max(max_x, s.x);
            max_y = std::max(max_y, s.y);
        }
    // Nothing was drawn, so the bounds are still infinite; a 10 by 10 area stands in to keep the
    // numbers below finite.
    if (!(min_x <= max_x))
    {
        min_x = min_y = 0.0;
        max_x = max_y = 10.0;
    }
    // At least 10, so that a tiny model does not shrink the unit towards 0. Margins and line
    // widths scale with the unit: a span of 60 makes it 1, a span of 10 about 0.17.
    const double span = std::max({max_x - min_x, max_y - min_y, 10.0});
    const double unit = span / 60.0;
    const double margin = 3.0 * unit;
    std::vector<std::string> layers;
    // Goes through the style's layers to keep their order, which the sorted set of seen names does
    // not have.
    for (const std::string& layer : style.layers())
        if (layers_seen.count(layer) != 0)
            layers.push_back(layer);
    std::vector<Picture_kind> kinds(kinds_seen.begin(), kinds_seen.end());
    double legend_height = 0.0;
    // Placed to the right of the model. It has to be built before the frame, because the bottom
    // edge depends on the height it reports.
    const std::string legend =
        picture_legend(style, layers, kinds, max_x + margin, min_y - margin, unit, legend_height);
    const double left = min_x - margin, top = min_y - margin - 5.0 * unit;
    const double right = max_x + margin + picture_legend_width * unit + unit;
    // Whichever reaches lower, the model or the legend, sets the bottom edge, so a long legend is
    // not cut off.
    const double bottom = std::max(max_y + margin, min_y - margin + legend_height + unit);
    const double width = right - left, height = bottom - top;
    auto n = svg_number;
    // The two escaped bytes in the description are the degree sign in UTF-8.
    std::string svg =
        picture_frame(result, left, top, width, height, unit, min_x, "Model",
                      "The host's 3D model seen from the south west, 30\xC2\xB0 up", "") +
        "  <g class=\"model\" stroke-linejoin=\"round\">\n";
    for (const Face& face : faces)
    {
        if (face.line)
        {
            svg += "    <line class=\"a-side\" data-guid=\"" + svg_escaped(*face.guid) +
                   "\" x1=\"" + n(face.corners[0].x) + "\" y1=\"" + n(face.corners[0].y) +
                   "\" x2=\"" + n(face.corners[1].x) + "\" y2=\"" + n(face.corners[1].y) +
                   "\" stroke=\"" + face.fill + "\" stroke-width=\"" + n(0.35 * unit) +
                   "\" stroke-linecap=\"round\"/>\n";
            continue;
        }
        // An opaque face is outlined thinly in its own fill colour, which covers the hairline gaps
        // that smoothing leaves between adjoining pieces. The envelope's outline is nearly
        // transparent, to keep what lies behind it visible.
        svg += "    <path data-guid=\"" + svg_escaped(*face.guid) + "\" fill=\"" + face.fill +
               "\"" +
               (face.opacity < 1.0
                    ? " fill-opacity=\"" + n(face.opacity) + "\" stroke=\"" + face.fill +
                          "\" stroke-opacity=\"0.12\" stroke-width=\"" + n(0.03 * unit) + "\""
                    : " stroke=\"" + face.fill + "\" stroke-width=\"" + n(0.03 * unit) + "\"") +
               " d=\"M" + n(face.corners[0].x) + " " + n(face.corners[0].y) + " L" +
               n(face.corners[1].x) + " " + n(face.corners[1].y) + " L" + n(face.corners[2].x) +
               " " + n(face.corners[2].y) + " Z\"/>\n";
    }
    svg += "  </g>\n" + legend + "</svg>\n";
    return svg;
}

} // namespace host

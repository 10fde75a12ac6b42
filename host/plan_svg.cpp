// The plan as an SVG picture, drawn from the result document's element list. Arcs are drawn as
// short chords; objects by their A side and their hotspots; meshes by height. Drawing happens
// twice: once to find the plan's extent (which sets the size of strokes and texts), once for
// the picture.

#include "host/plan_svg.h"

#include "host/plan_shapes.h"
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

using Point = Plan_point;
using Bounds = Plan_bounds;
using Label = Plan_label;
using Plan = Plan_shapes;
constexpr double pi = plan_pi;

std::string n(double value)
{
    return svg_number(value);
}

// A label where it is drawn: its centre in picture coordinates (y down) and its box.
struct Placed
{
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
    // Text size in metres, already multiplied by `unit`; in Plan_label the size is still a
    // multiple of it.
    double size = 1.0;
    std::vector<std::string> lines;
    std::string guid;
};

// Counts UTF-8 characters, not bytes, by skipping continuation bytes (10xxxxxx). "é" is the bytes
// C3 A9 and counts as one, so accented text doesn't get too wide a box.
std::size_t characters(const std::string& text)
{
    std::size_t count = 0;
    for (const char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

// The labels with the stories of merged ones, each moved down until it overlaps none placed
// before it (a few tries; a crowded plan keeps the last place tried).
std::vector<Placed> place_labels(const std::vector<Label>& labels, double unit)
{
    std::vector<Placed> placed;
    for (const Label& label : labels)
    {
        Placed p;
        p.lines = label.lines;
        // A single story isn't worth a line. The line is added before the box is measured, so the
        // box covers it.
        if (label.stories.size() > 1)
        {
            std::string stories = "stories";
            for (const long long s : label.stories)
                stories += " " + std::to_string(s);
            p.lines.push_back(stories);
        }
        p.size = label.size * unit;
        std::size_t longest = 0;
        for (const std::string& line : p.lines)
            longest = std::max(longest, characters(line));
        // The box is an estimate from the character count, as no font is measured: ten characters
        // on one line at size 1 give 6.0 by 1.2. The 1.2 line height matches the line step used
        // when plan_picture writes the labels.
        p.width = double(longest) * 0.6 * p.size;
        p.height = double(p.lines.size()) * 1.2 * p.size;
        p.x = label.at.x;
        p.y = -label.at.y;
        p.guid = label.guid;
        for (int attempt = 0; attempt < 12; ++attempt)
        {
            // Boxes overlap when their centres are closer than half the summed widths and half the
            // summed heights. The test is strict, so boxes that just touch may stay.
            const Placed* hit = nullptr;
            for (const Placed& other : placed)
                if (std::fabs(other.x - p.x) * 2.0 < other.width + p.width &&
                    std::fabs(other.y - p.y) * 2.0 < other.height + p.height)
                {
                    hit = &other;
                    break;
                }
            if (hit == nullptr)
                break;
            // Moves straight down to just below the box that was hit, leaving a gap of 0.2 units.
            // With both boxes 1.2 high, unit 1 and the hit at y 0, the new y is 1.4. The next
            // attempt checks all placed labels again, as the new spot may hit another one.
            p.y = hit->y + (hit->height + p.height) / 2.0 + 0.2 * unit;
        }
        placed.push_back(std::move(p));
    }
    return placed;
}

// The drawing order of the kinds: ground first, marks last.
int rank(Picture_kind kind)
{
    switch (kind)
    {
    case Picture_kind::terrain:
        return 0;
    case Picture_kind::zone:
        return 1;
    case Picture_kind::slab:
        return 2;
    case Picture_kind::envelope:
        return 3;
    case Picture_kind::wall:
        return 4;
    default:
        return 5;
    }
}

// A round length (1, 2 or 5 times a power of ten) no longer than `most`.
double round_length(double most)
{
    // Written as a negation so that NaN also ends up here, before log10 sees it.
    if (!(most > 0.0) || !std::isfinite(most))
        return 1.0;
    // For `most` = 20 the power is 10; 50 is too long and 20 fits, so the result is 20. For 13 it
    // is 10.
    const double power = std::pow(10.0, std::floor(std::log10(most)));
    for (const double factor : {5.0, 2.0, 1.0})
        if (factor * power <= most)
            return factor * power;
    // Reached only if rounding in log10 or pow leaves the power slightly above `most`.
    return power;
}

} // namespace

std::string plan_picture(const ojson& result, const std::vector<Model_triangle>* model)
{
    const ojson& project = picture_project(result);
    const Picture_style style(project);
    // Presence is checked before each lookup, because operator[] on a const json must not be given
    // a missing key. Without an element array the picture still gets its frame, legend, scale bar
    // and north sign.
    const ojson* elements = project.contains("elements") && project["elements"].is_array()
                                ? &project["elements"]
                                : nullptr;
    double north = pi / 2.0;
    if (project.contains("site") && project["site"].is_object() &&
        project["site"].contains("north") && project["site"]["north"].is_number())
        north = project["site"]["north"].get<double>();
    if (!std::isfinite(north))
        north = pi / 2.0;

    // The elements by layer (in the order of the project's layers), each layer's by kind.
    std::vector<std::string> order = style.layers();
    // Holds pointers into `result`, which stay valid because the document isn't changed during the
    // call. Drawing walks `order`, not this map, so style.layers() decides which layers appear.
    std::map<std::string, std::vector<const ojson*>> by_layer;
    if (elements != nullptr)
        for (const ojson& element : *elements)
            if (element.is_object())
                by_layer[picture_text(element, "layer")].push_back(&element);
    std::map<std::string, int> layer_rank;
    for (auto& [layer, list] : by_layer)
    {
        std::stable_sort(list.begin(), list.end(),
                         [&](const ojson* a, const ojson* b)
                         { return rank(style.kind(*a)) < rank(style.kind(*b)); });
        // After the sort the front element has the lowest rank, so a layer holding a slab and a
        // wall ranks as slab, 2.
        layer_rank[layer] = list.empty() ? 9 : rank(style.kind(*list.front()));
    }
    // A layer without elements is missing from layer_rank and gets 0 from operator[], so it sorts
    // with the terrain layers. Layers of equal rank keep the project's order.
    std::stable_sort(order.begin(), order.end(),
                     [&](const std::string& a, const std::string& b)
                     { return layer_rank[a] < layer_rank[b]; });

    // A wall is entered under both its GUID and its id, so an opening can use either. emplace
    // keeps the first wall if a name occurs twice.
    std::map<std::string, const ojson*> walls;
    if (elements != nullptr)
        for (const ojson& element : *elements)
            if (element.is_object() && picture_text(element, "type") == "Wall")
                for (const char* key : {"guid", "id"})
                    if (!picture_text(element, key).empty())
                        walls.emplace(picture_text(element, key), &element);

    // Needs a fresh Plan each time, since bounds, labels and the dropped count add up while
    // drawing. North and the walls are set before the first element is drawn.
    auto draw = [&](Plan& plan)
    {
        plan.north = north;
        plan.walls = walls;
        std::string out;
        for (const std::string& layer : order)
        {
            out += "  <g class=\"layer\" data-layer=\"" + svg_escaped(layer) + "\">\n";
            for (const ojson* element : by_layer[layer])
                out += plan.element(*element);
            out += "  </g>\n";
        }
        return out;
    };
    // The measuring pass: its bounds are kept, its text and labels are thrown away.
    Plan measure(style, model, 1.0);
    draw(measure);
    Bounds bounds = measure.bounds;
    // With nothing drawn the bounds are still infinite, so a 10 m square stands in to keep the
    // sizes below finite.
    if (bounds.empty())
    {
        bounds.add({0.0, 0.0});
        bounds.add({10.0, 10.0});
    }
    // Every length below is at most a few times the limit, so it stays finite.
    const double span = std::max({bounds.max_x - bounds.min_x, bounds.max_y - bounds.min_y, 10.0});
    // A plan 30 m by 12 m gets a unit of 0.5 m. The floor of 10 m on the span keeps strokes and
    // texts from shrinking to nothing on a tiny plan.
    const double unit = span / 60.0;
    Plan plan(style, model, unit);
    const std::string layers = draw(plan);

    const std::vector<Placed> placed = place_labels(plan.labels, unit);
    // Labels can stick out past the drawn elements, so they widen the bounds too. The unit is
    // already fixed by then and doesn't change. Label y points down and is negated back into plan
    // coordinates.
    for (const Placed& label : placed)
    {
        bounds.add({label.x - label.width / 2.0, -label.y - label.height / 2.0});
        bounds.add({label.x + label.width / 2.0, -label.y + label.height / 2.0});
    }
    const double margin = 3.0 * unit;
    const double left = bounds.min_x - margin;
    const double top = -bounds.max_y - margin - 5.0 * unit;
    const double plan_right = bounds.max_x + margin;
    const double plan_bottom = -bounds.min_y + margin;
    // Filled in by picture_legend, so the legend has to be built before `bottom` is computed,
    // though its text is appended later.
    double legend_height = 0.0;
    const std::string legend =
        picture_legend(style, style.layers(), style.kinds_present(), plan_right,
                       -bounds.max_y - margin, unit, legend_height);
    const double right = plan_right + picture_legend_width * unit + unit;
    // The seven units under the plan hold the scale bar and the north sign. If north points
    // straight down, the letter's centre is 3.0 + 1.4 * 2.2 = 6.08 units below plan_bottom. A
    // legend taller than the plan pushes the bottom further down.
    const double bottom =
        std::max(plan_bottom + 7.0 * unit, -bounds.max_y - margin + legend_height + unit);
    const double width = right - left, height = bottom - top;

    std::string svg = picture_frame(result, left, top, width, height, unit, bounds.min_x, "Plan",
                                    "Plan, metres; every story drawn",
                                    "stroke-width=\"" + n(0.1 * unit) + "\" fill=\"none\"");
    svg += layers;

    // Labels over everything, with a white halo to stay readable on any fill.
    svg += "  <g class=\"labels\" fill=\"#1a1a1a\" text-anchor=\"middle\">\n";
    for (const Placed& label : placed)
    {
        const double size = label.size;
        // Starts half the block's height above the centre: three lines of size 1 land at -1.2, 0
        // and +1.2 around label.y.
        double y = label.y - (double(label.lines.size()) - 1.0) * size * 0.6;
        for (std::size_t i = 0; i < label.lines.size(); ++i, y += size * 1.2)
            svg += "    " +
                   svg_text(label.x, y, size,
                            "data-guid=\"" + svg_escaped(label.guid) + "\"" +
                                (i == 0 && label.lines.size() > 1 ? " font-weight=\"bold\"" : "") +
                                " dominant-baseline=\"middle\"",
                            label.lines[i], 0.2 * unit) +
                   "\n";
    }
    svg += "  </g>\n";
    svg += legend;

    // The scale bar: a round length in four alternating parts, under the plan's left corner.
    const double bar = round_length(span / 3.0);
    // The bar starts 7 units in, clear of the north circle, which reaches from 0.3 to 4.7 units.
    const double bx = bounds.min_x + 7.0 * unit, by = plan_bottom + 2.5 * unit;
    svg += "  <g class=\"scale-bar\" stroke=\"#222222\" stroke-width=\"" + n(0.08 * unit) + "\">\n";
    for (int i = 0; i < 4; ++i)
        svg += "    <rect x=\"" + n(bx + bar * i / 4.0) + "\" y=\"" + n(by) + "\" width=\"" +
               n(bar / 4.0) + "\" height=\"" + n(0.6 * unit) + "\" fill=\"" +
               (i % 2 == 0 ? "#222222" : "white") + "\"/>\n";
    for (const double at : {0.0, 0.5, 1.0})
        svg += "    " +
               svg_text(bx + bar * at, by + 2.0 * unit, 1.0 * unit,
                        "fill=\"#222222\" stroke=\"none\" text-anchor=\"middle\"",
                        svg_number(bar * at) + (at == 1.0 ? " m" : "")) +
               "\n";
    svg += "  </g>\n";

    // The north sign: an arrow at project north in a circle, left of the scale bar.
    const double cx = bounds.min_x + 2.5 * unit, cy = plan_bottom + 3.0 * unit, r = 2.2 * unit;
    // `north` is an angle in radians, counterclockwise from the plan's x axis. Sines are
    // subtracted because picture y points down, so pi / 2 puts the tip straight above the centre.
    const double tx = cx + r * std::cos(north), ty = cy - r * std::sin(north);
    // The two back corners lie 2.6 radians (about 149 degrees) either side of the tip, at 0.6 of
    // the radius. The polygon passes through the centre between them, which gives the arrow its
    // notch.
    const double lx = cx + 0.6 * r * std::cos(north + 2.6),
                 ly = cy - 0.6 * r * std::sin(north + 2.6);
    const double rx = cx + 0.6 * r * std::cos(north - 2.6),
                 ry = cy - 0.6 * r * std::sin(north - 2.6);
    char angle_text[32];
    // 17 significant digits let a reader of data-north get back the exact double. The longest such
    // text has 24 characters, so it fits the buffer.
    std::snprintf(angle_text, sizeof angle_text, "%.17g", north);
    svg += std::string("  <g class=\"north\" data-north=\"") + angle_text +
           "\">\n"
           "    <circle cx=\"" +
           n(cx) + "\" cy=\"" + n(cy) + "\" r=\"" + n(r) +
           "\" fill=\"white\" stroke=\"#222222\" stroke-width=\"" + n(0.1 * unit) +
           "\"/>\n"
           "    <polygon fill=\"#222222\" points=\"" +
           n(tx) + " " + n(ty) + " " + n(lx) + " " + n(ly) + " " + n(cx) + " " + n(cy) + " " +
           n(rx) + " " + n(ry) +
           "\"/>\n"
           "    " +
           svg_text(cx + 1.4 * r * std::cos(north), cy - 1.4 * r * std::sin(north), 1.2 * unit,
                    "font-weight=\"bold\" fill=\"#222222\" text-anchor=\"middle\" "
                    "dominant-baseline=\"middle\"",
                    "N") +
           "\n  </g>\n";
    // Taken from the second pass alone, so points dropped while measuring aren't counted again.
    // The 1e15 in the text repeats plan_coordinate_limit and has to change with it.
    if (plan.dropped > 0)
        svg += "  " +
               svg_text(
                   bounds.min_x, bottom - 0.5 * unit, 1.0 * unit, "class=\"note\" fill=\"#a00000\"",
                   std::to_string(plan.dropped) + " point(s) lie beyond 1e15 m and are not drawn") +
               "\n";
    svg += "</svg>\n";
    return svg;
}

std::string plan_svg(const ojson& elements)
{
    // Wraps the bare element list in the shape plan_picture reads. Without a site, north falls
    // back to pi / 2, straight up.
    ojson result = {{"project", {{"elements", elements}}}};
    return plan_picture(result, nullptr);
}

} // namespace host

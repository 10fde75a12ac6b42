// The pictures' shared style: kinds, colours, the legend and safe SVG numbers and texts.

#include "host/picture_style.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace host
{

using ojson = nlohmann::ordered_json;

namespace
{

// Colours a reader tells apart at a glance, for the layers in attribute order.
// Green is the terrain's, so no layer takes it.
constexpr const char* layer_palette[] = {"#d9822b", "#8f62b8", "#4f7fc0", "#c05f86",
                                         "#b9a23c", "#3fa39a", "#a0522d", "#7a7a7a"};

// A missing key and a value that is no string both give an empty text, so callers need no checks
// of their own. Elements without a GUID therefore share the empty key in the maps.
std::string text_of(const ojson& element, const char* key)
{
    const auto found = element.find(key);
    return found != element.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// A mesh is terrain unless its GUID is among the envelopes, so that set must be complete before
// the kinds are worked out.
Picture_kind kind_by_type(const ojson& element, const std::set<std::string>& envelopes)
{
    const std::string type = text_of(element, "type");
    if (type == "Mesh")
        return envelopes.count(text_of(element, "guid")) != 0 ? Picture_kind::envelope
                                                              : Picture_kind::terrain;
    if (type == "Zone")
        return Picture_kind::zone;
    if (type == "Slab")
        return Picture_kind::slab;
    if (type == "Wall")
        return Picture_kind::wall;
    if (type == "Line")
        return Picture_kind::line;
    if (type == "Object")
    {
        // Objects are told apart by a piece of their part's name, upper and lower case counting; a
        // name with both pieces is a north arrow.
        const std::string part = text_of(element, "part");
        if (part.find("North Arrow") != std::string::npos)
            return Picture_kind::north_arrow;
        if (part.find("Boundary") != std::string::npos)
            return Picture_kind::boundary;
        return Picture_kind::object;
    }
    return Picture_kind::other;
}

std::string rgb(double r, double g, double b)
{
    auto clamp = [](double v) { return int(std::lround(std::clamp(v, 0.0, 255.0))); };
    // Room for the #, six digits and the 0. Clamping keeps each channel to two digits: 0, 127.5
    // and 300 give "#0080ff".
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", clamp(r), clamp(g), clamp(b));
    return text;
}

} // namespace

Picture_style::Picture_style(const ojson& project)
{
    // Anything but an object leaves all the maps empty, and the queries then answer with their
    // fallbacks.
    if (!project.is_object())
        return;
    const auto links = project.find("links");
    const auto elements = project.find("elements");
    // The passes below build on each other: types by GUID first, then the envelopes found from
    // links between meshes, then the kinds, which need the envelopes, and last the layers and
    // their colours.
    std::map<std::string, std::string> types;
    if (elements != project.end() && elements->is_array())
        for (const ojson& element : *elements)
            if (element.is_object())
            {
                types[text_of(element, "guid")] = text_of(element, "type");
                // Keeps a pointer into the project, so the project must outlive this style and
                // must not be altered meanwhile.
                by_guid[text_of(element, "guid")] = &element;
            }
    // A link of value 10 from one mesh to another makes its target an envelope. A link without a
    // number reads as -1 and is passed over, as is one whose source or target is no mesh in the
    // project.
    if (links != project.end() && links->is_array())
        for (const ojson& link : *links)
            if (link.is_object() && picture_number(link, "value", -1.0) == 10.0 &&
                types[text_of(link, "source")] == "Mesh" &&
                types[text_of(link, "target")] == "Mesh")
                envelopes.insert(text_of(link, "target"));
    // A story without an integer index or a numeric level is skipped; story_level then answers 0
    // for it.
    const auto stories = project.find("stories");
    if (stories != project.end() && stories->is_array())
        for (const ojson& story : *stories)
            if (story.is_object() && story.contains("index") &&
                story["index"].is_number_integer() && story.contains("level") &&
                story["level"].is_number())
                story_levels[story["index"].get<long long>()] = story["level"].get<double>();
    const auto attributes = project.find("attributes");
    if (attributes != project.end() && attributes->is_object() && attributes->contains("layers"))
        for (const ojson& layer : (*attributes)["layers"])
            if (layer.is_string())
                layer_order.push_back(layer.get<std::string>());
    if (elements != project.end() && elements->is_array())
        for (const ojson& element : *elements)
        {
            if (!element.is_object())
                continue;
            kinds[text_of(element, "guid")] = kind_by_type(element, envelopes);
            // A layer that the attributes do not list is added behind them in order of first use.
            // An element without a layer adds the empty name, which the legend shows as "(no
            // layer)".
            const std::string layer = text_of(element, "layer");
            if (std::find(layer_order.begin(), layer_order.end(), layer) == layer_order.end())
                layer_order.push_back(layer);
        }
    // Only the layers that hold something go into the legend; colours keep attribute order.
    std::vector<std::string> all = layer_order;
    layer_order.clear();
    for (std::size_t i = 0; i < all.size(); ++i)
    {
        bool used = false;
        if (elements != project.end() && elements->is_array())
            for (const ojson& element : *elements)
                used = used || (element.is_object() && text_of(element, "layer") == all[i]);
        // The colour goes by the place in the full list, not among the used layers: with A, B and
        // C where B is empty, C still gets the third colour. After eight layers the palette starts
        // again.
        colours[all[i]] = layer_palette[i % std::size(layer_palette)];
        if (used)
            layer_order.push_back(all[i]);
    }
}

// An element that was not in the project is judged by its own type and part, with the envelopes
// already known.
Picture_kind Picture_style::kind(const ojson& element) const
{
    const auto found = kinds.find(text_of(element, "guid"));
    return found != kinds.end() ? found->second : kind_by_type(element, envelopes);
}

// With only a GUID there is nothing to judge an unknown element by, so it counts as other.
Picture_kind Picture_style::kind_of_guid(const std::string& guid) const
{
    const auto found = kinds.find(guid);
    return found != kinds.end() ? found->second : Picture_kind::other;
}

const ojson* Picture_style::element(const std::string& guid) const
{
    const auto found = by_guid.find(guid);
    return found != by_guid.end() ? found->second : nullptr;
}

double Picture_style::story_level(long long story) const
{
    const auto found = story_levels.find(story);
    return found != story_levels.end() ? found->second : 0.0;
}

bool Picture_style::surveyed_heights(const ojson& element, double& low, double& high) const
{
    // Started the wrong way round, so the first usable height replaces both. If there is none, low
    // stays above high, and the test further down notices it.
    low = std::numeric_limits<double>::infinity();
    high = -low;
    auto take = [&](const ojson& point)
    {
        if (point.is_array() && point.size() > 2 && point[2].is_number())
        {
            const double z = point[2].get<double>();
            // Also turns away NaN, for which the comparison is false, so one bad point cannot
            // spoil the range.
            if (std::fabs(z) <= 1e15)
            {
                low = std::min(low, z);
                high = std::max(high, z);
            }
        }
    };
    if (element.contains("level_points") && element["level_points"].is_array())
        for (const ojson& point : element["level_points"])
            take(point);
    if (element.contains("level_lines") && element["level_lines"].is_array())
        for (const ojson& line : element["level_lines"])
            if (line.is_array())
                for (const ojson& point : line)
                    take(point);
    // Both heights are set to 0 here, so a caller that ignores the result still has finite
    // numbers.
    if (!(low <= high))
    {
        low = high = 0.0;
        return false;
    }
    // Survey points are taken as relative to the element's level above its story: with the story
    // at 3.0, a level of 0.5 and points from 1.0 to 2.0, the range becomes 4.5 to 5.5.
    const double base =
        story_level(picture_integer(element, "story", 0)) + picture_number(element, "level", 0.0);
    // A base that is not finite or is absurdly large is left out, and the heights then stay
    // relative.
    if (std::fabs(base) <= 1e15)
    {
        low += base;
        high += base;
    }
    return true;
}

// An unknown layer gets the last palette entry, a grey, so the palette must keep at least eight
// entries.
std::string Picture_style::layer_colour(const std::string& layer) const
{
    const auto found = colours.find(layer);
    return found != colours.end() ? found->second : std::string(layer_palette[7]);
}

// Goes through the kinds in the order of the enumeration and takes each one once, however many
// elements have it. The loop ends at other, so a new kind must stand before it to be found.
std::vector<Picture_kind> Picture_style::kinds_present() const
{
    std::vector<Picture_kind> out;
    for (int k = 0; k <= int(Picture_kind::other); ++k)
        for (const auto& [guid, kind] : kinds)
            if (int(kind) == k)
            {
                out.push_back(kind);
                break;
            }
    return out;
}

const char* picture_kind_name(Picture_kind kind)
{
    // There is no default label, so compilers can warn when a new kind has no name here. A value
    // outside the enumeration ends at the last return as well.
    switch (kind)
    {
    case Picture_kind::terrain:
        return "Terrain mesh (by height)";
    case Picture_kind::envelope:
        return "Building envelope";
    case Picture_kind::zone:
        return "Zone (its layer's colour)";
    case Picture_kind::slab:
        return "Slab (its layer's colour)";
    case Picture_kind::wall:
        return "Wall";
    case Picture_kind::boundary:
        return "Boundary object (A side)";
    case Picture_kind::north_arrow:
        return "North arrow";
    case Picture_kind::object:
        return "Object";
    case Picture_kind::line:
        return "Line";
    case Picture_kind::other:
        break;
    }
    return "Other element";
}

const char* picture_kind_colour(Picture_kind kind)
{
    switch (kind)
    {
    case Picture_kind::terrain:
        return "#7aa35a";
    case Picture_kind::envelope:
        return "#3d8fd6";
    case Picture_kind::zone:
        return "#e0b04a";
    case Picture_kind::slab:
        return "#9a8f86";
    case Picture_kind::wall:
        return "#a39c94";
    case Picture_kind::boundary:
        return "#c8322b";
    case Picture_kind::north_arrow:
        return "#111111";
    case Picture_kind::object:
        return "#6d4fa8";
    case Picture_kind::line:
        return "#555555";
    case Picture_kind::other:
        break;
    }
    return "#888888";
}

std::string height_colour(double t)
{
    // Clamping would let NaN through, and both infinities count as low ground too.
    if (!std::isfinite(t))
        t = 0.0;
    t = std::clamp(t, 0.0, 1.0);
    // Low ground green, through ochre, to brown on the heights.
    const double low[3] = {92, 150, 78}, mid[3] = {204, 186, 110}, high[3] = {150, 98, 60};
    const double* a = t < 0.5 ? low : mid;
    const double* b = t < 0.5 ? mid : high;
    // Each half of the range runs from 0 to 1 by itself. For t = 0.75 this gives 0.5 between mid
    // and high, that is 177, 142, 85 or "#b18e55".
    const double s = t < 0.5 ? t * 2.0 : t * 2.0 - 1.0;
    return rgb(a[0] + (b[0] - a[0]) * s, a[1] + (b[1] - a[1]) * s, a[2] + (b[2] - a[2]) * s);
}

std::string darker(const std::string& colour, double dark)
{
    // Only the form with # and six digits can be taken apart; any other text, such as a colour's
    // name, comes back unchanged.
    if (colour.size() != 7 || colour[0] != '#')
        return colour;
    // The amount is the share of brightness taken away: 0.4 keeps 0.6 of each channel and turns
    // "#d9822b" into "#824e1a". An amount that is not finite changes nothing.
    const double keep = 1.0 - std::clamp(std::isfinite(dark) ? dark : 0.0, 0.0, 1.0);
    auto channel = [&](std::size_t at)
    { return double(std::strtol(colour.substr(at, 2).c_str(), nullptr, 16)) * keep; };
    return rgb(channel(1), channel(3), channel(5));
}

std::string picture_text(const ojson& element, const char* key, const std::string& fallback)
{
    if (!element.is_object())
        return fallback;
    const auto found = element.find(key);
    return found != element.end() && found->is_string() ? found->get<std::string>() : fallback;
}

// Integers and fractions are both accepted; a number written as a string gives the fallback.
double picture_number(const ojson& element, const char* key, double fallback)
{
    if (!element.is_object())
        return fallback;
    const auto found = element.find(key);
    return found != element.end() && found->is_number() ? found->get<double>() : fallback;
}

// Stricter than picture_number: a value stored as 2.0 is no integer and gives the fallback.
long long picture_integer(const ojson& element, const char* key, long long fallback)
{
    if (!element.is_object())
        return fallback;
    const auto found = element.find(key);
    return found != element.end() && found->is_number_integer() ? found->get<long long>()
                                                                : fallback;
}

std::string svg_number(double value)
{
    // SVG has no notation for infinity or NaN, so they are written as 0. The test for zero also
    // catches negative zero, which would print as "-0".
    if (!std::isfinite(value) || value == 0.0)
        return "0";
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

// Looks at single bytes, which is enough because the characters to replace are ASCII; bytes of
// longer UTF-8 sequences pass as they are.
std::string svg_escaped(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        // U+FFFE and U+FFFF are no characters of XML either.
        if (static_cast<unsigned char>(c) == 0xEF && i + 2 < text.size() &&
            static_cast<unsigned char>(text[i + 1]) == 0xBF &&
            (static_cast<unsigned char>(text[i + 2]) & 0xFE) == 0xBE)
        {
            // The two characters are the bytes EF BF BE and EF BF BF, and the mask above lets the
            // last bit differ. Two bytes are skipped here and the third by the loop.
            i += 2;
            continue;
        }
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
            // Control characters have no place in XML 1.0.
            if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n')
                out += c;
        }
    }
    return out;
}

// The font size is fixed at 10 and the wanted size comes from the scale: 2.2 becomes a scale of
// 0.22. The words are escaped here, but the attributes go in as given and must be well formed
// already.
std::string svg_text(double x, double y, double size, const std::string& attributes,
                     const std::string& words, double halo)
{
    // A size that is zero, negative or not finite falls back to scale 1, which also keeps the
    // division for the halo valid.
    const double scale = size > 0.0 && std::isfinite(size) ? size / 10.0 : 1.0;
    std::string out = "<text transform=\"translate(" + svg_number(x) + " " + svg_number(y) +
                      ") scale(" + svg_number(scale) + ")\" font-size=\"10\"";
    // The stroke is scaled along with the text, so its width is divided by the scale first: a halo
    // of 0.11 at scale 0.22 is written as 0.5. The paint order puts the white outline beneath the
    // letters.
    if (halo > 0.0)
        out += " stroke=\"white\" stroke-width=\"" + svg_number(halo / scale) +
               "\" paint-order=\"stroke\" stroke-linejoin=\"round\"";
    if (!attributes.empty())
        out += " " + attributes;
    return out + ">" + svg_escaped(words) + "</text>";
}

// The reference points into the result, or to a shared empty object when it holds no project, so
// the result must live as long as the answer is used.
const ojson& picture_project(const ojson& result)
{
    static const ojson none = ojson::object();
    return result.is_object() && result.contains("project") && result["project"].is_object()
               ? result["project"]
               : none;
}

// Gives only the start of the picture, with the definitions, the white paper and the two title
// lines. The caller adds the drawing and must close the svg element.
std::string picture_frame(const ojson& result, double left, double top, double width, double height,
                          double unit, double title_x, const std::string& fallback,
                          const std::string& subtitle, const std::string& root)
{
    const auto n = svg_number;
    const std::string title =
        result.is_object() && result.contains("title") && result["title"].is_string()
            ? result["title"].get<std::string>()
            : fallback;
    // The pixel width is fixed and the height follows the shape of the view: 20 by 10 gives 1400
    // by 700. The width must be greater than 0 for this. The root attributes are inserted
    // unescaped.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"" +
           n(left) + " " + n(top) + " " + n(width) + " " + n(height) +
           "\" width=\"1400\" height=\"" + n(std::round(1400.0 * height / width)) +
           "\" font-family=\"sans-serif\" text-rendering=\"geometricPrecision\"" +
           (root.empty() ? "" : " " + root) + ">\n" + picture_defs() +
           "  <rect class=\"paper\" x=\"" + n(left) + "\" y=\"" + n(top) + "\" width=\"" +
           n(width) + "\" height=\"" + n(height) + "\" fill=\"white\"/>\n  " +
           svg_text(title_x, top + 3.2 * unit, 2.2 * unit,
                    "class=\"title\" font-weight=\"bold\" fill=\"#222222\"", title) +
           "\n  " +
           svg_text(title_x, top + 5.0 * unit, 1.1 * unit, "class=\"subtitle\" fill=\"#555555\"",
                    subtitle) +
           "\n";
}

std::string picture_defs()
{
    std::string stops;
    // Five samples at 0, 0.25, 0.5, 0.75 and 1. The middle one falls where height_colour changes
    // from its first pair of colours to its second, so the gradient bends at the same place.
    for (int i = 0; i <= 4; ++i)
        stops += "      <stop offset=\"" + svg_number(i / 4.0) + "\" stop-color=\"" +
                 height_colour(i / 4.0) + "\"/>\n";
    return "  <defs>\n    <linearGradient id=\"height-ramp\">\n" + stops +
           "    </linearGradient>\n  </defs>\n";
}

// The rows are built first and the background box is written around them at the end, since its
// height is known only then. The terrain swatch refers to the gradient from picture_defs, so the
// legend belongs in a picture that contains it.
std::string picture_legend(const Picture_style& style, const std::vector<std::string>& layers,
                           const std::vector<Picture_kind>& kinds, double x, double y, double unit,
                           double& height)
{
    const double line = 1.6 * unit;
    const double swatch = 1.1 * unit;
    std::string rows;
    // The baseline of the current row. Both helpers below read it when called, so it must be moved
    // on only after a row's swatch and words are written.
    double at = y + 1.8 * unit;
    auto text = [&](double tx, const std::string& words, bool bold)
    {
        rows += "    " +
                svg_text(tx, at, 1.1 * unit,
                         std::string("fill=\"#222222\"") + (bold ? " font-weight=\"bold\"" : ""),
                         words) +
                "\n";
    };
    auto box = [&](const std::string& fill, const std::string& stroke, const char* extra)
    {
        // The box starts 0.9 units above the baseline and is 1.1 high, so it reaches 0.2 below it
        // and sits centred on the words.
        rows += "    <rect x=\"" + svg_number(x + unit) + "\" y=\"" + svg_number(at - 0.9 * unit) +
                "\" width=\"" + svg_number(swatch * 1.6) + "\" height=\"" + svg_number(swatch) +
                "\" fill=\"" + fill + "\" stroke=\"" + stroke + "\" stroke-width=\"" +
                svg_number(0.12 * unit) + "\"" + extra + "/>\n";
    };
    text(x + unit, "Layers", true);
    at += line;
    for (const std::string& layer : layers)
    {
        const std::string colour = style.layer_colour(layer);
        rows += "    <g class=\"legend-layer\" data-layer=\"" + svg_escaped(layer) + "\">\n";
        box(colour, darker(colour, 0.4), "");
        text(x + 3.2 * unit, layer.empty() ? "(no layer)" : layer, false);
        rows += "    </g>\n";
        at += line;
    }
    at += 0.5 * unit;
    text(x + unit, "Kinds", true);
    at += line;
    for (const Picture_kind kind : kinds)
    {
        const std::string colour = picture_kind_colour(kind);
        // The name goes into the attribute unescaped, so picture_kind_name must not return double
        // quotes, ampersands or angle brackets.
        rows += std::string("    <g class=\"legend-kind\" data-kind=\"") + picture_kind_name(kind) +
                "\">\n";
        switch (kind)
        {
        case Picture_kind::terrain:
            // Terrain is coloured by height, so its swatch shows the whole ramp and not the single
            // colour of its kind.
            rows += "    <rect x=\"" + svg_number(x + unit) + "\" y=\"" +
                    svg_number(at - 0.9 * unit) + "\" width=\"" + svg_number(swatch * 1.6) +
                    "\" height=\"" + svg_number(swatch) + "\" fill=\"url(#height-ramp)\"/>\n";
            break;
        case Picture_kind::envelope:
            box(colour, colour, " fill-opacity=\"0.3\" stroke-dasharray=\"0.3 0.2\"");
            break;
        case Picture_kind::boundary:
        case Picture_kind::line:
        case Picture_kind::north_arrow:
            // Kinds drawn as strokes get a short line instead of a box, the boundary's more than
            // twice as thick as the others.
            rows += "    <line x1=\"" + svg_number(x + unit) + "\" y1=\"" +
                    svg_number(at - 0.4 * unit) + "\" x2=\"" + svg_number(x + unit + swatch * 1.6) +
                    "\" y2=\"" + svg_number(at - 0.4 * unit) + "\" stroke=\"" + colour +
                    "\" stroke-width=\"" +
                    svg_number((kind == Picture_kind::boundary ? 0.35 : 0.15) * unit) + "\"/>\n";
            break;
        default:
            box(colour, darker(colour, 0.4), "");
        }
        text(x + 3.2 * unit, picture_kind_name(kind), false);
        rows += "    </g>\n";
        at += line;
    }
    // Handed back so the caller can place something below. With unit 1, two layers and one kind it
    // is 1.8 + 1.6 + 3.2 + 0.5 + 1.6 + 1.6 = 10.3.
    height = at - y;
    // The box is written ahead of the rows because SVG paints in document order; behind them in
    // the text, it would cover them.
    return "  <g class=\"legend\">\n    <rect x=\"" + svg_number(x) + "\" y=\"" + svg_number(y) +
           "\" width=\"" + svg_number(picture_legend_width * unit) + "\" height=\"" +
           svg_number(height) +
           "\" fill=\"white\" fill-opacity=\"0.9\" stroke=\"#999999\" "
           "stroke-width=\"" +
           svg_number(0.1 * unit) + "\"/>\n" + rows + "  </g>\n";
}

} // namespace host

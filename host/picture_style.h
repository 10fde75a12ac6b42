#pragma once

// What the host's pictures share: the kinds of element they tell apart, the colour of each
// layer and kind, the legend, and numbers and texts written safely into SVG.
//
// Every picture takes its elements from the result document's project: a mesh is the terrain
// unless another mesh links to it with the envelope link (value 10), which makes it an envelope;
// an object is a boundary or north arrow by its part's name. Layers take their colours in the
// order of the project's layer attributes, so a layer has the same colour in every picture of
// one project.

#include <nlohmann/json.hpp>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace host
{

enum class Picture_kind
{
    terrain,
    envelope,
    zone,
    slab,
    wall,
    boundary,
    north_arrow,
    object,
    line,
    other
};

// The kinds of a project's elements by GUID, and the colours of its layers.
class Picture_style
{
  public:
    explicit Picture_style(const nlohmann::ordered_json& project);

    Picture_kind kind(const nlohmann::ordered_json& element) const;
    Picture_kind kind_of_guid(const std::string& guid) const;
    // "#rrggbb" of the element's layer (layers no attribute names come after the named ones).
    std::string layer_colour(const std::string& layer) const;
    const std::vector<std::string>& layers() const { return layer_order; }
    // The kinds the project holds, in legend order.
    std::vector<Picture_kind> kinds_present() const;
    const nlohmann::ordered_json* element(const std::string& guid) const;
    // The level of the project's story of that index; 0 for a story it does not list.
    double story_level(long long story) const;
    // The lowest and highest of a mesh's level points and level lines, as heights in the model
    // (its story's level and its own added); {0, 0} and false for a mesh without them. A
    // terrain's colours spread over these, its surveyed heights, so that an outline held at
    // another height does not take the whole range.
    bool surveyed_heights(const nlohmann::ordered_json& element, double& low, double& high) const;

  private:
    std::set<std::string> envelopes;
    std::map<std::string, Picture_kind> kinds;
    std::map<std::string, const nlohmann::ordered_json*> by_guid;
    std::vector<std::string> layer_order;
    std::map<std::string, std::string> colours;
    std::map<long long, double> story_levels;
};

// The legend's name of a kind ("Terrain mesh", "Boundary object (A side)").
const char* picture_kind_name(Picture_kind kind);
// The kind's own colour, "#rrggbb".
const char* picture_kind_colour(Picture_kind kind);
// The colour of a height between the lowest (0) and the highest (1) of a terrain.
std::string height_colour(double t);
// A colour mixed towards black by `dark` (0..1).
std::string darker(const std::string& colour, double dark);

// The element's text or number under a key, else the fallback (whatever else the key holds).
std::string picture_text(const nlohmann::ordered_json& element, const char* key,
                         const std::string& fallback = std::string());
double picture_number(const nlohmann::ordered_json& element, const char* key, double fallback);
// An integer under the key (a story's index), else the fallback.
long long picture_integer(const nlohmann::ordered_json& element, const char* key,
                          long long fallback);

// A number for SVG: at most six significant digits, no "-0", and never "inf" or "nan" (0 for
// them).
std::string svg_number(double value);
std::string svg_escaped(const std::string& text);

// A legend box at (x, y) (its top left) in picture units of `unit` (a text line is 1.6 units):
// a heading and a swatch per layer, then per kind. The height it takes is returned in `height`.
std::string picture_legend(const Picture_style& style, const std::vector<std::string>& layers,
                           const std::vector<Picture_kind>& kinds, double x, double y, double unit,
                           double& height);
// A text of `size` picture units at (x, y). Renderers round small font sizes, so the text is
// set at 10 and scaled to its size; `halo`, when positive, is the width of a white outline
// behind the letters (in picture units). `attributes` go into the element as they are.
std::string svg_text(double x, double y, double size, const std::string& attributes,
                     const std::string& words, double halo = 0.0);
// The project of a result document (an empty object when it has none).
const nlohmann::ordered_json& picture_project(const nlohmann::ordered_json& result);
// The picture's frame in picture units: the SVG root over the box (1400 pixels wide), its
// <defs>, white paper, and the result's title (else `fallback`) with the subtitle at the box's
// top left, the title `title_x` across. `root` goes into the root element as it is.
std::string picture_frame(const nlohmann::ordered_json& result, double left, double top,
                          double width, double height, double unit, double title_x,
                          const std::string& fallback, const std::string& subtitle,
                          const std::string& root);
// The <defs> every picture needs (the terrain's height ramp of the legend).
std::string picture_defs();
// The legend's width in units.
constexpr double picture_legend_width = 26.0;

} // namespace host

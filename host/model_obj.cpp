// The model as OBJ: vertices shared within an element, faces by 1-based vertex numbers.

#include "host/model_obj.h"

#include "host/picture_style.h"

#include <cmath>
#include <cstdio>
#include <map>

namespace host
{

namespace
{

// OBJ names are single words.
std::string word(const std::string& text)
{
    // Each blank, tab, line break and '#' becomes one '_', so "Wall 1#" gives "Wall_1_". An empty
    // text gives "_", so that an `o` or `g` line still has a name.
    std::string out;
    for (const char c : text)
        out += (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '#') ? '_' : c;
    return out.empty() ? std::string("_") : out;
}

// One NaN or infinity refuses the whole triangle; a NaN in a key would also break the ordering the
// vertex map relies on.
bool finite(const std::array<std::array<double, 3>, 3>& corners)
{
    for (const auto& p : corners)
        for (const double v : p)
            if (!std::isfinite(v))
                return false;
    return true;
}

} // namespace

std::string model_obj(const nlohmann::ordered_json& result,
                      const std::vector<Model_triangle>* model)
{
    const Picture_style style(picture_project(result));
    std::string out = "# The host's 3D model";
    if (result.is_object() && result.contains("title") && result["title"].is_string())
        out += " of \"" + word(result["title"].get<std::string>()) + "\"";
    out += "\n# metres, z up; one object per element, grouped by layer\n";
    if (model == nullptr)
        return out;
    std::size_t base = 0; // vertices written so far
    std::string current;
    std::map<std::array<double, 3>, std::size_t> numbers;
    char line[160];
    for (const Model_triangle& triangle : *model)
    {
        if (!finite(triangle.corners))
            continue;
        // The empty map marks the first written triangle, which needs a heading even if its GUID
        // is empty and so equals `current`. An element's triangles must come in one run, or a
        // second object of the same name begins.
        if (triangle.guid != current || numbers.empty())
        {
            current = triangle.guid;
            // Added before the map is cleared, as OBJ numbers run on through the whole file: after
            // a first element of 8 vertices, base is 8 and the next vertex is 8 + 0 + 1 = 9.
            base += numbers.size();
            numbers.clear();
            const nlohmann::ordered_json* element = style.element(triangle.guid);
            const std::string layer =
                element != nullptr ? picture_text(*element, "layer") : std::string();
            out += "o " + word(picture_kind_name(style.kind_of_guid(triangle.guid))) + "_" +
                   word(triangle.guid) + "\ng " + word(layer) + "\n";
        }
        std::size_t index[3];
        for (int k = 0; k < 3; ++k)
        {
            const auto& p = triangle.corners[std::size_t(k)];
            // Vertices are shared only when all three coordinates compare equal; there is no
            // tolerance.
            const auto found = numbers.find(p);
            if (found != numbers.end())
            {
                index[k] = found->second;
                continue;
            }
            index[k] = base + numbers.size() + 1;
            numbers[p] = index[k];
            std::snprintf(line, sizeof line, "v %.9g %.9g %.9g\n", p[0], p[1], p[2]);
            out += line;
        }
        std::snprintf(line, sizeof line, "f %zu %zu %zu\n", index[0], index[1], index[2]);
        out += line;
    }
    return out;
}

} // namespace host

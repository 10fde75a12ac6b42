// The project's elements in the result document.

#include "host/element_document.h"

#include "host/object_slots.h"
#include "host/project_store.h"
#include "host/record_bytes.h"
#include "host/scenario_drawings.h"
#include "host/scenario_elements.h"
#include "host/scenario_openings.h"
#include "host/scenario_parameters.h"
#include "host/scenario_walls.h"
#include "platform/api/opening_record.h"
#include "platform/api/result_codes.h"
#include "platform/gsroot/text.h"

#include <cstring>
#include <sstream>
#include <string_view>

namespace host
{

namespace api = platform::api;
namespace pr = platform::api::project;
using ojson = nlohmann::ordered_json;

namespace
{

constexpr std::uint32_t type_wall = 1;
constexpr std::uint32_t type_object = 6;
constexpr std::uint32_t type_lamp = 7;
constexpr std::uint32_t type_slab = 8;
constexpr std::uint32_t type_mesh = 10;
constexpr std::uint32_t type_zone = 17;
constexpr std::uint32_t type_line = 19;
constexpr std::uint32_t type_drawing = 30;

// Looks the attribute up by type and index in the project store. An index of 0 or below is turned
// away without asking the store, and it gives an empty text just as a failed lookup does.
std::string attribute_name(Host& host, std::uint32_t type, std::int16_t index)
{
    pr::Attribute_record attribute;
    attribute.type = type;
    attribute.index = index;
    if (index <= 0 || project_store(host).attribute_get(&attribute) != api::err_ok)
        return std::string();
    // A name that fills its field may have no terminating zero, so the last byte is forced to one
    // before the conversion reads the text.
    attribute.name[sizeof attribute.name - 1] = 0;
    return CHANSIToUTF8(attribute.name);
}

ojson point_json(double x, double y)
{
    return ojson::array({x, y});
}

// The contours of the polygon memo, each its points (with a height where it has one other than
// 0) without the closing repeat, and its arcs as [point, angle].
void write_outline(Json_stream& out, const Stored_element& element)
{
    const auto coordinates = items_of<el::Coord_2d>(element.memo.fields[0]);
    const auto ends = items_of<std::int32_t>(element.memo.fields[1]);
    const auto arcs = items_of<el::Memo_arc>(element.memo.fields[2]);
    const auto heights = items_of<double>(element.memo.fields[7]);
    out.begin_array();
    // With ends {0, 5, 9} the first contour is entries 1 to 4 and the second 6 to 8; entries 5 and
    // 9 are the closing repeats and are not written.
    for (std::size_t k = 1; k < ends.size(); ++k)
    {
        const std::int32_t first = ends[k - 1] + 1;
        const std::int32_t last = ends[k]; // the closing repeat of the first point
        out.begin_object();
        out.key("points");
        out.begin_array();
        ojson contour_arcs = ojson::array();
        // The extra bounds keep a list of ends that does not fit the coordinates from reading
        // outside them; such a contour comes out shorter or empty.
        for (std::int32_t i = first; i < last && i >= 1 && std::size_t(i) < coordinates.size(); ++i)
        {
            const el::Coord_2d& p = coordinates[std::size_t(i)];
            if (std::size_t(i) < heights.size() && heights[std::size_t(i)] != 0.0)
                out.point(p.x, p.y, heights[std::size_t(i)]);
            else
                out.point(p.x, p.y);
            // An arc names its point by the index in the whole coordinate list, while the document
            // counts from the contour's first point. In a contour starting at entry 6, an arc
            // beginning at 7 is written with point 1. The arcs are gathered aside because the
            // points array is still open.
            for (const el::Memo_arc& arc : arcs)
                if (arc.begin == i)
                    contour_arcs.push_back(ojson::array({i - first, arc.angle}));
        }
        out.end();
        if (!contour_arcs.empty())
        {
            out.key("arcs");
            out.value(contour_arcs);
        }
        out.end();
    }
    out.end();
}

// A mesh's level points: the memo keeps them as level lines (each ending at its entry of the
// ends list) followed by free points. A level line of one point is a level point, which is how
// a survey import brings every point; those and the free points go into "level_points" and
// "level_points_as" says which they were; the lines of two points or more are "level_lines".
struct Mesh_levels
{
    // The memo's bytes, read in place: a survey's points are not copied again to be written.
    std::string_view bytes;
    // Computed from the bytes, so it must stay declared after them: members are initialised in the
    // order they are declared. The bytes are a view into the element's memo, so the element must
    // outlive this object.
    std::size_t count = 0;
    std::vector<std::uint32_t> ends;
    std::size_t one_point_lines = 0;
    std::size_t free_points = 0;

    explicit Mesh_levels(const Stored_element& element)
        : bytes(element.memo.fields[8] ? std::string_view(*element.memo.fields[8])
                                       : std::string_view()),
          count(bytes.size() / sizeof(el::Mesh_level_point)),
          ends(items_of<std::uint32_t>(element.memo.fields[9]))
    {
        // Each end is the index just past its line's last point. With ends {1, 2, 5} and 7 points
        // there are two lines of one point, one line of three, and two free points.
        std::size_t at = 0;
        for (const std::uint32_t end : ends)
        {
            // An end past the last point is cut to the count, and the maximum below keeps an end
            // that goes backwards from moving the position back. The position therefore never
            // passes the count, and the unsigned subtraction for the free points cannot wrap.
            const std::size_t stop = std::min<std::size_t>(end, count);
            if (stop == at + 1)
                ++one_point_lines;
            at = std::max(at, stop);
        }
        free_points = count - at;
    }

    void point(Json_stream& out, std::size_t i) const
    {
        el::Mesh_level_point p;
        // Copied out byte by byte, since the memo's string promises no alignment for the record.
        std::memcpy(static_cast<void*>(&p), bytes.data() + i * sizeof p, sizeof p);
        out.point(p.x, p.y, p.z);
    }

    // Expects at least one point that stands alone; with none at all the first test would still
    // report level lines. write_element checks the sum before it asks.
    std::string came_as() const
    {
        if (free_points == 0)
            return "level lines of one point";
        if (one_point_lines == 0)
            return "free points";
        return std::to_string(one_point_lines) + " level lines of one point, then " +
               std::to_string(free_points) + " free points";
    }

    // Every point that stands alone, in the memo's order; with `lines`, the longer lines.
    void write(Json_stream& out, bool lines) const
    {
        out.begin_array();
        std::size_t at = 0;
        for (const std::uint32_t end : ends)
        {
            // Walks the ends by the same rules as the constructor, so that what is written agrees
            // with the counts taken there.
            const std::size_t stop = std::min<std::size_t>(end, count);
            if (stop <= at)
                continue;
            // Picks lines of one point when `lines` is false and the longer ones when it is true.
            // With ends {1, 4} and 6 points, the first pass writes points 0, 4 and 5 and the
            // second writes one array of points 1 to 3.
            if ((stop == at + 1) != lines)
            {
                if (lines)
                    out.begin_array();
                for (std::size_t i = at; i < stop; ++i)
                    point(out, i);
                if (lines)
                    out.end();
            }
            at = stop;
        }
        // What remains after the last line is the free points, which belong to the list of single
        // points alone.
        if (!lines)
            for (; at < count; ++at)
                point(out, at);
        out.end();
    }
};

// Everything of the element but its outline and level points, which stand as null in their
// place and are written from the memo as the document goes.
ojson element_fields(Host& host, const Stored_element& element, const Element_names& names)
{
    const el::Element_record& record = element.record;
    const std::uint32_t type = record.header.type;
    ojson out = ojson::object();
    const auto name = names.find(record.header.guid);
    if (name != names.end())
        out["id"] = name->second;
    out["type"] = element_type_name(type);
    out["index"] = record.header.index;
    out["guid"] = guid_text(record.header.guid);
    out["layer"] = attribute_name(host, 2, record.header.layer);
    out["layer_index"] = record.header.layer;
    out["story"] = record.header.story;
    switch (type)
    {
    case type_wall:
        scenario_wall_json(host, record, out);
        break;
    case el::window_element_type:
    case el::door_element_type:
        scenario_opening_json(host, record, names, out);
        break;
    case type_line:
    {
        // Reads x and y in one go, which relies on the record holding the y directly after the x.
        const auto begin = get_field<el::Coord_2d>(record, offsetof(el::Line_record, begin_x));
        const auto end = get_field<el::Coord_2d>(record, offsetof(el::Line_record, end_x));
        out["begin"] = point_json(begin.x, begin.y);
        out["end"] = point_json(end.x, end.y);
        break;
    }
    case type_slab:
        out["outline"] = nullptr;
        out["thickness"] = get_field<double>(record, offsetof(el::Slab_record, thickness));
        out["level"] = get_field<double>(record, offsetof(el::Slab_record, level));
        out["materials"] = ojson::array();
        // The order of this list is the order in the document: top, bottom, side, as for a mesh.
        for (std::size_t offset :
             {offsetof(el::Slab_record, material_top), offsetof(el::Slab_record, material_bottom),
              offsetof(el::Slab_record, material_side)})
            out["materials"].push_back(
                attribute_name(host, 6, get_field<std::int16_t>(record, offset)));
        break;
    case type_mesh:
    {
        const auto mesh = get_field<el::Mesh_record>(record, 0);
        out["outline"] = nullptr;
        out["level"] = mesh.level;
        out["materials"] = ojson::array({attribute_name(host, 6, mesh.material_top),
                                         attribute_name(host, 6, mesh.material_bottom),
                                         attribute_name(host, 6, mesh.material_side)});
        out["fill"] = attribute_name(host, 4, mesh.fill);
        // 1 when the survey import made the mesh, 0 when the envelope tool did.
        out["from_survey"] = mesh.value_130;
        // How far the mesh's body reaches below its reference plane: the import's depth of the
        // lowest point below zero, the envelope's rolling height less its margin.
        out["depth"] = mesh.value_144;
        // Taken from the record, not counted from the memo, so it is independent of the points
        // that write_element streams.
        out["level_point_count"] = mesh.level_points;
        out["level_points"] = nullptr;
        out["level_points_as"] = nullptr;
        out["level_lines"] = nullptr;
        break;
    }
    case type_object:
    case type_lamp:
    {
        const auto object = get_field<el::Object_record>(record, 0);
        const auto part = static_cast<std::int32_t>(object.libpart_index);
        // An object without a part, or one whose part the store cannot give, is still written,
        // with an empty part name.
        pr::Libpart_record found;
        found.index = part;
        std::string part_name;
        if (part > 0 && project_store(host).libpart_get(&found) == api::err_ok)
        {
            // The length is counted in characters, not bytes: these are wider than one byte, so
            // sizeof would index past the end.
            found.name[std::size(found.name) - 1] = 0;
            part_name = CHUnicodeToUTF8(found.name);
        }
        out["part"] = part_name;
        out["position"] = point_json(object.x, object.y);
        out["level"] = object.level;
        out["angle"] = object.angle;
        out["a"] = object.a;
        out["b"] = object.b;
        out["mirror"] = object.mirrored != 0;
        // The A side's end and the hotspots as 'NTOC' answers them.
        const el::Coord_2d a_end = object_a_end(host, record);
        out["a_end"] = point_json(a_end.x, a_end.y);
        ojson spots = ojson::array();
        for (const el::Coord_2d& spot : object_hotspots(host, record))
            spots.push_back(point_json(spot.x, spot.y));
        out["hotspots"] = spots;
        // The memo is rebuilt just to read the parameters, and only when that field is there.
        // Their JSON must be complete before the memo is disposed of.
        if (element.memo.fields[4])
        {
            el::Memo_record memo;
            if (element.memo.to(memo))
            {
                out["parameters"] = scenario_parameters_json(memo.parameters);
                dispose_memo_record(memo);
            }
        }
        break;
    }
    case type_zone:
    {
        // A copy that can be changed, because the texts get their terminating zeros in it before
        // they are converted.
        auto zone = get_field<el::Zone_record>(record, 0);
        zone.name[sizeof zone.name - 1] = 0;
        zone.number[sizeof zone.number - 1] = 0;
        out["name"] = CHANSIToUTF8(zone.name);
        out["number"] = CHANSIToUTF8(zone.number);
        out["category"] = attribute_name(host, 9, zone.category);
        out["outline"] = nullptr;
        out["base"] = zone.base;
        out["height"] = zone.height;
        out["material"] = attribute_name(host, 6, zone.material);
        // The flag before the material: the zone is drawn in its own material rather than its
        // category's (Floor Space Ratio's masses set it).
        out["own_material"] = zone.flag_545;
        out["stamp"] = point_json(zone.stamp_x, zone.stamp_y);
        break;
    }
    case type_drawing:
        scenario_drawing_json(record, out);
        break;
    // A type without a case of its own keeps just the common fields set above.
    default:
        break;
    }
    return out;
}

} // namespace

// Turns the store's table of id to GUID round for lookup by element. If two ids name the same
// GUID, the one met last stays.
Element_names element_names(const Element_store& store)
{
    Element_names names;
    for (const auto& [id, guid] : store.named)
        names[guid] = id;
    return names;
}

void write_element(Json_stream& out, Host& host, const Stored_element& element,
                   const Element_names& names)
{
    const ojson fields = element_fields(host, element, names);
    const bool mesh = element.record.header.type == type_mesh;
    // Made for a mesh alone, and once, so that the three level keys below share one reading of the
    // ends.
    std::optional<Mesh_levels> levels;
    if (mesh)
        levels.emplace(element);
    out.begin_object();
    for (auto it = fields.begin(); it != fields.end(); ++it)
    {
        const std::string& key = it.key();
        // A null value marks a place to be filled from the memo. Going through the fields in order
        // puts each streamed part where element_fields set its key.
        if (!it.value().is_null())
        {
            out.key(key);
            out.value(it.value());
        }
        else if (key == "outline")
        {
            out.key(key);
            write_outline(out, element);
        }
        else if (levels && key == "level_points")
        {
            out.key(key);
            levels->write(out, false);
        }
        else if (levels && key == "level_points_as")
        {
            // With no point standing alone there is nothing to describe, and the key is left out
            // altogether, while the two lists are written even when empty.
            if (levels->one_point_lines + levels->free_points > 0)
            {
                out.key(key);
                out.value(levels->came_as());
            }
        }
        else if (levels && key == "level_lines")
        {
            out.key(key);
            levels->write(out, true);
        }
        else
        {
            // A null that marks none of the streamed parts is an ordinary value and goes out as
            // null.
            out.key(key);
            out.null();
        }
    }
    out.end();
}

// Uses the same keys and order for id, type, index and GUID as the full form, and likewise leaves
// the id out for an element the scenario has not named.
void write_element_reference(Json_stream& out, const Stored_element& element,
                             const Element_names& names, std::string_view in_full)
{
    const api::Element_header& header = element.record.header;
    out.begin_object();
    const auto name = names.find(header.guid);
    if (name != names.end())
    {
        out.key("id");
        out.value(name->second);
    }
    out.key("type");
    out.value(element_type_name(header.type));
    out.key("index");
    out.value(static_cast<std::int64_t>(header.index));
    out.key("guid");
    out.value(guid_text(header.guid));
    out.key(in_full_key);
    out.value(in_full);
    out.end();
}

void write_elements(Json_stream& out, Host& host)
{
    Element_store& store = element_store(host);
    // Built once for the whole list; doing it for each element would go through all the names
    // every time.
    const Element_names names = element_names(store);
    out.begin_array();
    for (const Stored_element* element : store.all())
        write_element(out, host, *element, names);
    out.end();
}

ojson elements_result(Host& host)
{
    // The inner scope ends the stream's life before the text is read, so that anything it still
    // does on destruction is in the text. The document is then parsed from what was really
    // written, which keeps the two forms from drifting apart.
    std::ostringstream text;
    {
        Json_stream out(text);
        write_elements(out, host);
    }
    return ojson::parse(text.str());
}

} // namespace host

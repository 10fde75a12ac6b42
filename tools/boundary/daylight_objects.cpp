// The envelope data of the boundary objects: after an envelope mesh is made, the boundary
// objects along its outline receive their ground profile, direction, flip and neighbours'
// corner values, move onto the terrain's story and level, and are linked to the terrain and cut
// from the envelope.

#include "tools/boundary/daylight_indicator.h"

#include "framework/app/application.h"
#include "framework/app/project_context.h"
#include "framework/database/element_links.h"
#include "framework/database/element_services.h"
#include "framework/database/plan.h"
#include "framework/elements/host_element_calls.h"
#include "framework/geometry/arc_edge.h"
#include "framework/geometry/matrix.h"
#include "framework/geometry/polar.h"
#include "framework/geometry/polygon.h"
#include "framework/geometry/rounding.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using Archi_frame::Archi_arc_edge;
using Archi_frame::Archi_object;
using Archi_frame::Archi_point;
using Archi_frame::Archi_polygon;
using Archi_frame::Archi_segment;
using Archi_frame::Host_guid;

namespace
{

constexpr const char* distance_name = "edge_distance";
constexpr const char* height_name = "edge_height";

// The link values: the terrain to a re-created boundary object, a neighbour to the object it
// gave its corner values.
constexpr std::uint32_t link_object_value = 6;
constexpr std::uint32_t link_neighbour_value = 0;

Archi_frame::Archi_drawing* project_plan()
{
    Archi_frame::Archi_project_context* context =
        Archi_frame::Archi_application::instance().get_context();
    return context == nullptr ? nullptr : context->get_plan();
}

// The database index's element read back; the host's answer, the GUID on success.
Archi_frame::Host_result read_guid(std::uint32_t type, std::int32_t index, Host_guid& guid)
{
    Archi_frame::Element_record record;
    record.header.type = type;
    record.header.index = index;
    const Archi_frame::Host_result answer = Archi_frame::host_element_get(record);
    if (answer == 0)
        guid = record.header.guid;
    return answer;
}

// The corner of the polygon nearest to the point in plan. The objects' placement points stand
// at the terrain mesh's level, the polygon's corners at the ground heights: in space a corner
// on a slope could seem farther than another one across a short side.
std::int32_t corner_near(const Archi_polygon& polygon, const Archi_point& point)
{
    return polygon.nearest_vertex_2d(point);
}

// The object's angle parameters (its own get_angle and set_angle are its rotation).
Archi_frame::Archi_parameter_memo& parameters(Archi_object& object)
{
    return object;
}

struct corner_values
{
    double angle = 0.0;
    double height = 0.0;
    double day_angle = 0.0;
    double yard = 0.0;
};

void write_start(Archi_object& object, const corner_values& values)
{
    parameters(object).set_angle("startAngle", values.angle);
    object.set_length("startHeight", values.height);
    parameters(object).set_angle("startDayAng", values.day_angle);
    object.set_length("startYard", values.yard);
}

void write_end(Archi_object& object, const corner_values& values)
{
    parameters(object).set_angle("endAngle", values.angle);
    object.set_length("endHeight", values.height);
    parameters(object).set_angle("endDayAng", values.day_angle);
    object.set_length("endYard", values.yard);
}

} // namespace

void daylight_indicator::write_edge_data(Archi_polygon& polygon, std::int16_t story, double level,
                                         const Host_guid& terrain)
{
    matched_objects.clear();
    current_object = nullptr;
    const std::int32_t edges = polygon.edge_count(false);
    for (std::int32_t k = 0; k < edges; ++k)
        match_edge(polygon, polygon.get_segment(k), k, polygon.get_edge(k, false), story, level,
                   terrain);
    recreate_matched_objects(terrain);
}

void daylight_indicator::match_edge(const Archi_polygon& polygon, const Archi_segment& segment,
                                    std::int32_t k, const Archi_arc_edge& edge, std::int16_t story,
                                    double level, const Host_guid& terrain)
{
    Archi_object* found = nullptr;
    for (Archi_object& object : boundary_objects)
        if (side_overlaps_edge(object.get_a_side(), segment))
        {
            found = &object;
            break;
        }
    if (found == nullptr)
        return;
    current_object = found;
    if (std::find(matched_objects.begin(), matched_objects.end(), found) == matched_objects.end())
    {
        matched_objects.push_back(found);
        const std::int32_t columns = found->get_columns(distance_name);
        for (std::int32_t c = 0; c < columns; ++c)
            found->set_length(distance_name, 0.0, 0, c);
    }
    const Archi_frame::Archi_polar direction(segment.get_end() - segment.get_start());
    parameters(*found).set_angle("edge_angle", 2.0 * std::numbers::pi - direction.get_angle());
    set_flip(edge);
    place_on_mesh(polygon, k, segment, story, level, terrain);
}

bool daylight_indicator::side_overlaps_edge(const Archi_segment& side, const Archi_segment& edge)
{
    if (!side.is_parallel(edge))
        return false;
    if (point_inside_segment(side, edge.get_start(), false) ||
        point_inside_segment(side, edge.get_end(), false) ||
        point_inside_segment(edge, side.get_start(), false) ||
        point_inside_segment(edge, side.get_end(), false))
        return true;
    return side.equal_2d(edge);
}

bool daylight_indicator::point_inside_segment(const Archi_segment& segment,
                                              const Archi_point& point, bool ends_count)
{
    const Archi_point& a = segment.start();
    const Archi_point& b = segment.end();
    if (point.equal_2d(a, 6) || point.equal_2d(b, 6))
        return ends_count;
    const Archi_frame::Archi_matrix turn =
        Archi_frame::Archi_matrix::rotation(-Archi_frame::Archi_polar(segment).get_angle());
    const Archi_point offset = (point - a) * turn;
    const Archi_point along = (b - a) * turn;
    const double x = Archi_frame::round_to_places(offset.get_x(), 6);
    const double y = Archi_frame::round_to_places(offset.get_y(), 6);
    const double length = Archi_frame::round_to_places(along.get_x(), 6);
    return -0.001 < y && y < 0.001 && 0.0 <= x && x <= length;
}

void daylight_indicator::set_flip(const Archi_arc_edge& edge)
{
    if (current_object == nullptr)
        return;
    // Against the edge when the two plan directions point away from each other. Comparing
    // rounded angles would call an edge a hair below a full turn (as crossing points give)
    // reversed against an object at rotation 0, and would split nearly equal directions on
    // either side of a rounding step.
    const Archi_point along = (edge.get_end() - edge.get_start()).unit_vector_2d();
    const Archi_point side =
        (current_object->get_a_end() - current_object->get_position()).unit_vector_2d();
    const bool against = along.get_x() * side.get_x() + along.get_y() * side.get_y() < 0.0;
    current_object->set_bool("flip", against, 0, 0);
}

void daylight_indicator::place_on_mesh(const Archi_polygon& polygon, std::int32_t k,
                                       const Archi_segment& /*segment*/, std::int16_t story,
                                       double level, const Host_guid& /*terrain*/)
{
    Archi_object* object = current_object;
    if (object == nullptr)
        return;
    const std::int32_t columns = object->get_columns(distance_name);
    std::int32_t count = 1;
    for (std::int32_t c = 1; c < columns; ++c)
    {
        if (object->get_length(distance_name, 0, c) == 0.0)
            break;
        ++count;
    }
    object->resize_parameter(distance_name, 1, count + 1);
    object->resize_parameter(height_name, 1, count + 1);
    write_profile(*object, polygon, k, 0, count);

    Archi_frame::Object_record record = object->get_record();
    record.material = envelope_material;
    record.flag_122 = 0;
    record.level = level;
    object->set_record(record);
    object->set_modified();
    Archi_frame::Element_header header = object->get_header();
    header.story = story;
    object->set_header(header);
}

void daylight_indicator::write_profile(Archi_object& object, const Archi_polygon& polygon,
                                       std::int32_t k, std::int32_t row, std::int32_t& count)
{
    const Archi_point start = polygon.get_vertex(k);
    const Archi_point end = polygon.get_vertex(k + 1);
    if (count == 1)
    {
        const Archi_point u = object.get_a_side().direction();
        double sign = 1.0;
        Archi_point d;
        if (object.get_bool("flip", 0, 0))
        {
            d = start - object.get_a_end();
            sign = d.unit_vector_2d().equal_2d(u, 3) ? -1.0 : 1.0;
        }
        else
        {
            d = start - object.get_position();
            sign = d.unit_vector_2d().equal_2d(u, 3) ? 1.0 : -1.0;
        }
        object.set_length(distance_name, sign * d.length_2d(), row, 0);
        object.set_length(height_name, start.get_z(), row, 0);
    }
    const double before = object.get_length(distance_name, row, count - 1);
    object.set_length(distance_name, before + polygon.get_edge(k, false).length(), row, count);
    object.set_length(height_name, end.get_z(), row, count);
}

bool daylight_indicator::recreate_matched_objects(const Host_guid& terrain)
{
    // Once per object, with every edge's profile in it: the drawing creates the new object
    // first and deletes the old one only after that, so a refusal leaves the old one standing.
    bool all = true;
    Archi_frame::Archi_drawing* plan = project_plan();
    for (Archi_object* object : matched_objects)
    {
        if (plan == nullptr || !object->create(plan))
        {
            all = false;
            continue;
        }
        Archi_frame::host_element_guid_135(terrain, object->get_guid(), link_object_value);
    }
    return all;
}

void daylight_indicator::write_corner_values(Archi_polygon polygon)
{
    polygon.remove_collinear_vertices();
    polygon.remove_short_edges(6);
    polygon.set_orientation(1);
    if (polygon.vertex_count(0) == 0)
        return;
    for (Archi_object* a : matched_objects)
    {
        const std::int32_t a1_at = corner_near(polygon, a->get_position());
        const std::int32_t a2_at = corner_near(polygon, a->get_a_end());
        const Archi_point a1 = polygon.get_vertex(a1_at);
        const Archi_point a2 = polygon.get_vertex(a2_at);
        // The placement-point corner is the object's start unless "flip" and the mirrored flag
        // differ.
        const bool placement_starts = a->get_bool("flip", 0, 0) == a->is_mirrored();
        for (Archi_object* b : matched_objects)
        {
            const Archi_point b1 = polygon.get_vertex(corner_near(polygon, b->get_position()));
            const Archi_point b2 = polygon.get_vertex(corner_near(polygon, b->get_a_end()));
            if (a1 == b1 && a2 == b2)
                continue;
            const auto values_of = [&](std::int32_t corner)
            {
                corner_values values;
                values.angle = polygon.vertex_angle(corner, 1);
                values.height = b->get_length("bHeight", 0, 0);
                values.day_angle = parameters(*b).get_angle("dayAng", 0, 0);
                values.yard = b->get_length("yard", 0, 0);
                return values;
            };
            const auto link_neighbour = [&]
            {
                Archi_frame::host_element_guid_135(b->get_guid(), a->get_guid(),
                                                   link_neighbour_value);
                Archi_frame::watch(*b, true);
            };
            if ((b1 == a1) != (b2 == a1))
            {
                const corner_values values = values_of(a1_at);
                if (placement_starts)
                    write_start(*a, values);
                else
                    write_end(*a, values);
                link_neighbour();
            }
            if ((b1 == a2) != (b2 == a2))
            {
                const corner_values values = values_of(a2_at);
                if (placement_starts)
                    write_end(*a, values);
                else
                    write_start(*a, values);
                link_neighbour();
            }
        }
        a->set_bool("Show3D", true, 0, 0);
        a->store();
    }
}

void daylight_indicator::link_objects(std::int32_t envelope_index)
{
    Host_guid envelope;
    Archi_frame::Host_result error = read_guid(10, envelope_index, envelope);
    for (Archi_object* object : matched_objects)
    {
        if (error != 0)
            break;
        Host_guid target;
        error = read_guid(6, object->get_index(), target);
        if (error != 0)
            break;
        error =
            Archi_frame::host_solid_link_create(envelope, target, Archi_frame::solid_subtract, 0);
        if (error != 0)
            Archi_frame::host_write_report(
                error == Archi_frame::solid_link_exists ? link_exists_text : link_failed_text, 1);
    }
}

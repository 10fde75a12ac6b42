// The 3D description: loading an element's bodies and placing an opening's into its wall.

#include "framework/model3d/3d_description.h"

#include "framework/base/host_api.h"
#include "framework/base/project_services.h"
#include "framework/base/story_list.h"
#include "framework/geometry/matrix.h"
#include "framework/model3d/3d_dump.h"
#include "platform/api/element_records.h"

#include <cstring>
#include <memory>

namespace Archi_frame
{

namespace
{

namespace api = platform::api;
namespace m3 = platform::api::model3d;
using api::element::Element_record;

constexpr std::uint32_t window_type = 4;
constexpr std::uint32_t door_type = 5;
constexpr std::uint32_t wall_type = 1;

// The record fields the placement reads.
constexpr std::size_t opening_height_offset_at = 136;
// Each offset holds only for the record type in its name: 264 is read as the position in an
// opening record and as the end point in a wall record.
constexpr std::size_t opening_position_at = 264;
constexpr std::size_t opening_wall_at = 272;
constexpr std::size_t wall_base_at = 152;
constexpr std::size_t wall_begin_at = 248;
constexpr std::size_t wall_end_at = 264;

// The bytes are copied out, so the offset need not be aligned for T. T must be trivially copyable,
// and offset plus sizeof(T) must stay inside the record, because nothing here checks it.
template <class T> T field(const Element_record& record, std::size_t offset)
{
    T value{};
    std::memcpy(&value, reinterpret_cast<const std::uint8_t*>(&record) + offset, sizeof value);
    return value;
}

// Without project services or a story list, a default-constructed list answers the look-up
// instead.
double story_level(std::int16_t story)
{
    Archi_project_services* context = Archi_project_services::current();
    if (Archi_story_list* stories = context != nullptr ? context->get_stories() : nullptr)
        return stories->find_by_index(story).get_level();
    const Archi_story_list stories;
    return stories.find_by_index(story).get_level();
}

} // namespace

Archi_3d_description& Archi_3d_description::operator=(const Archi_3d_description& other)
{
    if (this != &other)
    {
        loaded = other.loaded;
        bodies = other.bodies;
    }
    return *this;
}

bool Archi_3d_description::load(std::int32_t database_index, std::uint32_t type)
{
    // Bodies of an earlier attempt that failed would otherwise stand beside the new ones.
    bodies.clear();
    m3::Info_record info;
    if (host_call<api::slot_host_call_143>(type, database_index, &info) != 0)
        return false;
    // The 64-bit counter can step past a last_body at the 32-bit maximum, so the loop still ends.
    // A first number above the last reads no bodies, and the load succeeds.
    for (std::int64_t number = info.first_body; number <= info.last_body; ++number)
    {
        m3::Component_record record;
        record.type = m3::component_body;
        record.index = static_cast<std::uint32_t>(number);
        if (host_call<api::slot_host_3d_call_184>(&record) != 0)
            return false;
        // The body is built in place, so a refused build leaves its partial body at the end of the
        // list. Growing the vector moves earlier bodies without breaking their internal pointers,
        // since their object blocks stay put.
        bodies.emplace_back();
        if (!bodies.back().build(record))
            return false;
    }
    // The result is ignored because an unplaced opening still counts as loaded.
    if (type == window_type || type == door_type)
        place_opening(database_index, type);
    loaded = true;
    return true;
}

// Every host read comes before the loop over the bodies, so a false return means none has been
// moved.
bool Archi_3d_description::place_opening(std::int32_t database_index, std::uint32_t type)
{
    auto opening = std::make_unique<Element_record>();
    opening->header.type = type;
    opening->header.index = database_index;
    if (host_call<api::slot_host_element_get>(opening.get()) != 0)
        return false;
    const auto wall_guid = field<api::Host_guid>(*opening, opening_wall_at);
    const auto position = field<double>(*opening, opening_position_at);
    const auto height_offset = field<double>(*opening, opening_height_offset_at);
    if (wall_guid.is_null())
        return false;

    auto wall = std::make_unique<Element_record>();
    wall->header.type = wall_type;
    wall->header.guid = wall_guid;
    if (host_call<api::slot_host_element_get>(wall.get()) != 0)
        return false;
    const auto begin = field<api::Coord_2d>(*wall, wall_begin_at);
    const auto end = field<api::Coord_2d>(*wall, wall_end_at);
    // For example, a story at 3.0, a wall base of 0.2 and an offset of 0.9 give 4.1.
    const double base =
        story_level(wall->header.story) + field<double>(*wall, wall_base_at) + height_offset;

    // Only the plane's rotation is used; the wall's begin point is added separately at the end.
    const Archi_plane plane(Archi_point(begin.x, begin.y, 0.0), Archi_point(end.x, end.y, 0.0), 2);
    // The opening's frame has x along the wall, y up and z across it.
    const Archi_matrix upright(1.0, 0.0, 0.0, 0.0, 0.0, -1.0, 0.0, 1.0, 0.0);
    const Archi_matrix into_wall = plane.from_local_rotation();
    for (Archi_3d_body& body : bodies)
    {
        // Order matters: (x, y, z) first becomes (x, -z, y), so (1, 2, 0.1) turns into (1, -0.1,
        // 2). The shift by position must precede the wall rotation to run along the wall, and the
        // begin point must follow it, or it would be rotated too.
        body *= upright;
        body += Archi_point(position, 0.0, 0.0);
        body *= into_wall;
        body += Archi_point(begin.x, begin.y, base);
    }
    return true;
}

Archi_3d_description& Archi_3d_description::operator+=(const Archi_point& offset)
{
    for (Archi_3d_body& body : bodies)
        body += offset;
    return *this;
}

Archi_3d_description& Archi_3d_description::operator-=(const Archi_point& offset)
{
    for (Archi_3d_body& body : bodies)
        body -= offset;
    return *this;
}

// Bodies are transformed about the origin, so swapping this with an offset generally changes the
// result.
Archi_3d_description& Archi_3d_description::operator*=(const Archi_matrix& matrix)
{
    for (Archi_3d_body& body : bodies)
        body *= matrix;
    return *this;
}

// At level 0 the bodies report at level 1 and their polygons at 2.
void Archi_3d_description::dump(std::uint32_t level) const
{
    write_report_line("3d description : ", level);
    for (const Archi_3d_body& body : bodies)
        body.dump(level + 1);
}

} // namespace Archi_frame

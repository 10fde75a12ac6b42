// Placed copies of a wall, with copies of its openings, and its elevation outline.
//
// The opening lists are those of the wall that is copied: the new wall holds no openings yet,
// so its own lists would be empty (and a host that copied openings with the wall would have
// them doubled). The source's opening bytes say which lists to ask for, the source's GUID
// names the wall asked about, and a copy of each listed door, then window, goes into the new
// wall. A failure leaves nothing half done: the new wall is removed (its openings with it).

#include "framework/elements/wall.h"

#include "framework/base/project_services.h"
#include "framework/database/plan.h"
#include "framework/elements/host_element_calls.h"
#include "framework/elements/joinery.h"
#include "framework/elements/wall_guard.h"
#include "framework/geometry/poly_collection.h"

#include "platform/api/opening_record.h"

#include <cstring>
#include <vector>

namespace Archi_frame
{

namespace api = platform::api;
namespace el = platform::api::element;

namespace
{

constexpr std::int16_t layer_of_temporary_walls = 1;

Archi_drawing* project_plan()
{
    Archi_project_services* context = Archi_project_services::current();
    return context != nullptr ? context->get_plan() : nullptr;
}

} // namespace

std::vector<Host_guid> Archi_wall::opening_guids(GSConstHandle handle)
{
    std::vector<Host_guid> guids;
    if (handle == nullptr)
        return guids;
    const GSSize size = BMGetHandleSize(handle);
    const std::size_t count = size > 0 ? static_cast<std::size_t>(size) / sizeof(Host_guid) : 0;
    guids.resize(count);
    if (count != 0)
        std::memcpy(guids.data(), *handle, count * sizeof(Host_guid));
    return guids;
}

std::unique_ptr<Archi_wall> Archi_wall::clone_wall() const
{
    return std::make_unique<Archi_wall>(*this);
}

void Archi_wall::move_plan(const Archi_point&) {}

double Archi_wall::get_end_thickness() const
{
    return record.kind == 1 ? record.end_thickness : record.thickness;
}

bool Archi_wall::copy_openings_into(Archi_wall& placed)
{
    if (!has_openings_1() && !has_openings_2())
        return true;
    std::uint32_t mask = 0;
    if (has_openings_2())
        mask |= el::memo_part_windows;
    if (has_openings_1())
        mask |= el::memo_part_doors;
    Memo_record memo;
    if (host_element_call_116(get_guid(), memo, mask) != api::err_ok)
    {
        host_dispose_memo(memo);
        placed.remove();
        return false;
    }
    const std::vector<Host_guid> doors = opening_guids(memo.door_guids);
    const std::vector<Host_guid> windows = opening_guids(memo.window_guids);
    host_dispose_memo(memo);
    // An opening that is gone, or whose copy fails, is skipped.
    for (const Host_guid& door : doors)
        copy_opening(placed.get_guid(), door, el::door_element_type);
    for (const Host_guid& window : windows)
        copy_opening(placed.get_guid(), window, el::window_element_type);
    return true;
}

std::unique_ptr<Archi_wall> Archi_wall::copy_placed(bool with_openings)
{
    std::unique_ptr<Archi_wall> copy = clone_wall();
    if (!copy->ensure_loaded())
        return nullptr;
    copy->clear_guid();
    if (!copy->create(get_drawing()))
        return nullptr;
    if (!with_openings)
    {
        copy->set_openings_1(0);
        copy->set_openings_2(0);
        return copy->clone_wall();
    }
    if (!copy_openings_into(*copy))
        return nullptr;
    return copy->clone_wall();
}

std::unique_ptr<Archi_wall> Archi_wall::copy_to(const Archi_point& point)
{
    std::unique_ptr<Archi_wall> copy = clone_wall();
    const Archi_point begin = get_begin();
    const Archi_point along = get_end() - begin;
    if (!copy->ensure_loaded())
        return nullptr;
    copy->set_end(point + along);
    copy->set_begin(point);
    copy->move_plan(Archi_point(point.x - begin.x, point.y - begin.y, 0.0));
    copy->clear_guid();
    if (!copy->create(get_drawing()))
        return nullptr;
    if (!has_openings_1() && !has_openings_2())
        return copy->clone_wall();
    if (!copy_openings_into(*copy))
        return nullptr;
    // The new wall with the opening bytes the host keeps for it now.
    if (!copy->read())
    {
        copy->remove();
        return nullptr;
    }
    return copy->clone_wall();
}

bool Archi_wall::copy_opening(const Host_guid& wall, const Host_guid& opening, std::uint32_t type)
{
    Archi_drawing* plan = project_plan();
    if (plan == nullptr)
        return false;
    std::unique_ptr<Archi_element> element = plan->element_by_guid(opening, type);
    Archi_joinery* joinery = Archi_joinery::cast(element.get());
    if (joinery == nullptr || joinery->get_type() != type)
        return false;
    return joinery->place_copy(wall) != nullptr;
}

bool Archi_wall::get_elevation_outline(Archi_polygon& outline)
{
    Temporary_wall copy(copy_placed(true));
    if (!copy)
        return false;
    copy->set_openings_1(0);
    copy->set_openings_2(0);
    copy->set_layer(layer_of_temporary_walls);
    // Placed again, it replaces the first copy, whose openings go with it.
    Archi_drawing* plan = project_plan();
    if (!copy->create(plan != nullptr ? plan : copy->get_drawing()))
        return false;
    Archi_poly_collection polygons;
    if (!copy->get_polygons(polygons) || polygons.size() == 0)
        return false;
    outline = *polygons.get_polygon(0);
    return true;
}

} // namespace Archi_frame

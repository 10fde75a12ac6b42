#include "framework/elements/section_element.h"

#include "framework/base/project_services.h"
#include "framework/database/plan.h"
#include "framework/geometry/box.h"
#include "framework/geometry/path.h"
#include "framework/geometry/plane.h"
#include "framework/geometry/poly_collection.h"
#include "framework/model3d/3d_description.h"

#include "platform/api/environment_records.h"

namespace Archi_frame
{

namespace
{

constexpr std::uint32_t vertical_axis = 2;
constexpr std::uint32_t floor_plan = 1;

Archi_drawing* project_plan()
{
    Archi_project_services* context = Archi_project_services::current();
    return context != nullptr ? context->get_plan() : nullptr;
}

// Makes the floor plan current and, when it goes, the database that was current before. It
// keeps that database itself rather than in the plan, so that a switch to the floor plan the
// caller made on the plan still goes back where the caller expects. Without the current
// database to go back to, the floor plan is not made current.
class Plan_switch
{
  public:
    explicit Plan_switch(Archi_drawing& plan) : plan(plan)
    {
        saved = plan.get_database_info(before);
        if (saved)
            plan.set_database(floor_plan, 0);
    }
    Plan_switch(const Plan_switch&) = delete;
    Plan_switch& operator=(const Plan_switch&) = delete;
    ~Plan_switch()
    {
        if (saved)
            plan.set_database(before);
    }
    bool on_plan() const { return saved; }

  private:
    Archi_drawing& plan;
    Database_info before;
    bool saved = false;
};

} // namespace

bool Archi_section_element::cut_parent(
    const std::function<bool(const Archi_3d_description&, const Archi_plane&, double)>& use)
{
    Archi_drawing* plan = project_plan();
    if (plan == nullptr)
        return false;
    const Archi_path* line = plan->get_window_cut_line();
    if (line == nullptr || line->vertex_count() < 2)
        return false;
    // The line belongs to the marker the plan keeps until its next look-up: the edge is taken
    // now.
    const Archi_arc_edge edge = line->get_edge(0);
    const Plan_switch on_plan(*plan);
    if (!on_plan.on_plan())
        return false;
    std::unique_ptr<Archi_element> parent =
        plan->element_by_guid(record.parent_guid, record.parent_type);
    if (parent == nullptr)
        return false;
    const Archi_3d_description& model = parent->get_3d_description();
    if (!model.is_loaded())
        return false;
    const Archi_plane plane(edge.get_start(), edge.get_end(), vertical_axis);
    const double slice = (edge.get_start() * plane.to_local_rotation()).get_x();
    return use(model, plane, slice);
}

bool Archi_section_element::get_centre(Archi_point& centre)
{
    return cut_parent(
        [&centre](const Archi_3d_description& model, const Archi_plane& plane, double slice)
        {
            if (model.is_cut_by(plane))
            {
                Archi_poly_collection polygons;
                if (model.cut_by_plane_nested(plane, polygons, slice))
                {
                    centre = polygons.get_bounds().get_centre();
                    return true;
                }
            }
            Archi_box box;
            if (!model.cut_bounds(plane, box, slice))
                return false;
            centre = box.get_centre();
            return true;
        });
}

bool Archi_section_element::get_cut_polygons(Archi_poly_collection& polygons)
{
    return cut_parent(
        [&polygons](const Archi_3d_description& model, const Archi_plane& plane, double slice)
        {
            Archi_poly_collection cut;
            if (!model.cut_by_plane_nested(plane, cut, slice))
                return false;
            polygons = cut;
            return true;
        });
}

std::unique_ptr<Archi_element> Archi_section_element::get_parent()
{
    Archi_drawing* plan = project_plan();
    if (plan == nullptr)
        return nullptr;
    const Plan_switch on_plan(*plan);
    if (!on_plan.on_plan())
        return nullptr;
    return plan->element_by_guid(record.parent_guid, record.parent_type);
}

} // namespace Archi_frame

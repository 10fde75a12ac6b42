// The import itself: the file's points into one new mesh on the current story and the chosen
// layer.

#include "tools/boundary/build_mesh.h"

#include "framework/app/application.h"
#include "framework/app/project_context.h"
#include "framework/base/alert.h"
#include "framework/base/story_list.h"
#include "framework/database/plan.h"
#include "framework/database/specification.h"
#include "tools/boundary/mesh_import_dlg.h"

#include <algorithm>
#include <utility>

namespace
{

const char* const alert_title = "Import XYZ File";

void show_error(const std::string& message)
{
    Archi_frame::Archi_notify::alert(Archi_frame::alert_error, alert_title, message, "OK", "", "");
}

} // namespace

double shift_points(std::vector<Archi_frame::Archi_point>& points,
                    const Archi_frame::Archi_point& offset)
{
    double zmin = points.front().z;
    for (Archi_frame::Archi_point& point : points)
    {
        zmin = std::min(zmin, point.z);
        point.x += offset.x;
        point.y += offset.y;
    }
    return zmin;
}

void fill_import_mesh(Archi_frame::Archi_mesh& mesh,
                      const std::vector<Archi_frame::Archi_point>& points, double zmin,
                      Archi_frame::Archi_polygon outline, const import_placement& placement)
{
    for (const Archi_frame::Archi_point& point : points)
        mesh.add_level_point(point);
    outline.set_z(std::min(zmin, 0.0));
    platform::api::Element_header header = mesh.get_header();
    header.story = placement.story;
    mesh.set_header(header);
    mesh.set_layer(placement.layer);
    mesh.set_modified();
    auto& record = mesh.get_record();
    record.value_144 = zmin < 0.0 ? -zmin : 0.0;
    record.level = 0.0 - placement.story_level; // never -0
    record.value_130 = 1;
    mesh.set_modified();
    mesh.set_polygon(outline);
}

bool mesh_import_dlg::build_mesh()
{
    Archi_frame::Archi_mesh mesh;
    const Archi_frame::Archi_point offset = read_offsets();
    const std::unique_ptr<xyz_file_parser> parser = make_parser();
    import_placement placement;
    {
        const Archi_frame::Archi_story_list stories;
        placement.story = stories.get_current().get_index();
        placement.story_level = stories.get_current().get_level();
    }

    busy_scope busy(*this, item_importing);
    if (!parser->parse(false, true))
        return false;
    if (parser->get_points().size() < 3)
    {
        show_error("There are insufficent points in the import file to create a valid mesh.");
        return false;
    }
    std::vector<Archi_frame::Archi_point> points = parser->get_points();
    const double zmin = shift_points(points, offset);

    busy.phase(item_calculating);
    Archi_frame::Archi_polygon outline(false, 5);
    // Points on one line or at one place give an outline without area, which no mesh takes.
    if (!perimeter(points, outline))
    {
        show_error("The points in the import file do not span an area, so no mesh can be "
                   "created.");
        return false;
    }

    placement.layer = std::int16_t(get_item_long(item_layer));
    Archi_frame::Archi_project_context* context =
        Archi_frame::Archi_application::instance().get_context();
    if (Archi_frame::Archi_specification* specification = context->get_specification())
        specification->show_layer_by_index(placement.layer);

    busy.phase(item_saving);
    fill_import_mesh(mesh, points, zmin, std::move(outline), placement);
    // The host refuses a mesh it cannot model; the user can then change the settings.
    if (!mesh.create(context->get_plan()))
    {
        show_error("The mesh could not be created from the imported points.");
        return false;
    }
    return true;
}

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

void fill_import_mesh(Archi_frame::Archi_mesh& mesh, std::vector<Archi_frame::Archi_point> points,
                      double zmin, Archi_frame::Archi_polygon outline,
                      const import_placement& placement)
{
    mesh.add_level_points(std::move(points));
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

void mesh_import_dlg::read_with_progress(Archi_frame::Archi_progress& progress,
                                         xyz_file_parser& parser)
{
    progress.set_phase_text("Reading the survey file", 100);
    parser.set_progress(
        [&progress](std::uint64_t position, std::uint64_t length)
        {
            progress.step(std::uint32_t(length == 0 ? 100 : position * 100 / length));
            return !progress.is_cancelled();
        });
}

bool mesh_import_dlg::import_points(Archi_frame::Archi_progress& progress,
                                    std::vector<Archi_frame::Archi_point>& points)
{
    const std::unique_ptr<xyz_file_parser> parser = make_parser();
    // The offset button's pass serves while the settings and the file's bytes are as it read
    // them; reading the bytes again costs little beside parsing them.
    if (offset_pass && offset_pass->settings == parser->get_settings())
    {
        std::uint64_t digest = 0;
        const bool same = parser->read_digest(digest) && digest == offset_pass->digest;
        if (same)
        {
            points = std::move(offset_pass->points);
            offset_pass.reset();
            return true;
        }
        offset_pass.reset();
    }
    read_with_progress(progress, *parser);
    if (!parser->parse(false, true))
        return false;
    points = parser->take_points();
    return true;
}

bool mesh_import_dlg::build_mesh()
{
    Archi_frame::Archi_mesh mesh;
    const Archi_frame::Archi_point offset = read_offsets();
    import_placement placement;
    {
        const Archi_frame::Archi_story_list stories;
        placement.story = stories.get_current().get_index();
        placement.story_level = stories.get_current().get_level();
    }

    busy_scope busy(*this, item_importing);
    // The host's progress window for the long stages, closed however the import ends; a
    // cancel between stages leaves nothing made.
    Archi_frame::Archi_progress progress;
    progress.set_close_on_destroy(true);
    progress.open("Import XYZ File", 4);
    std::vector<Archi_frame::Archi_point> points;
    if (!import_points(progress, points))
        return false;
    if (points.size() < 3)
    {
        show_error("There are insufficent points in the import file to create a valid mesh.");
        return false;
    }
    const double zmin = shift_points(points, offset);

    busy.phase(item_calculating);
    progress.set_phase_text("Outlining the points", 100);
    Archi_frame::Archi_polygon outline(false, 5);
    switch (perimeter(points, outline))
    {
    case perimeter_result::made:
        break;
    case perimeter_result::offset_helps:
        show_error("The coordinates in the import file are too large for a \"Convex Hull\" "
                   "perimeter. Press \"Offset data to the origin\" to bring the points near the "
                   "origin, then import them again.");
        return false;
    case perimeter_result::too_large:
        show_error("The coordinates in the import file are too large for a \"Convex Hull\" "
                   "perimeter, even offset to the origin. Check the file for a coordinate far "
                   "from the others.");
        return false;
    case perimeter_result::no_area:
        // Points on one line or at one place give an outline without area, which no mesh
        // takes.
        show_error("The points in the import file do not span an area, so no mesh can be "
                   "created.");
        return false;
    }
    progress.step(100);
    if (progress.is_cancelled())
        return false;

    placement.layer = std::int16_t(get_item_long(item_layer));
    Archi_frame::Archi_project_context* context =
        Archi_frame::Archi_application::instance().get_context();

    busy.phase(item_saving);
    progress.set_phase_text("Triangulating the level points", 100);
    fill_import_mesh(mesh, std::move(points), zmin, std::move(outline), placement);
    progress.step(100);
    if (progress.is_cancelled())
        return false;
    progress.set_phase_text("Saving the mesh", 100);
    if (Archi_frame::Archi_specification* specification = context->get_specification())
        specification->show_layer_by_index(placement.layer);
    // The host refuses a mesh it cannot model; the user can then change the settings.
    if (!mesh.create_handing_over(context->get_plan()))
    {
        show_error("The mesh could not be created from the imported points.");
        return false;
    }
    progress.step(100);
    return true;
}

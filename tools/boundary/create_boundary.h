#pragma once

// Create Boundary from Mesh (menu item 4): boundary objects traced along the outline of
// selected meshes, one per straight side. Sides that already carry a boundary object anywhere in
// the project are left alone; collinear continuations become one side. A listener without data
// of its own; its command runs inside one undoable step named by its title.

#include "framework/base/task.h"
#include "framework/database/screen_elem.h"
#include "framework/geometry/segment.h"

#include <memory>
#include <string>
#include <vector>

namespace Archi_frame
{
class Archi_object;
class Archi_select;
} // namespace Archi_frame

class create_boundary : public Archi_frame::Archi_task
{
  public:
    // Objects of the boundary part, by its whole name, case counting.
    class screen_boundary : public Archi_frame::Screen_elem
    {
      public:
        bool test(Archi_frame::Archi_element* element) override;
    };

    create_boundary();
    ~create_boundary() override;

    // "Create Boundary from Mesh": the name of its undoable step.
    std::string name() const override;
    // Only menu 32500, item 4.
    bool menu_command(Archi_frame::Archi_menu_event& event) override;

    // The A side of every boundary object lies along the edge: parallel with an end strictly
    // inside the other, or the same segment. The A side is the unscaled A factor along the
    // rotation, turned by a half turn when mirrored.
    static bool edge_has_boundary(const Archi_frame::Archi_segment& edge,
                                  const Archi_frame::Archi_select& boundaries);
    // The last edge of the list runs on into the segment (parallel, its end on the segment's
    // start): the last edge then ends where the segment does.
    static bool extend_last_edge(std::vector<Archi_frame::Archi_segment>& edges,
                                 const Archi_frame::Archi_segment& segment);

  private:
    bool run();
    bool load_boundary_part(std::unique_ptr<Archi_frame::Archi_object>& holder);
    bool collect_meshes(Archi_frame::Archi_select& meshes);
};

#pragma once

// Create Mesh from Boundary (menu item 3): a terrain mesh from a chain of selected boundary
// objects, on the layer of the first of them. An open chain is closed, when the user agrees, by
// one more boundary object from the chain's first vertex to its last. A listener without data of
// its own; its command runs inside one undoable step named by its title.

#include "framework/base/task.h"
#include "framework/database/screen_elem.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Archi_frame
{
class Archi_object;
class Archi_path;
class Archi_polygon;
class Archi_select;
} // namespace Archi_frame

class create_mesh : public Archi_frame::Archi_task
{
  public:
    // The library part whose placed objects are boundary objects.
    static const char* const boundary_part;

    // Objects of the boundary part, by its whole name, case counting.
    class screen_boundary : public Archi_frame::Screen_elem
    {
      public:
        bool test(Archi_frame::Archi_element* element) override;
    };

    create_mesh();
    ~create_mesh() override;

    // "Create Mesh": the name of its undoable step.
    std::string name() const override;
    // Only menu 32500, item 3.
    bool menu_command(Archi_frame::Archi_menu_event& event) override;

  private:
    // One run of the tool, inside its undoable step.
    void run();
    // The selected boundary objects; the selection alert when fewer than two.
    bool collect_selection(Archi_frame::Archi_select& selection);
    // The chained outline, closed by a new boundary object when the chain is open and the user
    // agrees; false after an alert, a declined question or a refused closing object.
    bool build_outline(Archi_frame::Archi_select& selection, Archi_frame::Archi_polygon& outline);
    // The open-chain question; true for "Continue".
    bool confirm_open();
    // A boundary object from the path's first vertex to its last, on the layer.
    bool add_closing_object(Archi_frame::Archi_path path, std::int16_t layer);
    bool load_boundary_part(std::unique_ptr<Archi_frame::Archi_object>& holder);
};

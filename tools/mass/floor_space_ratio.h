#pragma once

// Floor Space Ratio (menu item 10, and the placing of a site zone): works out how much floor
// area a site zone allows at the ratio the user enters, and places it as a rectangular mass of
// one slab or zone per story, centred on the site's bounding box, on as many stories as asked
// from the site's story up (inserting the missing ones above the last). The tool keeps its
// dialog for its whole life, so its entries carry over from one run to the next. The menu
// command runs inside one undoable step named by its title; the zone-placed path opens none,
// its changes belong to the host's placement.

#include "framework/base/task.h"
#include "framework/database/element.h"
#include "framework/geometry/box.h"
#include "tools/mass/floor_space_ratio_dlg.h"

#include <memory>
#include <string>
#include <vector>

namespace Archi_frame
{
class Archi_story;
class Archi_story_list;
class Archi_zone;
} // namespace Archi_frame

class floor_space_ratio : public Archi_frame::Archi_task
{
  public:
    // The zone stamp the zones of the mass are placed with.
    static const char* const zone_stamp_part;

    floor_space_ratio();
    // Destroys the dialog, then the task.
    ~floor_space_ratio() override;

    // "Floor Space Ratio": the name of its undoable step.
    std::string name() const override;
    // Only menu 32500, item 10.
    bool menu_command(Archi_frame::Archi_menu_event& event) override;
    // A zone placed (code 1, type 17) whose category plays the floor space ratio role runs the
    // tool for it; never while a run is in progress. Always false, so that every listener sees
    // the notification.
    bool notification(Archi_frame::Archi_notification_event& event) override;

    const floor_space_ratio_dlg& get_dialog() const { return dlg; }
    // True from the dialog's opening to the last element placed.
    bool is_running() const { return running; }

  private:
    // One run of the menu command: exactly one selected zone, else the selection message.
    void run();
    // Appends a copy of every selected zone; other selected elements are left out. True.
    bool collect_selected_zones(std::vector<Archi_frame::Archi_zone>& zones);
    // The zone of that GUID, when its category's code is the floor space ratio role's.
    void on_new_zone(const Archi_frame::Host_guid& guid);
    // The dialog for the site zone and, after OK, the stories and the mass.
    void process_zone(Archi_frame::Archi_zone& zone);
    // Inserts stories above the last until the stories first, first + 1, ... first + count - 1
    // exist; false, at the first refusal, with the stories inserted so far kept.
    bool ensure_stories(Archi_frame::Archi_story_list& stories, std::int16_t first);
    // One item per story of the mass, each existing story from the zone's up.
    void place_mass(Archi_frame::Archi_story_list& stories, Archi_frame::Archi_zone& zone);
    // One slab or zone of the rectangle on the story.
    void place_mass_item(const Archi_frame::Archi_story& story, std::int16_t layer,
                         const Archi_frame::Archi_box& rectangle);
    // A new zone of the zone stamp part into `zone`; false, after the alert, when the loaded
    // libraries hold no such part or it is no zone stamp.
    bool get_zone_stamp(std::unique_ptr<Archi_frame::Archi_zone>& zone);

    floor_space_ratio_dlg dlg;
    bool running = false;
};

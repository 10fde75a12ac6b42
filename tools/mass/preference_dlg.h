#pragma once

// Tool Preferences (menu item 12, dialog 32514): assigns the project's zone categories to the
// roles site, building, impermeable and floor space ratio, kept by code in the user's
// configuration file. The tool and its dialog are one object.

#include "framework/ui/dialog.h"

#include <array>
#include <cstdint>
#include <string>

namespace Archi_frame
{
class Archi_config_file;
}

class preference_dlg : public Archi_frame::Archi_dialog
{
  public:
    static constexpr std::int16_t dialog_resource = 32514;

    // On its resource, closed.
    preference_dlg();
    ~preference_dlg() override;

    // "Preference Dialog".
    std::string name() const override;
    // Only menu 32500, item 12: runs the dialog modally, with no undoable step around it.
    bool menu_command(Archi_frame::Archi_menu_event& event) override;

    // The code stored under "ZoneCategory" for the key, or the fallback.
    static std::string stored_code(const Archi_frame::Archi_config_file& config,
                                   const std::u16string& key, const std::string& fallback);
    // The code of the zone category with that attribute index; empty when there is none.
    static std::string category_code(std::int32_t index);

  protected:
    // Items 1 and 2 close the dialog with their number.
    std::int16_t item_clicked(std::int16_t item, std::int64_t data) override;
    // On OK, stores the roles the user changed and posts the notification.
    void closing(std::int16_t item) override;
    // The four pop-ups showing what the file holds now.
    void initialising(std::int64_t data) override;

  private:
    // Each pop-up's value as initialising left it: only a role whose pop-up the user moved
    // is stored, so a pop-up that could show nothing of the file's (a project without that
    // category) never overwrites it.
    std::array<std::int32_t, 4> shown{};
};

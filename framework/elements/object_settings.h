#pragma once

// Setting up a library-part object in the host's own object settings dialog before a tool
// places it itself. choose_settings makes a prototype's settings the host's default object
// settings, opens the dialog ('OBJS') on them, checks that the chosen layer can take the
// object (asking the user about a layer that is missing, outside the workspace, locked or
// hidden) and answers a new object with the chosen settings and parameters, not placed. The
// keeper saves the host's default object settings and puts them back when it goes.

#include "framework/base/host_api.h"
#include "framework/database/element.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Archi_frame
{

class Archi_object;

class Archi_object_settings
{
  public:
    // The layer question's cases.
    static constexpr std::int32_t layer_missing = 0;
    static constexpr std::int32_t layer_hidden = 1;
    static constexpr std::int32_t layer_locked = 2;
    static constexpr std::int32_t layer_outside_workspace = 4;
    // The layer flags the dialog's check reads.
    static constexpr std::uint16_t flag_hidden = 0x1;
    static constexpr std::uint16_t flag_locked = 0x2;
    static constexpr std::uint16_t flag_outside_workspace = 0x4;

    // The host's default object settings (slot 113), saved for the length of a dialog and
    // written back (slot 124, every field) when the keeper goes, when they could be read.
    class defaults_keeper
    {
      public:
        defaults_keeper();
        defaults_keeper(const defaults_keeper&) = delete;
        defaults_keeper& operator=(const defaults_keeper&) = delete;
        ~defaults_keeper();

        bool is_valid() const { return valid; }

      private:
        bool valid = false;
        Element_record record;
        Memo_record memo;
    };

    // The dialog for the holder's prototype: null without a prototype, when the user cancels
    // (the dialog or the layer question), or when the chosen part makes no object. On success
    // the holder's prototype is replaced by a copy of the answer, so that it carries the
    // settings chosen last. With keep_defaults the host's default object settings are put
    // back afterwards; without it the chosen settings stay the defaults.
    static std::unique_ptr<Archi_object> choose_settings(std::unique_ptr<Archi_object>& holder,
                                                         bool keep_defaults,
                                                         std::uint32_t variation, bool check_layer);

    // Asks about the layer of that name in the case: false with the error untouched for
    // "Choose Layer", true for the third button ("Show Layer", "Unlock Layer"), and false with
    // the error set to the cancel code for anything else.
    static bool ask_layer(Host_result& error, std::int32_t case_code, const std::string& name);
    // The question's text.
    static std::string layer_message(std::int32_t case_code, const std::string& name);
};

} // namespace Archi_frame

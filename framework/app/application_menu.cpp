// The application's members over the add-on's menu items and the host's current database and
// window.

#include "framework/app/application.h"
#include "framework/base/host_api_environment.h"
#include "platform/api/fourcc.h"

#include <cstring>

namespace Archi_frame
{

namespace api = platform::api;
namespace env = platform::api::environment;

namespace
{

// A signed 16-bit item number widens to 32 bits with its value kept, so callers with either width
// share this helper.
api::Menu_item_ref item_ref(std::uint16_t menu, std::int32_t item)
{
    api::Menu_item_ref reference;
    reference.menu_id = menu;
    reference.item = item;
    return reference;
}

// The item's flags; false when the host refuses.
bool read_flags(api::Menu_item_ref& reference, std::uint32_t& flags)
{
    // Cleared before the call because set_menu_item_bit may go on after a refused read and then
    // builds on this value.
    flags = 0;
    return host_interface_call(api::fourcc("GMIF"), &reference, &flags) == api::err_ok;
}

bool read_database(env::Database_info& info)
{
    // The whole record is reset first, so nothing from an earlier use of the same variable can
    // pass for an answer of the host.
    info = env::Database_info();
    return host_database_call(api::fourcc("GDAT"), &info) == api::err_ok;
}

} // namespace

// Answers an empty text when the host refuses, which a caller cannot tell from an item whose text
// is empty.
std::string Archi_application::get_menu_item_text(std::uint16_t menu, std::int16_t item)
{
    api::Menu_item_ref reference = item_ref(menu, item);
    char buffer[api::menu_item_text_size] = {};
    if (host_interface_call(api::fourcc("GMIT"), &reference, buffer) != api::err_ok)
        return {};
    // The length search stops at the buffer's end, so a text that fills it without a closing zero
    // is still read within bounds.
    return std::string(buffer, ::strnlen(buffer, sizeof buffer));
}

// False means disabled or unreadable: a refused read is never reported as enabled.
bool Archi_application::is_menu_item_enabled(std::uint16_t menu, std::int16_t item)
{
    api::Menu_item_ref reference = item_ref(menu, item);
    std::uint32_t flags = 0;
    return read_flags(reference, flags) && (flags & api::menu_item_disabled) == 0;
}

// As with the enabled test, a refused read answers false, here meaning not checked.
bool Archi_application::is_menu_item_checked(std::uint16_t menu, std::int16_t item)
{
    api::Menu_item_ref reference = item_ref(menu, item);
    std::uint32_t flags = 0;
    return read_flags(reference, flags) && (flags & api::menu_item_checked) != 0;
}

// Reads the flags, changes one bit and writes the word back, so the other bits survive: with flags
// 5 and bit 4, off gives 1 and on leaves 5. If the read is refused, only_after_read stops before
// the write; otherwise the write goes ahead from the cleared word, and the item's other bits are
// not carried over.
bool Archi_application::set_menu_item_bit(std::uint16_t menu, std::int32_t item, std::uint32_t bit,
                                          bool on, bool only_after_read)
{
    api::Menu_item_ref reference = item_ref(menu, item);
    std::uint32_t flags = 0;
    if (!read_flags(reference, flags) && only_after_read)
        return false;
    flags = on ? (flags | bit) : (flags & ~bit);
    return host_interface_call(api::fourcc("SMIF"), &reference, &flags) == api::err_ok;
}

// The host's bit says disabled, so the wish is inverted: on = true clears the bit.
void Archi_application::set_menu_item_enabled(std::uint16_t menu, std::int16_t item, bool on)
{
    set_menu_item_bit(menu, item, api::menu_item_disabled, !on, false);
}

void Archi_application::set_menu_item_checked(std::uint16_t menu, std::int16_t item, bool on)
{
    set_menu_item_bit(menu, item, api::menu_item_checked, on, false);
}

// Stricter than set_menu_item_enabled: nothing is written unless the flags could be read, and the
// caller learns whether the write succeeded.
bool Archi_application::enable_menu_item(std::uint16_t menu, std::int32_t item)
{
    return set_menu_item_bit(menu, item, api::menu_item_disabled, false, true);
}

bool Archi_application::disable_menu_item(std::uint16_t menu, std::int32_t item)
{
    return set_menu_item_bit(menu, item, api::menu_item_disabled, true, true);
}

void Archi_application::set_menu_item_text(std::uint16_t menu, std::int16_t item,
                                           const std::string& text)
{
    api::Menu_item_ref reference = item_ref(menu, item);
    // The host call takes a writable pointer, so it gets a copy and the caller's constant text
    // stays untouched.
    std::string copy = text;
    host_interface_call(api::fourcc("SMIT"), &reference, copy.data());
}

bool Archi_application::is_current_database(std::uint32_t type)
{
    env::Database_info info;
    return read_database(info) && info.type == type;
}

bool Archi_application::is_current_window(std::uint32_t type)
{
    env::Window_info info;
    return host_database_call(api::fourcc("GWIN"), &info) == api::err_ok && info.type == type;
}

bool Archi_application::is_floor_plan()
{
    return is_current_database(env::database_floor_plan);
}

// -1 stands for a refused call.
std::int32_t Archi_application::get_database_index()
{
    env::Database_info info;
    return read_database(info) ? info.index : -1;
}

bool Archi_application::stvs_on()
{
    // The host takes the value itself, not a pointer to it.
    return host_database_call(api::fourcc("STVS"), reinterpret_cast<void*>(std::uintptr_t(1))) ==
           api::err_ok;
}

bool Archi_application::stvs_off()
{
    // The null pointer carries the value 0, the counterpart of the 1 that stvs_on passes.
    return host_database_call(api::fourcc("STVS"), nullptr) == api::err_ok;
}

} // namespace Archi_frame

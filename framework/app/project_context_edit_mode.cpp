// The edit-mode writer: a named mode with its value goes to the parameters of the library part
// "vela_edit_mode", whose script reads them, and the view is rebuilt so that it does.

#include "framework/app/project_context.h"
#include "framework/base/host_api_environment.h"
#include "framework/base/host_api_project.h"
#include "framework/base/text_convert.h"
#include "framework/database/plan.h"
#include "platform/api/fourcc.h"

#include <algorithm>
#include <cstring>

namespace Archi_frame
{

namespace api = platform::api;
namespace env = platform::api::environment;

namespace
{

constexpr char16_t edit_mode_part_name[] = u"vela_edit_mode";
constexpr std::uint32_t object_type = 6;

// A host parameter text: at most 255 units and a 0.
struct Parameter_text
{
    explicit Parameter_text(const std::u16string& text)
    {
        // The units are zeroed before this body runs, so what is not copied stays 0. A text of 300
        // units keeps its first 255, and the last unit ends it.
        const std::size_t n = std::min(text.size(), env::parameter_text_size - 1);
        std::copy_n(text.begin(), n, units);
    }
    char16_t units[env::parameter_text_size] = {};
};

// Text parameters come with the value 0.0 and numeric ones with a null text. The record keeps only
// the pointer to the text, so the caller's buffer must live until the call returns.
Host_result change_parameter(const char* name, const char16_t* text, double value)
{
    env::Parameter_change change;
    std::strncpy(change.name, name, sizeof change.name - 1);
    change.index = 0;
    change.text = text;
    change.value = value;
    return host_goodies_call(api::fourcc("CHGP"), &change);
}

const char* type_text(std::uint32_t type)
{
    switch (type)
    {
    case Archi_edit_mode::type_integer:
        return "Integer";
    case Archi_edit_mode::type_real:
        return "Real";
    // Any type other than integer and real counts as text, here and in the switch of
    // change_edit_mode(); the two must agree, or the type sent would not match the value parameter
    // that was filled.
    default:
        return "String";
    }
}

// The four changes; the answer of the last one.
Host_result change_edit_mode(const Archi_edit_mode& mode)
{
    const Parameter_text name(mode.name);
    change_parameter("EditModeName", name.units, 0.0);
    const Parameter_text type(to_wstring(std::string(type_text(mode.type))));
    change_parameter("EditModeType", type.units, 0.0);
    switch (mode.type)
    {
    case Archi_edit_mode::type_integer:
        // The change record carries numbers as double, which holds each 32-bit integer exactly.
        change_parameter("EditModeIntVal", nullptr, double(mode.get_integer()));
        break;
    case Archi_edit_mode::type_real:
        change_parameter("EditModeRealVal", nullptr, mode.get_real());
        break;
    default:
    {
        const Parameter_text text(to_wstring(mode.get_text()));
        change_parameter("EditModeStrVal", text.units, 0.0);
        break;
    }
    }
    // Sent last, when name, type and value have been sent. Its answer alone decides whether the
    // caller reads the parameter list again.
    return change_parameter("EditModeSet", nullptr, 1.0);
}

} // namespace

Archi_edit_mode Archi_edit_mode::integer(std::u16string name, std::int32_t value)
{
    Archi_edit_mode mode;
    mode.name = std::move(name);
    mode.type = type_integer;
    // Copied as bytes because the field is a plain byte array with no alignment for the number;
    // the bytes behind it stay 0.
    std::memcpy(mode.value, &value, sizeof value);
    return mode;
}

Archi_edit_mode Archi_edit_mode::real(std::u16string name, double value)
{
    Archi_edit_mode mode;
    mode.name = std::move(name);
    mode.type = type_real;
    std::memcpy(mode.value, &value, sizeof value);
    return mode;
}

Archi_edit_mode Archi_edit_mode::text(std::u16string name, const std::string& value)
{
    Archi_edit_mode mode;
    mode.name = std::move(name);
    mode.type = type_text;
    // The host's field holds text_limit bytes and a terminator: a longer text is cut, never
    // written past the field.
    std::memcpy(mode.value, value.data(), std::min(value.size(), text_limit));
    return mode;
}

// The type is not checked: on a little-endian machine a mode holding the text "A" reads as 65
// here. Callers look at the type first, as change_edit_mode() does.
std::int32_t Archi_edit_mode::get_integer() const
{
    std::int32_t v = 0;
    std::memcpy(&v, value, sizeof v);
    return v;
}

double Archi_edit_mode::get_real() const
{
    double v = 0.0;
    std::memcpy(&v, value, sizeof v);
    return v;
}

std::string Archi_edit_mode::get_text() const
{
    const auto* begin = reinterpret_cast<const char*>(value);
    // The search for the terminator stops at text_limit, so it stays inside the field. A text with
    // a 0 byte in the middle comes back only up to that byte.
    return std::string(begin, ::strnlen(begin, text_limit));
}

Host_result Archi_project_context::set_edit_mode(const std::string& name, const std::string& text)
{
    return write_edit_mode(Archi_edit_mode::text(to_wstring(name), text));
}

Host_result Archi_project_context::set_edit_mode(const std::string& name, double value)
{
    return write_edit_mode(Archi_edit_mode::real(to_wstring(name), value));
}

// The type of the argument picks the overload and with it the type sent to the host: 1 goes out as
// "Integer", 1.0 as "Real".
Host_result Archi_project_context::set_edit_mode(const std::string& name, std::int32_t value)
{
    return write_edit_mode(Archi_edit_mode::integer(to_wstring(name), value));
}

// Finds the part, opens its parameters, changes them, closes them and rebuilds the view. Once the
// part is found, a failed parameter step does not stop the rebuild and does not show in the
// result.
Host_result Archi_project_context::write_edit_mode(Archi_edit_mode mode)
{
    api::project::Libpart_record part;
    // The end of the array includes the literal's closing 0, so the copied name is terminated.
    std::copy(std::begin(edit_mode_part_name), std::end(edit_mode_part_name), part.name);
    const Host_result found = host_libpart_search(&part, 0);
    if (found != api::err_ok)
        return found;
    // A successful search can still leave no usable index. This is tested before the cast below,
    // which would turn -1 into 4294967295.
    if (part.index <= 0)
        return api::err_edit_mode_part;

    env::Parameter_owner owner;
    owner.part_index = std::uint32_t(part.index);
    owner.type = object_type;
    env::Parameter_list list;
    if (host_goodies_call(api::fourcc("OPAR"), &owner) == api::err_ok)
    {
        if (host_goodies_call(api::fourcc("GPAR"), &list) == api::err_ok &&
            change_edit_mode(mode) == api::err_ok)
        {
            // The list is read again after the changes; the first one goes first, so that
            // the second read does not leave it behind.
            host_dispose_param_handle(&list.parameters);
            // A fresh record keeps the released handle from reaching the final dispose if the
            // second read fails.
            list = env::Parameter_list();
            host_goodies_call(api::fourcc("GPAR"), &list);
        }
        // Pairs with the successful "OPAR" above, so it also runs when the reading or the changes
        // failed.
        host_goodies_call(api::fourcc("CPAR"));
    }
    host_dispose_param_handle(&list.parameters);

    env::Window_info window;
    const Host_result result = host_database_call(api::fourcc("GWIN"), &window);
    Archi_plan* view = get_plan(0, false);
    // The window type counts only when the query succeeded; after a failed query the plain rebuild
    // is used.
    if (result == api::err_ok &&
        (window.type == env::window_section || window.type == env::window_elevation))
        view->rebuild_database();
    else
        view->rebuild();
    return result;
}

} // namespace Archi_frame

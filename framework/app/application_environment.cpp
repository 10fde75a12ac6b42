// The application's members over the host's environment: the project and its members, the
// suspend-groups switch, printing and the plan's view option.

#include "framework/app/application.h"
#include "framework/base/host_api_environment.h"
#include "framework/base/text_convert.h"
#include "framework/files/file.h"
#include "platform/api/fourcc.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace Archi_frame
{

namespace api = platform::api;
namespace env = platform::api::environment;

namespace
{

constexpr std::uint32_t suspend_groups_command = api::fourcc("SUSP");

std::string member_text(const char16_t (&field)[env::member_name_size])
{
    // The search is bounded by the field, so a name that fills it with no terminator is taken
    // whole; otherwise the text stops before the first zero.
    const char16_t* end = std::find(std::begin(field), std::end(field), u'\0');
    return to_string(std::u16string(std::begin(field), end));
}

// Calls `visit` with every member record the host lists (as many as the handle holds);
// false when the host refuses.
bool visit_members(const std::function<void(const env::Member_record&)>& visit)
{
    env::Sharing_info info;
    if (host_environment_call(api::fourcc("SHAR"), &info) != api::err_ok)
    {
        // Released on refusal too, so a handle filled in before the call failed does not leak.
        BMKillHandle(&info.members);
        return false;
    }
    if (info.members != nullptr && info.count > 0)
    {
        // The count is limited to the whole records that fit in the handle: a reported count of 5
        // with room for 3 visits 3, and nothing past the block is read.
        const std::size_t room = BMGetHandleSize(info.members) / sizeof(env::Member_record);
        const std::size_t count = std::min(std::size_t(info.count), room);
        for (std::size_t i = 0; i < count; ++i)
        {
            env::Member_record member;
            // Copied out bytewise, so the block needs no particular alignment. The handle is
            // dereferenced anew in each round, which keeps the read right even if the block moves
            // while a visitor runs.
            std::memcpy(&member, *info.members + i * sizeof member, sizeof member);
            visit(member);
        }
    }
    BMKillHandle(&info.members);
    return true;
}

// The name field chosen by `full` of the member with that id (0: the current user).
std::string member_name(Archi_application& application, std::int16_t id, bool full)
{
    // Zero is replaced by the current user's id. If that is zero as well, the host could not tell,
    // and the empty name is returned without listing the members.
    if (id == 0)
        id = application.get_user_id();
    if (id == 0)
        return {};
    std::string name;
    bool found = false;
    visit_members(
        [&](const env::Member_record& member)
        {
            // A visitor cannot stop the listing, so the flag turns the remaining visits into
            // no-ops and the first record with the id wins.
            if (found || member.id != id)
                return;
            found = true;
            name = member_text(full ? member.full_name : member.login_name);
        });
    // Stays empty both when the host refuses the listing and when no member has the id; callers
    // cannot tell the two apart.
    return name;
}

// The project's file as the host reports it (the shared project's for a teamwork project);
// false when the host refuses. `untitled` says there is no file.
bool project_file(Archi_file& file, bool& untitled)
{
    env::Project_info info;
    if (host_environment_call(api::fourcc("PROJ"), &info) != api::err_ok)
        return false;
    untitled = info.untitled != 0;
    // For an untitled project the caller's file is left as it was, so callers must look at the
    // flag before using the file.
    if (!untitled)
        file = Archi_file(info.teamwork != 0 ? info.shared_location : info.project_location);
    return true;
}

} // namespace

std::int16_t Archi_application::get_user_id()
{
    // Asked from the host on each call and not cached, so the answer follows a change of project
    // or user.
    env::Project_info info;
    if (host_environment_call(api::fourcc("PROJ"), &info) != api::err_ok)
        return 0;
    return info.user_id;
}

std::string Archi_application::get_user_full_name(std::int16_t id)
{
    return member_name(*this, id, true);
}

std::string Archi_application::get_user_login_name(std::int16_t id)
{
    return member_name(*this, id, false);
}

std::int16_t Archi_application::count_online_users()
{
    std::int16_t online = 0;
    visit_members(
        [&](const env::Member_record& member)
        {
            if (member.online != 0)
                ++online;
        });
    // Zero can also mean that the host refused the listing, since then no member is visited.
    return online;
}

std::string Archi_application::get_project_path()
{
    Archi_file file;
    bool untitled = false;
    // A refusal gives an empty text, which keeps it distinct from the fixed text of an untitled
    // project.
    if (!project_file(file, untitled))
        return {};
    return untitled ? std::string("C:\\Untitled") : file.get_path();
}

std::string Archi_application::get_project_name()
{
    Archi_file file;
    bool untitled = false;
    if (!project_file(file, untitled))
        return {};
    return untitled ? std::string("Untitled") : file.get_name();
}

bool Archi_application::is_suspend_groups()
{
    return host_suspend_groups_on();
}

bool Archi_application::set_suspend_groups(bool wanted)
{
    // The state is read first because sending the command when the switch is already as wanted
    // would flip it the wrong way.
    if (is_suspend_groups() == wanted)
        return true;
    // The host's command toggles the switch.
    return host_element_call_130(nullptr, 0, suspend_groups_command) == api::err_ok;
}

bool Archi_application::print(std::uint16_t value, bool flag_2, bool flag_3)
{
    env::Print_record record;
    record.value_0 = value;
    record.value_2 = flag_2 ? 1 : 0;
    record.value_3 = flag_3 ? 1 : 0;
    record.value_4 = 1;
    return host_automate_call(api::fourcc("PRNT"), &record) == api::err_ok;
}

bool Archi_application::set_view_option(std::int8_t value)
{
    // Checked while the value is still signed and before any host call, so a refused value such as
    // 0 or -1 changes nothing.
    if (value != 1 && value != 2)
        return false;
    env::View_options options;
    std::uint32_t attribute_index = 0;
    // The current options are fetched first and the same record and attribute index are handed
    // back, so the change touches the option field alone.
    if (host_environment_call(api::fourcc("GDOP"), &options, &attribute_index) != api::err_ok)
        return false;
    options.option = std::uint8_t(value);
    return host_environment_call(api::fourcc("CDOP"), &options, &attribute_index) == api::err_ok;
}

bool Archi_application::get_view_option(std::uint8_t* value)
{
    env::View_options options;
    std::uint32_t attribute_index = 0;
    if (host_environment_call(api::fourcc("GDOP"), &options, &attribute_index) != api::err_ok)
        return false;
    // Null is allowed and turns the call into a test of whether the options can be read. On
    // failure the caller's value is not written.
    if (value != nullptr)
        *value = options.option;
    return true;
}

} // namespace Archi_frame

// The host's answers about the project's users and the user's picks as the add-on reads them:
// the members of a shared project ('SHAR', with the current user's id from 'PROJ') and a
// polygon the user picks ('IPOI', then 'IPOL'), each claiming a count its handle may not hold.
// Input: a selector byte (0 members, 1 a polygon), an answer byte (odd: the host refuses),
// the claimed count (i32), then for members the current user's id (i16); the rest are the
// handle's bytes (members of 1072 bytes, points of 16 with the first unused).
// Nothing is read past a handle: the users online are those the handle holds up to the count,
// the current user's names are those of the first member with the id, or none; a refused pick
// throws the user's abort and a picked polygon has no more vertices than the handle holds; no
// handle outlives the input.

#include "framework/app/application.h"
#include "framework/app/input.h"
#include "framework/geometry/err.h"
#include "fuzz/support/fuzz_support.h"
#include "host/host.h"
#include "platform/api/environment_records.h"
#include "platform/api/fourcc.h"
#include "platform/api/result_codes.h"
#include "platform/api/slots.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace
{

namespace api = platform::api;
namespace env = platform::api::environment;

struct Answers
{
    bool refuse = false;
    std::int32_t count = 0;
    std::int16_t user = 0;
    std::string bytes;
};
Answers answers;

std::size_t held(std::size_t size)
{
    return std::min<std::size_t>(answers.count < 0 ? 0 : std::size_t(answers.count),
                                 answers.bytes.size() / size);
}

api::Host_result answer_code()
{
    return answers.refuse ? api::err_bad_argument : api::err_ok;
}

void check_members(host::Host& host)
{
    host.register_code(api::slot_host_environment_call, api::fourcc("SHAR"),
                       [](void* p1, void*, void*) -> api::Host_result
                       {
                           auto& info = *static_cast<env::Sharing_info*>(p1);
                           info.count = answers.count;
                           info.members = fuzz::handle_of(answers.bytes);
                           return answer_code();
                       });
    host.register_code(api::slot_host_environment_call, api::fourcc("PROJ"),
                       [](void* p1, void*, void*) -> api::Host_result
                       {
                           auto& info = *static_cast<env::Project_info*>(p1);
                           info = env::Project_info();
                           info.untitled = 1;
                           info.user_id = answers.user;
                           return api::err_ok;
                       });
    std::int16_t online = 0;
    bool found = false;
    for (std::size_t i = 0; i < held(sizeof(env::Member_record)); ++i)
    {
        env::Member_record member;
        std::memcpy(&member, answers.bytes.data() + i * sizeof member, sizeof member);
        online = std::int16_t(online + (member.online != 0 ? 1 : 0));
        found = found || (answers.user != 0 && member.id == answers.user);
    }
    Archi_frame::Archi_application& application = Archi_frame::Archi_application::instance();
    FUZZ_CHECK(application.count_online_users() == (answers.refuse ? 0 : online));
    const std::string full = application.get_user_full_name(0);
    const std::string login = application.get_user_login_name(0);
    if (answers.refuse || !found)
        FUZZ_CHECK(full.empty() && login.empty());
    // A name field holds 256 UTF-16 units, at most three bytes each in UTF-8.
    FUZZ_CHECK(full.size() <= 3 * env::member_name_size && login.size() <= 3 * env::member_name_size);
}

void check_polygon(host::Host& host)
{
    host.register_code(api::slot_host_interface_call, api::fourcc("IPOI"),
                       [](void* p1, void*, void*) -> api::Host_result
                       {
                           auto& point = *static_cast<env::Point_input*>(p1);
                           point.x = 1.0;
                           point.y = 2.0;
                           return api::err_ok;
                       });
    host.register_code(api::slot_host_interface_call, api::fourcc("IPOL"),
                       [](void* p1, void*, void*) -> api::Host_result
                       {
                           auto& polygon = *static_cast<env::Polygon_input*>(p1);
                           polygon.count = answers.count;
                           polygon.coords = fuzz::handle_of(answers.bytes);
                           return answer_code();
                       });
    try
    {
        const Archi_frame::Archi_polygon picked = Archi_frame::input_polygon("first", "next");
        FUZZ_CHECK(!answers.refuse);
        const std::size_t entries = held(sizeof(env::Plan_coord));
        FUZZ_CHECK(std::size_t(picked.vertex_count(0)) + 1 <= std::max<std::size_t>(entries, 1));
    }
    catch (const User_abort_err&)
    {
        FUZZ_CHECK(answers.refuse);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzz::Host_environment environment;
    environment.fresh_host();
    fuzz::No_leak no_leak;
    fuzz::Byte_reader bytes(data, size);
    answers = Answers();
    const std::uint8_t selector = bytes.take<std::uint8_t>() % 2;
    answers.refuse = (bytes.take<std::uint8_t>() & 1) != 0;
    answers.count = bytes.take<std::int32_t>();
    if (selector == 0)
        answers.user = bytes.take<std::int16_t>();
    answers.bytes = std::string(bytes.rest());
    if (selector == 0)
        check_members(environment.host());
    else
        check_polygon(environment.host());
    Archi_frame::Archi_application::instance().drop_context();
    return 0;
}

// The teamwork side of a shared project: which access rights the user holds, and reserving or
// releasing the component that a right protects. Rights are named by the framework's codes
// 1001 to 1062; each stands for one of the host's components, known by GUID.

#include "framework/app/application.h"
#include "framework/base/host_api_environment.h"
#include "platform/api/fourcc.h"

namespace Archi_frame
{

namespace api = platform::api;
namespace env = platform::api::environment;

namespace
{

// One row of the table: an inclusive range of right codes and the component they share. A single
// code has first equal to last.
struct Right_component
{
    std::uint32_t first;
    std::uint32_t last;
    const char* guid;
};

// The ranges do not overlap, so at most one row fits a code. Gaps are allowed: 1023 to 1028, 1031
// to 1036 and 1038 to 1059 have no row. A new row also needs its codes in test_of, or its right is
// granted without asking the host.
constexpr Right_component right_components[] = {
    {1001, 1002, "702A8569-EA8F-4de8-900C-696980FB13D6"},
    {1003, 1004, "4C036A66-C2FF-4c3b-9FF4-F45A810B5F84"},
    {1005, 1006, "A36401CC-77B1-4410-BCEB-A7684706A17F"},
    {1007, 1008, "08B4B9BB-3DD6-4ea1-A084-80D80B8B7742"},
    {1009, 1010, "4779D92D-ACFB-429d-91E5-1D585B9D2CE5"},
    {1011, 1012, "5D8068E2-7430-4871-9D67-E06001F256A1"},
    {1013, 1014, "156BCF98-CFA6-4be0-BC2C-8252D640A9FB"},
    {1015, 1016, "B83F2FD1-0AD4-4c41-A8EB-6D7558B0A120"},
    {1017, 1018, "CDC7AC39-A204-4bf9-ACEF-39343CC9E064"},
    {1019, 1020, "5B6A4F99-C72D-4811-90A5-6D696E1AB51F"},
    {1021, 1022, "F97013BD-662E-42a1-A749-9C73CD2D0790"},
    {1029, 1029, "34569E4B-9250-4460-BA7D-1D32A83DB9FB"},
    {1030, 1030, "D13F8A89-2AEC-4c32-B04E-85A5393F9C47"},
    {1037, 1037, "3E3C2443-ABC6-41f2-8304-EF39DBD17B2C"},
    {1060, 1061, "258B2630-3098-48ea-8923-F712214FBDAE"},
    {1062, 1062, "A806E46D-9A0A-4fd0-AFB4-B6401CECE9DA"},
};

// Which of the host's two component tests decides a right: first is host_teamwork_283, second is
// host_teamwork_284, and either is satisfied by one of them.
enum class Right_test
{
    none, // granted without asking
    first,
    second,
    either
};

// Up to 1022 the codes come in pairs, odd for the first test and even for the second: 1005 gives
// first, 1006 gives second. The pair 1060 and 1061 starts on an even number, so parity would swap
// it and both codes are named explicitly.
Right_test test_of(std::uint32_t code)
{
    if ((code >= 1001 && code <= 1022) || code == 1060 || code == 1061)
    {
        const bool first = code == 1060 || (code != 1061 && code % 2 == 1);
        return first ? Right_test::first : Right_test::second;
    }
    if (code == 1029 || code == 1030 || code == 1037 || code == 1062)
        return Right_test::either;
    // Codes outside the lists above, such as 1025, end here.
    return Right_test::none;
}

} // namespace

bool Archi_application::is_teamwork_project()
{
    env::Project_info info;
    return host_environment_call(api::fourcc("PROJ"), &info) == api::err_ok && info.teamwork != 0;
}

bool Archi_application::is_teamwork_connected()
{
    return host_teamwork_281();
}

bool Archi_application::is_teamwork_online()
{
    return host_teamwork_282();
}

// A project that is not shared is neither online nor offline in this sense, so it answers false.
bool Archi_application::is_teamwork_offline()
{
    return is_teamwork_project() && !is_teamwork_online();
}

// Code 1006 falls in the row 1005 to 1006 and gets that row's GUID. A code without a row gets the
// GUID as default-constructed.
GS::Guid Archi_application::get_right_guid(std::uint32_t code)
{
    GS::Guid guid;
    for (const Right_component& component : right_components)
    {
        if (code >= component.first && code <= component.last)
        {
            guid.ConvertFromString(component.guid);
            break;
        }
    }
    return guid;
}

// For either, the second host test is asked only when the first says no.
bool Archi_application::right_test(std::uint32_t code, const GS::Guid& component)
{
    switch (test_of(code))
    {
    case Right_test::first:
        return host_teamwork_283(component);
    case Right_test::second:
        return host_teamwork_284(component);
    case Right_test::either:
        return host_teamwork_283(component) || host_teamwork_284(component);
    case Right_test::none:
        break;
    }
    return true;
}

// The order matters: outside teamwork every right is held, and in a shared project without a
// connection none is, not even a code that right_test would grant unasked.
bool Archi_application::has_right(std::uint32_t code)
{
    if (!is_teamwork_project())
        return true;
    if (!is_teamwork_connected())
        return false;
    return right_test(code, get_right_guid(code));
}

std::int32_t Archi_application::get_right_status(std::uint32_t code, Conflicts* conflicts)
{
    return get_component_status(get_right_guid(code), conflicts);
}

std::int32_t Archi_application::get_component_status(const GS::Guid& component,
                                                     Conflicts* conflicts)
{
    return host_teamwork_285(component, conflicts);
}

// Reserves only a component that is free, then reads the status again, so true means the host now
// reports it as the user's own. One already held succeeds without a new reservation; one in any
// other state is left alone and gives false.
bool Archi_application::reserve_right(std::uint32_t code)
{
    if (!has_right(code))
        return false;
    const GS::Guid component = get_right_guid(code);
    Conflicts conflicts;
    if (get_component_status(component, &conflicts) == env::component_free &&
        host_teamwork_287(component, &conflicts) != api::err_ok)
        return false;
    return get_component_status(component, &conflicts) == env::component_mine;
}

// The mirror of reserve_right: only a component the user holds is released, and the second status
// read must find it free. One that was free from the start therefore also gives true.
bool Archi_application::release_right(std::uint32_t code)
{
    if (!has_right(code))
        return false;
    const GS::Guid component = get_right_guid(code);
    Conflicts conflicts;
    if (get_component_status(component, &conflicts) == env::component_mine &&
        host_teamwork_288(component) != api::err_ok)
        return false;
    return get_component_status(component, &conflicts) == env::component_free;
}

} // namespace Archi_frame

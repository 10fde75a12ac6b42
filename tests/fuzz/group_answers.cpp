// The host's answers about groups and library folders as the add-on reads them: the groups
// of an element (slot 156), a group's user data (slot 155) and the library folder list
// ('GLIB'), each claiming counts and sizes its handle may not hold.
// Input: a selector byte (0 groups, 1 user data, 2 folders), then for groups a u32 count and
// the handle's bytes; for user data a u16 version and the data's bytes; for folders an i32
// count, a byte of how many locations the handle really holds (0-3), a byte of spare room
// (in bytes) after them and a byte for the single-location flag. Nothing is read past a
// handle, the answers' handles are all freed, and what is listed is what the handles hold.

#include "framework/app/application.h"
#include "framework/app/project_context.h"
#include "framework/base/host_api.h"
#include "framework/database/drawing.h"
#include "framework/database/element_group.h"
#include "framework/database/plan.h"
#include "framework/libpart/library_browser.h"
#include "fuzz/support/fuzz_support.h"
#include "host/host.h"
#include "platform/api/environment_records.h"
#include "platform/api/fourcc.h"
#include "platform/api/group_records.h"
#include "platform/api/slot_functions.h"
#include "platform/io/location.h"

#include <new>
#include <string>

namespace
{

namespace api = platform::api;
namespace env = platform::api::environment;
namespace grp = platform::api::group;

std::string answer_bytes;
std::uint32_t answer_count = 0;
std::uint16_t answer_version = 0;

api::Host_result groups_156(const api::Host_guid*, grp::Guid_list* groups)
{
    groups->count = answer_count;
    groups->guids = fuzz::handle_of(answer_bytes);
    return 0;
}

api::Host_result user_data_155(const api::Host_guid*, const grp::Guid_list*, grp::User_data* record)
{
    record->version = answer_version;
    record->platform_sign = grp::user_data_sign;
    record->data = fuzz::handle_of(answer_bytes);
    return 0;
}

void hand_over(host::Host& host)
{
    Archi_frame::reset_function_table_for_tests();
    Archi_frame::set_imported_function_table(&host.table());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzz::Host_environment environment(true);
    environment.fresh_host();
    fuzz::No_leak no_leak;
    fuzz::Byte_reader bytes(data, size);
    host::Host& host = environment.host();
    const std::uint8_t selector = bytes.take<std::uint8_t>() % 3;
    if (selector == 0)
    {
        answer_count = bytes.take<std::uint32_t>();
        answer_bytes = std::string(bytes.rest());
        host.set_slot_typed<api::slot_host_call_156>(&groups_156);
        hand_over(host);
        std::vector<std::unique_ptr<Archi_frame::Archi_element_group>> groups;
        Archi_frame::Archi_drawing* plan =
            Archi_frame::Archi_application::instance().get_context()->get_plan();
        const std::int32_t found = plan->get_groups(groups, nullptr);
        const std::size_t held = answer_bytes.size() / sizeof(api::Host_guid);
        FUZZ_CHECK(std::size_t(found) == std::min<std::size_t>(answer_count, held));
    }
    else if (selector == 1)
    {
        answer_version = bytes.take<std::uint16_t>();
        answer_bytes = std::string(bytes.rest());
        host.set_slot_typed<api::slot_host_group_155>(&user_data_155);
        hand_over(host);
        Archi_frame::Archi_element_group group(api::Host_guid{1, 1});
        Archi_frame::Archi_user_data* read = group.get_user_data();
        FUZZ_CHECK(read != nullptr);
        FUZZ_CHECK(read->get_version() == answer_version);
        const GSHandle copy = read->get_handle();
        FUZZ_CHECK((copy == nullptr) == answer_bytes.empty());
        if (copy != nullptr)
            FUZZ_CHECK(std::string(*copy, std::size_t(BMGetHandleSize(copy))) == answer_bytes);
    }
    else
    {
        const std::int32_t count = bytes.take<std::int32_t>();
        const std::uint32_t real = bytes.take<std::uint8_t>() % 4;
        const std::uint32_t spare = bytes.take<std::uint8_t>();
        const std::uint8_t single = bytes.take<std::uint8_t>() % 2;
        environment.write_posix("Lib/0/A.gsm", "part");
        environment.write_posix("Lib/1/B.gsm", "part");
        environment.write_posix("Lib/2/C.gsm", "part");
        static const IO::Location lone("C:\\Lib\\1");
        host.register_code(api::slot_host_environment_call, api::fourcc("GLIB"),
                           [=](void* p1, void*, void*) -> api::Host_result
                           {
                               auto& list = *static_cast<env::Library_list*>(p1);
                               list.count = count;
                               list.single = single;
                               list.location = single ? &lone : nullptr;
                               // Only as many locations as the count claims are made, so
                               // that the browser's destroying them matches.
                               const std::uint32_t made =
                                   count < 0 ? 0 : std::min<std::uint32_t>(real, count);
                               list.locations = BMAllocateHandle(
                                   GSSize(made * env::location_object_size + spare % 120), 2, 0);
                               for (std::uint32_t i = 0; i < made; ++i)
                                   new (*list.locations + i * env::location_object_size)
                                       IO::Location("C:\\Lib\\" + std::to_string(i));
                               return 0;
                           });
        Archi_frame::Archi_library_browser browser;
        browser.scan(4);
        const std::size_t made = count < 0 ? 0 : std::min<std::uint32_t>(real, count);
        FUZZ_CHECK(browser.get_list().size() == (single ? 1u : made));
    }
    Archi_frame::Archi_application::instance().drop_context();
    return 0;
}

// The host's lists of databases and of the markers of the shown window as the add-on reads
// them: a database list ('GD3D', 'GDDI', 'GEDI', 'GIED', 'GSDI', 'GLDI', 'GMDI', 'GWDI'), a
// pointer block of 64-bit ids of any size, and the cut line of a section or elevation window,
// looked up among the markers slot 117 lists with a count its handle may not hold.
// Input: a selector byte (0 a database list, 1 the window's cut line), an answer byte (odd: the
// host refuses), then for a list the code's number (a byte) and the block's bytes; for the cut
// line the window's type (a byte: even a section, odd an elevation), the claimed count (u32)
// and the handle's bytes. A list appends what the block holds, whole ids only, and nothing when
// refused; no marker of the list exists, so no cut line is found; no handle or block outlives
// the input.

#include "framework/app/application.h"
#include "framework/app/project_context.h"
#include "framework/base/host_api.h"
#include "framework/database/drawing.h"
#include "framework/database/plan.h"
#include "fuzz/support/fuzz_support.h"
#include "host/environment_store.h"
#include "host/host.h"
#include "platform/api/element_records.h"
#include "platform/api/fourcc.h"
#include "platform/api/result_codes.h"
#include "platform/api/slot_functions.h"
#include "platform/api/slots.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{

namespace api = platform::api;
namespace el = platform::api::element;

struct Answers
{
    bool refuse = false;
    std::uint32_t count = 0;
    std::string bytes;
};
Answers answers;

api::Host_result markers_117(std::uint32_t, el::Guid_list* list)
{
    list->count = answers.count;
    list->guids = fuzz::handle_of(answers.bytes);
    return answers.refuse ? api::err_bad_argument : api::err_ok;
}

using List = bool (Archi_frame::Archi_drawing::*)(std::vector<std::uint64_t>&);

struct Kind
{
    const char* code;
    List read;
};

const Kind kinds[] = {
    {"GD3D", &Archi_frame::Archi_drawing::get_3d_databases},
    {"GDDI", &Archi_frame::Archi_drawing::get_detail_databases},
    {"GEDI", &Archi_frame::Archi_drawing::get_elevation_databases},
    {"GIED", &Archi_frame::Archi_drawing::get_interior_elevation_databases},
    {"GSDI", &Archi_frame::Archi_drawing::get_section_databases},
    {"GLDI", &Archi_frame::Archi_drawing::get_layout_databases},
    {"GMDI", &Archi_frame::Archi_drawing::get_master_databases},
    {"GWDI", &Archi_frame::Archi_drawing::get_worksheet_databases},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzz::Host_environment environment;
    environment.fresh_host();
    fuzz::No_leak no_leak;
    fuzz::Byte_reader bytes(data, size);
    host::Host& host = environment.host();
    answers = Answers();
    const std::uint8_t selector = bytes.take<std::uint8_t>() % 2;
    answers.refuse = (bytes.take<std::uint8_t>() & 1) != 0;
    if (selector == 0)
    {
        const Kind& kind = kinds[bytes.take<std::uint8_t>() % std::size(kinds)];
        answers.bytes = std::string(bytes.rest());
        char code[5] = {kind.code[0], kind.code[1], kind.code[2], kind.code[3], 0};
        host.register_code(api::slot_host_database_call, api::fourcc(code),
                           [](void* p1, void*, void*) -> api::Host_result
                           {
                               GSPtr block = BMAllocatePtr(GSSize(answers.bytes.size()), 2, 0);
                               if (!answers.bytes.empty())
                                   std::memcpy(block, answers.bytes.data(), answers.bytes.size());
                               std::memcpy(p1, &block, sizeof block);
                               return answers.refuse ? api::err_bad_argument : api::err_ok;
                           });
        environment.hand_over();
        Archi_frame::Archi_drawing* plan =
            Archi_frame::Archi_application::instance().get_context()->get_plan();
        std::vector<std::uint64_t> ids = {42};
        const bool read = (plan->*kind.read)(ids);
        FUZZ_CHECK(read == !answers.refuse);
        const std::size_t whole = answers.refuse ? 0 : answers.bytes.size() / 8;
        FUZZ_CHECK(ids.size() == 1 + whole && ids[0] == 42);
        for (std::size_t i = 0; i < whole; ++i)
            FUZZ_CHECK(std::memcmp(&ids[1 + i], answers.bytes.data() + 8 * i, 8) == 0);
    }
    else
    {
        const bool section = (bytes.take<std::uint8_t>() & 1) == 0;
        answers.count = bytes.take<std::uint32_t>();
        answers.bytes = std::string(bytes.rest());
        host::environment_store(host).window.type = section ? 2 : 10;
        host.set_slot_typed<api::slot_host_element_call_117>(&markers_117);
        environment.hand_over();
        Archi_frame::Archi_drawing* plan =
            Archi_frame::Archi_application::instance().get_context()->get_plan();
        FUZZ_CHECK(plan->get_window_cut_line() == nullptr);
    }
    Archi_frame::Archi_application::instance().drop_context();
    return 0;
}

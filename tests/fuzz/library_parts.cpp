// The host's answers about the project library's parts as the add-on reads them: the number of
// parts (slot 86), each part's record (slot 85: names, own and parent ids that may fill their
// fields, holes where the host refuses) and a part's section list (slot 103, claiming a count
// its handle may not hold), walked through the library with a subtype filter or none.
// Input: the part count (i8), a u32 of holes (bit k: index k mod 32 is refused), a byte for the
// filter (its value mod 12, 0 or 1 none, else the subtype), the claimed section count (i32), the
// 1344 bytes of the record every index answers (its index and location are the asked ones),
// then the section list's bytes. Every name and id ends within its field; the walk visits each
// listed part at most once and ends; a section list is the handle's records, or none when the
// handle cannot hold the count; no handle outlives the input.

#include "framework/app/application.h"
#include "framework/app/project_context.h"
#include "framework/libpart/library.h"
#include "framework/libpart/libpart_definition.h"
#include "fuzz/support/fuzz_support.h"
#include "host/host.h"
#include "platform/api/project_records.h"
#include "platform/api/result_codes.h"
#include "platform/api/slot_functions.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

namespace api = platform::api;
namespace pr = platform::api::project;

struct Answers
{
    std::int32_t parts = 0;
    std::uint32_t holes = 0;
    std::int32_t sections = 0;
    pr::Libpart_record record;
    std::string list;
};
Answers answers;

api::Host_result part_count(std::int32_t* count)
{
    *count = answers.parts;
    return 0;
}

api::Host_result part_get(pr::Libpart_record* record)
{
    const std::int32_t index = record->index;
    if (index < 1 || index > answers.parts || (answers.holes >> (index % 32) & 1) != 0)
        return api::err_not_found;
    IO::Location* const location = record->location;
    std::memcpy(static_cast<void*>(record), &answers.record, sizeof *record);
    record->index = index;
    record->location = location;
    return 0;
}

api::Host_result section_list(std::uint32_t, std::int32_t* count, GSHandle* sections)
{
    *count = answers.sections;
    *sections = fuzz::handle_of(answers.list);
    return 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzz::Host_environment environment;
    environment.fresh_host();
    fuzz::No_leak no_leak;
    fuzz::Byte_reader bytes(data, size);
    answers = Answers();
    answers.parts = bytes.take<std::int8_t>();
    answers.holes = bytes.take<std::uint32_t>();
    const std::uint32_t filter = bytes.take<std::uint8_t>() % 12;
    answers.sections = bytes.take<std::int32_t>();
    const std::string_view record = bytes.take_bytes(sizeof answers.record);
    std::memcpy(static_cast<void*>(&answers.record), record.data(), record.size());
    answers.record.location = nullptr;
    answers.list = std::string(bytes.rest());
    host::Host& host = environment.host();
    host.set_slot_typed<api::slot_host_libpart_call_86>(&part_count);
    host.set_slot_typed<api::slot_host_libpart_get>(&part_get);
    host.set_slot_typed<api::slot_host_libpart_call_103>(&section_list);
    environment.hand_over();

    Archi_frame::Archi_library library(nullptr);
    library.set_filter(filter < 2 ? 0 : filter, nullptr, std::u16string());
    const std::int32_t most = answers.parts > 0 ? answers.parts : 0;
    std::int32_t visited = 0;
    bool lists_read = false;
    for (bool on = library.first(); on; on = library.next())
    {
        FUZZ_CHECK(++visited <= most);
        std::unique_ptr<Archi_frame::Archi_libpart_definition> part = library.current_definition();
        if (part == nullptr || lists_read)
            continue;
        // The first part's lists are enough; the rest only walk.
        lists_read = true;
        FUZZ_CHECK(part->get_name().size() <= 256 && part->get_file_name().size() <= 256);
        FUZZ_CHECK(part->get_own_id().size() <= 128 && part->get_parent_id().size() <= 128);
        std::vector<pr::Section_record> sections;
        const std::uint32_t listed = part->get_section_list(sections);
        FUZZ_CHECK(listed == sections.size());
        FUZZ_CHECK(sections.size() * sizeof(pr::Section_record) <= answers.list.size());
    }
    Archi_frame::Archi_application::instance().drop_context();
    return 0;
}

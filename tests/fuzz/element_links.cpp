// The host's answers about an element's links and services as the add-on reads them: the
// targets linked from an element (slot 137), the watched elements (slot 141) and the element's
// list entries (slot 146, each entry's texts from slot 200 or 202), each claiming a count its
// handle may not hold.
// Input: a selector byte (0 links, 1 watched, 2 list entries), an answer byte (odd: the host
// refuses), the claimed count (i32), then for list entries the 312 bytes of the list data every
// entry answers; the rest are the handle's bytes. Nothing is read past a handle; a refusal
// leaves the caller's list as it was; what is listed is what the handle holds, up to the count;
// every text ends within its field; no handle outlives the input.

#include "framework/app/application.h"
#include "framework/base/host_api.h"
#include "framework/database/element.h"
#include "framework/database/element_links.h"
#include "framework/database/element_services.h"
#include "fuzz/support/fuzz_support.h"
#include "host/host.h"
#include "platform/api/result_codes.h"
#include "platform/api/slot_functions.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{

namespace api = platform::api;
using Archi_frame::Host_guid;

struct Answers
{
    bool refuse = false;
    std::int32_t count = 0;
    std::string bytes;
    api::List_data_record data;
};
Answers answers;

api::Host_result answer_code()
{
    return answers.refuse ? api::err_bad_argument : api::err_ok;
}

api::Host_result links_137(const api::Host_guid*, GSHandle* targets, std::int32_t* count)
{
    *targets = fuzz::handle_of(answers.bytes);
    *count = answers.count;
    return answer_code();
}

api::Host_result watched_141(GSHandle* headers, std::int32_t* count)
{
    *headers = fuzz::handle_of(answers.bytes);
    *count = answers.count;
    return answer_code();
}

api::Host_result entries_146(std::uint32_t, std::int32_t, GSHandle* entries, std::int32_t* count)
{
    *entries = fuzz::handle_of(answers.bytes);
    *count = answers.count;
    return answer_code();
}

api::Host_result data_200(api::List_data_record* record)
{
    std::memcpy(static_cast<void*>(record), &answers.data, sizeof *record);
    return 0;
}

api::Host_result data_202(std::uint32_t, std::uint32_t, std::int32_t, api::List_data_record* record)
{
    return data_200(record);
}

class Plain_element : public Archi_frame::Archi_element
{
  public:
    explicit Plain_element(const api::Element_header& header)
        : Archi_element(header, nullptr, nullptr)
    {
    }
    bool store() override { return false; }
    bool create() override { return false; }
    bool read() override { return false; }
};

std::size_t held(std::size_t size)
{
    return std::min<std::size_t>(answers.count < 0 ? 0 : std::size_t(answers.count),
                                 answers.bytes.size() / size);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzz::Host_environment environment;
    environment.fresh_host();
    fuzz::No_leak no_leak;
    fuzz::Byte_reader bytes(data, size);
    host::Host& host = environment.host();
    answers = Answers();
    const std::uint8_t selector = bytes.take<std::uint8_t>() % 3;
    answers.refuse = (bytes.take<std::uint8_t>() & 1) != 0;
    answers.count = bytes.take<std::int32_t>();
    if (selector == 2)
    {
        const std::string_view record = bytes.take_bytes(sizeof answers.data);
        std::memcpy(static_cast<void*>(&answers.data), record.data(), record.size());
    }
    answers.bytes = std::string(bytes.rest());
    host.set_slot_typed<api::slot_host_element_guid_137>(&links_137);
    host.set_slot_typed<api::slot_host_element_guid_141>(&watched_141);
    host.set_slot_typed<api::slot_host_call_146>(&entries_146);
    host.set_slot_typed<api::slot_host_call_200>(&data_200);
    host.set_slot_typed<api::slot_host_call_202>(&data_202);
    environment.hand_over();

    api::Element_header header;
    header.type = 19;
    header.index = 1;
    header.guid = {0x1234, 0x5678};
    const Plain_element element(header);
    if (selector == 0)
    {
        std::vector<Host_guid> targets = {Host_guid{7, 7}};
        const Archi_frame::Host_result answer = Archi_frame::linked_targets(header.guid, targets);
        FUZZ_CHECK((answer != 0) == answers.refuse);
        if (answers.refuse)
        {
            FUZZ_CHECK(targets.size() == 1 && targets[0] == (Host_guid{7, 7}));
        }
        else
        {
            FUZZ_CHECK(targets.size() == held(16));
            for (std::size_t i = 0; i < targets.size(); ++i)
                FUZZ_CHECK(std::memcmp(&targets[i], answers.bytes.data() + 16 * i, 16) == 0);
        }
    }
    else if (selector == 1)
    {
        bool listed = false;
        for (std::size_t i = 0; i < held(sizeof(api::Element_header)) && !listed; ++i)
        {
            api::Element_header one;
            std::memcpy(&one, answers.bytes.data() + i * sizeof one, sizeof one);
            listed = one.guid == header.guid;
        }
        FUZZ_CHECK(Archi_frame::is_watched(element) == (!answers.refuse && listed));
    }
    else
    {
        std::vector<Archi_frame::Archi_list_entry> list;
        const bool read = Archi_frame::get_list_entries(element, list);
        FUZZ_CHECK(read || answers.refuse || list.size() <= held(sizeof(api::List_entry)));
        FUZZ_CHECK(!answers.refuse || (!read && list.empty()));
        FUZZ_CHECK(list.size() <= held(sizeof(api::List_entry)));
        const std::size_t rooms[] = {32, 32, 128, 32, 72};
        for (const Archi_frame::Archi_list_entry& line : list)
            for (std::size_t k = 0; k < 5; ++k)
                FUZZ_CHECK(line.texts[k].size() <= rooms[k]);
    }
    Archi_frame::Archi_application::instance().drop_context();
    return 0;
}

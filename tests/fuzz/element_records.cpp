// The element records and memos the add-on hands the stand-in's element database (slots 302,
// 304, 128, 116, 307). Input: the element type (a byte), the polygon counts and the mesh level
// counts (i32 each, put where the type keeps them), a byte saying which memo handles are there
// (bit k: handle @8k for the first eight fields, then levels and level ends), each a 16-bit
// length and that many bytes, then the header-list count of a delete. A refused create leaves
// the store as it was; an accepted one hands the memo back byte for byte in fresh handles; a
// delete whose list is shorter than its count deletes nothing. No handle outlives the input.

#include "platform/api/element_records.h"
#include "framework/base/host_api.h"
#include "fuzz/support/fuzz_support.h"
#include "host/element_store.h"

#include <cstring>
#include <string>

namespace
{

namespace api = platform::api;
namespace el = platform::api::element;
using Archi_frame::host_call;
using Archi_frame::host_call_void;

constexpr std::size_t fields[] = {0, 1, 2, 3, 5, 6, 7, 10, 8, 9};

std::size_t counts_offset(std::uint32_t type)
{
    switch (type)
    {
    case 8:
    case 10:
        return 208;
    case 17:
        return 488;
    case 18:
        return 320;
    default:
        return 208;
    }
}

GSHandle* field(el::Memo_record& memo, std::size_t k)
{
    return reinterpret_cast<GSHandle*>(&memo) + k;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzz::Host_environment environment;
    environment.fresh_host();
    fuzz::No_leak no_leak;
    fuzz::Byte_reader bytes(data, size);
    host::Element_store& store = host::element_store(environment.host());

    el::Element_record record;
    record.header.type = bytes.take<std::uint8_t>() % 43;
    const el::Polygon_counts counts{bytes.take<std::int32_t>(), bytes.take<std::int32_t>(),
                                    bytes.take<std::int32_t>()};
    const std::size_t at = counts_offset(record.header.type);
    std::memcpy(reinterpret_cast<std::uint8_t*>(&record) + at, &counts, sizeof counts);
    const std::int32_t levels[2] = {bytes.take<std::int32_t>(), bytes.take<std::int32_t>()};
    if (record.header.type == 10)
        std::memcpy(reinterpret_cast<std::uint8_t*>(&record) + 232, levels, sizeof levels);
    const auto present = bytes.take<std::uint16_t>();
    el::Memo_record memo;
    std::string sent[el::memo_field_count];
    for (std::size_t i = 0; i < std::size(fields); ++i)
    {
        if ((present & (1u << i)) == 0)
            continue;
        const std::string_view content = bytes.take_bytes(bytes.take<std::uint16_t>());
        *field(memo, fields[i]) = fuzz::handle_of(content);
        sent[fields[i]] = std::string(content);
    }
    record.header.has_memo = present != 0 ? 1 : 0;

    const std::size_t before = store.all().size();
    el::Element_record created = record;
    const api::Host_result answer =
        host_call<api::slot_host_element_create>(&created, present != 0 ? &memo : nullptr);
    if (answer != api::err_ok)
    {
        FUZZ_CHECK(store.all().size() == before);
    }
    else
    {
        FUZZ_CHECK(store.all().size() == before + 1);
        el::Memo_record back;
        FUZZ_CHECK(host_call<api::slot_host_element_call_116>(&created.header.guid, &back,
                                                              el::memo_all_parts) == api::err_ok);
        for (std::size_t k : fields)
        {
            GSHandle handle = *field(back, k);
            GSHandle given = *field(memo, k);
            FUZZ_CHECK((handle == nullptr) == (given == nullptr));
            if (handle != nullptr)
            {
                FUZZ_CHECK(handle != given);
                FUZZ_CHECK(std::string(*handle, std::size_t(BMGetHandleSize(handle))) == sent[k]);
            }
        }
        host_call_void<api::slot_host_dispose_memo>(&back);
        host_call_void<api::slot_host_dispose_memo>(&back);

        // A delete whose count runs past its list deletes nothing.
        const std::uint32_t count = 1 + bytes.take_below(3);
        GSHandle list = BMAllocateHandle(sizeof(api::Element_header), 2, 0);
        std::memcpy(*list, &created.header, sizeof created.header);
        const api::Host_result deleted = host_call<api::slot_host_element_call_128>(
            reinterpret_cast<api::Element_header**>(list), count);
        FUZZ_CHECK((deleted == api::err_ok) == (count == 1));
        FUZZ_CHECK(store.all().size() == (count == 1 ? before : before + 1));
        BMKillHandle(&list);
    }
    host_call_void<api::slot_host_dispose_memo>(&memo);
    return 0;
}

// Lists of host parameter records read by the parameter memo and by the host. Input: a count
// byte (1 to 4 records), then each record's 1080 bytes; then, for each record whose modifier is
// 2, a 16-bit length and that many bytes of its array handle (length 0xFFFF: no handle). A read
// answers false with an empty list or reads every record; what the host accepts the memo reads
// too; a list read, written back and read again is as long, and the host accepts it when it
// accepted the input. No handle outlives the input.

#include "framework/libpart/parameter_memo.h"
#include "fuzz/support/fuzz_support.h"
#include "host/parameter_list.h"

#include <cstring>
#include <vector>

namespace
{

using Archi_frame::Parameter_record;

class Fuzz_memo : public Archi_frame::Archi_parameter_memo
{
  public:
    bool ensure_loaded() override { return true; }
    bool reload() override { return true; }
    bool load_from_host() override { return true; }
    bool export_memo(Archi_frame::Memo_record& memo) override { return write_memo(memo); }
    void set_owner_modified() override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::No_leak no_leak;
    fuzz::Byte_reader bytes(data, size);
    const std::size_t count = 1 + bytes.take_below(4);
    std::vector<Parameter_record> records(count);
    for (Parameter_record& record : records)
    {
        const std::string_view raw = bytes.take_bytes(sizeof record);
        std::memset(static_cast<void*>(&record), 0, sizeof record);
        std::memcpy(static_cast<void*>(&record), raw.data(), raw.size());
    }
    std::vector<GSHandle> arrays;
    for (Parameter_record& record : records)
    {
        if (record.modifier != 2)
            continue;
        const std::uint16_t length = bytes.take<std::uint16_t>();
        record.value.array = nullptr;
        if (length == 0xFFFF)
            continue;
        const std::string_view cells = bytes.take_bytes(length);
        GSHandle array = BMAllocateHandle(GSSize(cells.size()), 2, 0);
        if (!cells.empty())
            std::memcpy(*array, cells.data(), cells.size());
        record.value.array = array;
        arrays.push_back(array);
    }
    GSHandle list = BMAllocateHandle(GSSize(count * sizeof(Parameter_record)), 2, 0);
    std::memcpy(*list, records.data(), count * sizeof(Parameter_record));

    std::vector<host::Host_parameter> kept;
    std::string why;
    const bool host_read = host::read_parameter_handle(list, &kept, &why);
    FUZZ_CHECK(host_read || !why.empty());
    FUZZ_CHECK(!host_read || kept.size() == count);

    Fuzz_memo memo;
    const bool read = memo.set_from_handle(list);
    FUZZ_CHECK(read ? memo.parameters().size() == count : memo.parameters().empty());
    FUZZ_CHECK(!host_read || read);

    if (read)
    {
        Archi_frame::Memo_record written;
        if (memo.write_memo(written))
        {
            Fuzz_memo again;
            FUZZ_CHECK(again.read_memo(written));
            FUZZ_CHECK(again.parameters().size() == count);
            std::vector<host::Host_parameter> back;
            FUZZ_CHECK(!host_read || host::read_parameter_handle(written.parameters, &back, &why));
            host::dispose_parameter_handle(&written.parameters);
        }
    }
    BMKillHandle(&list);
    for (GSHandle& array : arrays)
        BMKillHandle(&array);
    return 0;
}

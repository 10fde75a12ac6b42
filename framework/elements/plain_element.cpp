/*
 * Keeps an element's record part as raw bytes, sized once from its type, and moves it to and from
 * the host. Reads and defaults fill a whole record, whose leading bytes and header are then kept.
 * Create and store share one path: rebuild the record, fetch the placed memo if the header reports
 * one, send both, then take the record back.
 */
#include "framework/elements/plain_element.h"

#include "framework/base/host_api.h"
#include "framework/database/memo.h"

namespace Archi_frame
{

namespace api = platform::api;
namespace el = platform::api::element;

Archi_plain_element::Archi_plain_element(const Element_record& record, Archi_drawing* drawing,
                                         const Part_reference* part)
    : Archi_element(record.header, drawing, part),
      part_bytes(el::record_part_size(record.header.type))
{
    take_record(record);
}

Archi_plain_element::Archi_plain_element(std::uint32_t type, bool defaults)
    : Archi_element(type), part_bytes(el::record_part_size(type))
{
    if (defaults)
        load_defaults(type, 0);
}

void Archi_plain_element::take_record(const Element_record& record)
{
    // The size stays as set at construction, so only that many leading bytes are copied, whatever
    // type the record names.
    std::memcpy(part_bytes.data(), &record, part_bytes.size());
}

void Archi_plain_element::to_record(Element_record& record) const
{
    record = Element_record{};
    std::memcpy(static_cast<void*>(&record), part_bytes.data(), part_bytes.size());
    // The header goes in last because the one inside the bytes may be older than the element's
    // own.
    record.header = get_header();
}

bool Archi_plain_element::load_defaults(std::uint32_t type, std::uint32_t variation)
{
    Element_record record;
    record.header.type = type;
    record.header.variation = variation;
    Memo_record memo;
    const bool read = host_element_default_settings(record, memo) == api::err_ok;
    host_dispose_memo(memo);
    if (!read)
        return false;
    take_record(record);
    set_header(record.header);
    set_modified();
    return true;
}

bool Archi_plain_element::write_memo(Memo_record& memo, const Memo_record*& use)
{
    // True with a null pointer means a write without a memo; false stops the write.
    use = nullptr;
    if (get_header().has_memo == 0)
        return true;
    if (!get_memo(memo))
        return false;
    use = &memo;
    return true;
}

bool Archi_plain_element::read()
{
    Element_record record;
    if (!Archi_element::read(record))
        return false;
    take_record(record);
    set_header(record.header);
    return true;
}

bool Archi_plain_element::create()
{
    return write(true);
}

bool Archi_plain_element::store()
{
    return write(false);
}

bool Archi_plain_element::write(bool as_new)
{
    Element_record record;
    to_record(record);
    Memo_record memo;
    const Memo_record* use = nullptr;
    bool written = false;
    if (write_memo(memo, use))
    {
        written = as_new ? Archi_element::create(record, use, nullptr)
                         : Archi_element::store(record, nullptr, use);
        // Taken back even when the host call failed.
        take_record(record);
    }
    host_dispose_memo(memo);
    return written;
}

} // namespace Archi_frame

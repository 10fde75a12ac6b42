// The write every record-copy element makes, and the identifier text fields.

#include "framework/elements/record_element.h"

#include <algorithm>

namespace Archi_frame
{

bool write_element_record(Archi_element& element, Archi_memo* memo_part, bool as_new,
                          Element_record& whole, const Element_record* mask,
                          const Memo_record* memo, Archi_drawing* drawing)
{
    // A new element may go into the given drawing or the element's own; a store accepts only the
    // element's own.
    if (as_new ? drawing == nullptr && element.get_drawing() == nullptr
               : element.get_drawing() == nullptr)
        return false;
    Memo_record built;
    const Archi_memo_disposer dispose_built(built);
    const Memo_record* sent = nullptr;
    Element_header header = element.get_header();
    if (memo_part != nullptr)
    {
        // A memo passed along with as_new is ignored; creation always exports.
        sent = as_new ? nullptr : memo;
        if (sent == nullptr)
        {
            if (!memo_part->export_memo(built))
            {
                // A failed export may have filled part of the record, so it is emptied before
                // get_memo uses it again.
                host_dispose_memo(built);
                // Only a placed element has a memo in the project to fall back on.
                if (!element.is_placed() || !element.get_memo(built))
                {
                    host_dispose_memo(built);
                    return false;
                }
            }
            sent = &built;
        }
        header.has_memo = 1;
    }
    // Set on the element as well as on the record, so both carry the memo flag when the host is
    // called.
    element.set_header(header);
    whole.header = header;
    const bool written =
        as_new ? element.create(whole, sent, drawing) : element.store(whole, mask, sent);
    return written;
}

std::string id_text_of(const char (&field)[16])
{
    // Without a zero byte, find returns field + 16, so a full field is read whole and no further.
    const char* end = std::find(field, field + 16, '\0');
    return std::string(field, end);
}

void put_id_text(char (&field)[16], const std::string& text)
{
    // Clearing first matters for shorter text: "AB" over "WALL" would otherwise read "ABLL".
    std::memset(field, 0, sizeof field);
    std::memcpy(field, text.data(), std::min<std::size_t>(text.size(), 15));
}

} // namespace Archi_frame

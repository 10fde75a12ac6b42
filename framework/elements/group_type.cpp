/*
 * Plugs groups into the shared memo steps with a memo part that holds no content. The three load
 * methods each pass has_content, here false, and a reader that always fails, so any read these
 * steps try ends without a loaded memo.
 */
#include "framework/elements/group_type.h"

#include "framework/elements/memo_steps.h"

namespace Archi_frame
{

bool Archi_group_memo::read_memo(const Memo_record&)
{
    return false;
}

bool Archi_group_memo::write_memo(Memo_record&)
{
    return true;
}

// Archi_memo is a virtual base, so this class constructs it itself.
Archi_group_type::Archi_group_type(const Archi_group_type& other)
    : Archi_memo(), Archi_record_element(other), Archi_group_memo()
{
}

std::unique_ptr<Archi_element> Archi_group_type::make(const Element_record& record,
                                                      Archi_drawing* drawing,
                                                      const Part_reference* part)
{
    return std::make_unique<Archi_group_type>(record, drawing, part);
}

bool Archi_group_type::ensure_loaded()
{
    return memo_ensure_loaded(*this, *this, has_content(),
                              [this](const Memo_record& memo) { return read_memo(memo); });
}

bool Archi_group_type::reload()
{
    return memo_reload(*this, *this, has_content(),
                       [this](const Memo_record& memo) { return read_memo(memo); });
}

bool Archi_group_type::load_from_host()
{
    return memo_load_from_host(*this, *this, has_content(),
                               [this](const Memo_record& memo) { return read_memo(memo); });
}

bool Archi_group_type::export_memo(Memo_record& memo)
{
    // While the memo counts as not loaded, the caller's memo is left untouched.
    if (!ensure_loaded())
        return false;
    memo = Memo_record{};
    return write_memo(memo);
}

} // namespace Archi_frame

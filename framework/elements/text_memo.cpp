// The text memo: the content to and from the host's text handle.

#include "framework/elements/text_memo.h"

#include "platform/gsroot/memory.h"

#include <algorithm>
#include <cstring>

namespace Archi_frame
{

Archi_text_memo::~Archi_text_memo() = default;

const std::string* Archi_text_memo::get_text()
{
    return ensure_loaded() ? &text : nullptr;
}

void Archi_text_memo::set_text(const std::string& value)
{
    if (value.empty())
        return;
    ensure_loaded();
    text = value;
}

std::string text_of_handle(GSConstHandle handle)
{
    if (handle == nullptr || *handle == nullptr)
        return {};
    // The size bounds the search, so a handle without a zero byte is not read past its end. The
    // four bytes a, b, zero, c give "ab".
    const GSSize size = BMGetHandleSize(handle);
    if (size <= 0)
        return {};
    const char* begin = *handle;
    const char* end = std::find(begin, begin + size, '\0');
    return std::string(begin, end);
}

bool Archi_text_memo::read_memo(Memo_record& memo)
{
    text = text_of_handle(memo.text);
    // The text is a copy by now, so the handle can go; the caller must not use the memo
    // afterwards.
    host_dispose_memo(memo);
    return true;
}

bool Archi_text_memo::write_memo(Memo_record& memo) const
{
    // One byte more than the text, for the closing zero: "abc" takes 4 bytes.
    GSHandle handle = BMAllocateHandle(static_cast<GSSize>(text.size() + 1), 2, 0);
    if (handle == nullptr)
        return false;
    if (*handle == nullptr)
    {
        // memo.text has not taken the handle yet, so it is released here.
        BMKillHandle(&handle);
        return false;
    }
    BMModifyHandleState(handle, 1);
    std::memcpy(*handle, text.c_str(), text.size() + 1);
    BMModifyHandleState(handle, 3);
    memo.text = handle;
    return true;
}

} // namespace Archi_frame

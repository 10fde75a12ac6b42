#pragma once

// The memo mix-in of the elements that show a text of their own (texts, text labels): the
// content as 8-bit characters, exactly as the host holds it, without a terminating zero. In
// the host's memo record it is the text handle (@96): the characters and one zero byte.

#include "framework/database/memo.h"

#include <string>

namespace Archi_frame
{

class Archi_text_memo : public virtual Archi_memo
{
  public:
    Archi_text_memo() = default;
    // The text copied (the loaded flag belongs to whoever builds the Archi_memo part).
    Archi_text_memo(const Archi_text_memo& other) = default;
    Archi_text_memo& operator=(const Archi_text_memo& other) = default;
    ~Archi_text_memo() override;

    // Whether the held text is not empty; does not load.
    bool has_text() const { return !text.empty(); }
    // The held text after loading; null when loading fails.
    const std::string* get_text();
    // An empty argument is ignored. Otherwise the memo is loaded first (so that a placed
    // element's stored text is read before it is replaced, whatever the load answers) and the
    // text becomes the argument.
    void set_text(const std::string& value);

    // The text of the record's text handle: its characters up to the first zero byte, or all
    // of them without one; no handle or a 0-byte one is the empty text. The whole record is
    // disposed. Always true.
    bool read_memo(Memo_record& memo);
    // A new handle of the characters and one zero byte at the record's text field (the
    // record's from then on); false when the handle cannot be had.
    bool write_memo(Memo_record& memo) const;

  protected:
    std::string text;
};

// The text of a handle of characters read within its size: up to the first zero byte, or all
// of it; the empty text for a null or empty handle.
std::string text_of_handle(GSConstHandle handle);

} // namespace Archi_frame

#pragma once

// The base of the memo mix-ins: the classes that keep the variable-length part of an element
// (outlines, mesh levels, gables, library-part parameters), which the host keeps apart from the
// element record in a memo record of handles. The base carries only the loaded flag and the
// protocol; each mix-in loads its members from a memo record and exports them into one.

#include "platform/api/element_records.h"

namespace Archi_frame
{

using Memo_record = platform::api::element::Memo_record;

class Archi_memo
{
  public:
    Archi_memo() = default;
    Archi_memo(const Archi_memo& other) = default;
    // Copies the loaded flag; the mix-ins' assignments call it.
    Archi_memo& operator=(const Archi_memo& other) = default;
    virtual ~Archi_memo() = default;

    // True at once when loaded; otherwise fills the mix-in from the project when its element is
    // placed (load_from_host), else from the host's defaults of the element's type. The flag
    // takes the result.
    virtual bool ensure_loaded() = 0;
    // The same without looking at the flag first.
    virtual bool reload() = 0;
    // Reads the placed element's memo record, parses it into the members, sets the flag to the
    // result and disposes the record; an element that is not placed falls back to
    // ensure_loaded.
    virtual bool load_from_host() = 0;
    // Fills a zeroed memo record from the members (in handles the caller disposes with
    // host_dispose_memo); false when nothing is loaded.
    virtual bool export_memo(Memo_record& memo) = 0;

    void set_loaded(bool value) { loaded = value; }
    bool is_loaded() const { return loaded; }

  private:
    bool loaded = false;
};

// Kills every handle of the memo record and zeroes it (slot 307); harmless on a zeroed record.
void host_dispose_memo(Memo_record& memo);

// Disposes a memo record when it goes, so that a write whose host call throws frees the
// handles it built.
class Archi_memo_disposer
{
  public:
    explicit Archi_memo_disposer(Memo_record& memo) : memo(memo) {}
    Archi_memo_disposer(const Archi_memo_disposer&) = delete;
    Archi_memo_disposer& operator=(const Archi_memo_disposer&) = delete;
    ~Archi_memo_disposer() { host_dispose_memo(memo); }

  private:
    Memo_record& memo;
};

// Slot 113: the host's default settings for the type and variation in the record's header,
// into the record and the memo (whose handles the caller disposes); 0 or the host's code.
platform::api::Host_result
host_element_default_settings(platform::api::element::Element_record& record, Memo_record& memo);

} // namespace Archi_frame

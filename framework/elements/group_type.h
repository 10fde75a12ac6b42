#pragma once

// The host's group elements (element type 28): the first 232 bytes of the record, and a memo
// that is never loaded: every write sends the memo the project holds, so a placed group keeps
// it as it is and a group that is not placed cannot be written. Nothing here touches the
// grouping of elements through the host's group calls.

#include "framework/database/memo.h"
#include "framework/elements/record_element.h"

#include "platform/api/drawing_records.h"

#include <memory>

namespace Archi_frame
{

class Archi_group_memo : public virtual Archi_memo
{
  public:
    bool has_content() const { return false; }
    // Nothing is read: false.
    bool read_memo(const Memo_record& memo);
    // Nothing is written: true.
    bool write_memo(Memo_record& memo);
};

class Archi_group_type
    : public Archi_record_element<platform::api::element::Group_element_record, 28>,
      public Archi_group_memo
{
  public:
    Archi_group_type() : Archi_record_element(false) {}
    Archi_group_type(const Element_record& record, Archi_drawing* drawing,
                     const Part_reference* part)
        : Archi_record_element(record, drawing, part)
    {
    }
    // The copy's memo starts not loaded.
    Archi_group_type(const Archi_group_type& other);
    ~Archi_group_type() override = default;

    static std::unique_ptr<Archi_element> make(const Element_record& record, Archi_drawing* drawing,
                                               const Part_reference* part);

    bool store() override { return store(nullptr, nullptr); }
    bool store(const Element_record* mask, const Memo_record* memo)
    {
        return write(this, false, mask, memo, nullptr);
    }
    bool create() override { return create(nullptr); }
    bool create(Archi_drawing* drawing) { return write(this, true, nullptr, nullptr, drawing); }
    // The record and header again; the memo state is left as it is.
    bool read() override { return read_record(); }

    bool ensure_loaded() override;
    bool reload() override;
    bool load_from_host() override;
    bool export_memo(Memo_record& memo) override;
};

} // namespace Archi_frame

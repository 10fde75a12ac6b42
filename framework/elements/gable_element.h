#pragma once

// The record-copy elements whose memo is a list of gables (columns and beams). They follow the
// wall's memo rules but for read: a read takes the record and header again and leaves the memo
// as it is, so gables loaded (and changed in memory) stay and are what the next store writes.
//
// - store sends the given memo, else the gables (loaded first), else the project's memo; create
//   always builds its memo the same way;
// - a copy starts with no gables and not loaded: it reads them again on first use (from the
//   project when placed, none when not).

#include "framework/database/gable_memo.h"
#include "framework/elements/record_element.h"

namespace Archi_frame
{

template <class Record, std::uint32_t Type>
class Archi_gable_element : public Archi_record_element<Record, Type>, public Archi_gable_memo
{
    using Base = Archi_record_element<Record, Type>;

  public:
    Archi_gable_element(const Element_record& from, Archi_drawing* drawing,
                        const Part_reference* part)
        : Base(from, drawing, part)
    {
    }
    explicit Archi_gable_element(bool defaults) : Base(defaults) {}
    Archi_gable_element(const Archi_gable_element& other)
        : Archi_memo(), Base(other), Archi_gable_memo()
    {
    }

    bool store() override { return store(nullptr, nullptr); }
    // Changes a placed element in place, creates one that is not; the mask defaults to the
    // record itself.
    bool store(const Element_record* mask, const Memo_record* memo)
    {
        return this->write(this, false, mask, memo, nullptr);
    }
    bool create() override { return create(nullptr); }
    // A new element in the drawing (null: its own).
    bool create(Archi_drawing* drawing)
    {
        return this->write(this, true, nullptr, nullptr, drawing);
    }
    bool read() override { return this->read_record(); }

    bool ensure_loaded() override
    {
        if (is_loaded())
            return true;
        if (!this->is_placed())
        {
            set_loaded(Archi_gable_memo::load_defaults());
            return is_loaded();
        }
        return load_from_host();
    }
    bool reload() override
    {
        if (!this->is_placed())
        {
            clear_gables();
            set_loaded(Archi_gable_memo::load_defaults());
            return is_loaded();
        }
        return load_from_host();
    }
    bool load_from_host() override
    {
        if (!this->is_placed())
            return ensure_loaded();
        set_loaded(false);
        Memo_record memo;
        if (this->get_memo(memo))
        {
            // What the project holds replaces the list, also when it holds no gables.
            clear_gables();
            set_loaded(Archi_gable_memo::read_memo(memo));
        }
        host_dispose_memo(memo);
        return is_loaded();
    }
    bool export_memo(Memo_record& memo) override
    {
        if (!ensure_loaded())
            return false;
        memo = Memo_record{};
        return Archi_gable_memo::write_memo(memo);
    }
};

} // namespace Archi_frame

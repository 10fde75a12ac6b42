#pragma once

// Detail markers (host type 32): a boundary in the plan and a drawing window of their own
// (database kind 3). The worksheet is its twin.

#include "framework/elements/view_marker.h"

#include <memory>

namespace Archi_frame
{

class Archi_detail : public Archi_view_marker<32, 3>
{
  public:
    // A new detail: with `defaults` the host's default settings, else a zeroed record of the type.
    explicit Archi_detail(bool defaults = true) : Archi_view_marker(defaults) {}
    Archi_detail(const Element_record& record, Archi_drawing* drawing, const Part_reference* part)
        : Archi_view_marker(record, drawing, part)
    {
    }
    Archi_detail(const Archi_detail& other) : Archi_memo(), Archi_view_marker(other) {}

    static std::unique_ptr<Archi_element> make(const Element_record& record, Archi_drawing* drawing,
                                               const Part_reference* part)
    {
        return std::make_unique<Archi_detail>(record, drawing, part);
    }
    static Archi_detail* cast(Archi_element* element)
    {
        return dynamic_cast<Archi_detail*>(element);
    }
};

} // namespace Archi_frame

#pragma once

// Worksheet markers (host type 35): a boundary in the plan and a drawing window of their own
// (database kind 12). The detail is its twin.

#include "framework/elements/view_marker.h"

#include <memory>

namespace Archi_frame
{

class Archi_worksheet : public Archi_view_marker<35, 12>
{
  public:
    // A new worksheet: with `defaults` the host's default settings, else a zeroed record of the type.
    explicit Archi_worksheet(bool defaults = true) : Archi_view_marker(defaults) {}
    Archi_worksheet(const Element_record& record, Archi_drawing* drawing,
                    const Part_reference* part)
        : Archi_view_marker(record, drawing, part)
    {
    }
    Archi_worksheet(const Archi_worksheet& other) : Archi_memo(), Archi_view_marker(other) {}

    static std::unique_ptr<Archi_element> make(const Element_record& record, Archi_drawing* drawing,
                                               const Part_reference* part)
    {
        return std::make_unique<Archi_worksheet>(record, drawing, part);
    }
    static Archi_worksheet* cast(Archi_element* element)
    {
        return dynamic_cast<Archi_worksheet*>(element);
    }
};

} // namespace Archi_frame

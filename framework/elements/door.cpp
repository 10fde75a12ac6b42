/*
 * Makes door elements from a project record, from a library part or as a copy, and works out a
 * door's signed half extents from its size and flip flags.
 */
#include "framework/elements/door.h"

namespace Archi_frame
{

Archi_door::Archi_door() : Archi_opening(element_type) {}

Archi_door::Archi_door(const Element_record& record, Archi_drawing* drawing,
                       const Part_reference* part)
    : Archi_opening(record, drawing, part)
{
}

// The memo part starts afresh: not loaded, so the copy reads the project's parameters.
Archi_door::Archi_door(const Archi_door& other) : Archi_memo(), Archi_opening(other) {}

Archi_door::~Archi_door() = default;

std::unique_ptr<Archi_element> Archi_door::make(const Element_record& record,
                                                Archi_drawing* drawing, const Part_reference* part)
{
    return std::make_unique<Archi_door>(record, drawing, part);
}

// The door gets neither a drawing nor a part reference, since it stands for defaults and not for a
// placed element.
std::unique_ptr<Archi_door> Archi_door::make_from_part(const Libpart_record& part,
                                                       std::uint32_t variation)
{
    Element_record defaults;
    if (!opening_defaults(element_type, variation, part, defaults))
        return nullptr;
    return std::make_unique<Archi_door>(defaults, nullptr, nullptr);
}

Archi_door* Archi_door::cast(Archi_element* element)
{
    return dynamic_cast<Archi_door*>(element);
}

std::unique_ptr<Archi_joinery> Archi_door::clone() const
{
    return std::make_unique<Archi_door>(*this);
}

Archi_point Archi_door::half_extents(double thickness) const
{
    // Dividing by 2 or -2 halves and sets the sign in one step. With only flip1 set, width 0.9,
    // height 2.1 and thickness 0.3, s1 is 2 and s2 is -2, giving (0.45, -0.15, -1.05).
    const double s1 = (record.flip1 != 0) != (record.flip2 != 0) ? 2.0 : -2.0;
    const double s2 = record.flip2 != 0 ? 2.0 : -2.0;
    return Archi_point(record.width / s1, thickness / s2, -record.height / 2.0);
}

} // namespace Archi_frame

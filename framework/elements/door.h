#pragma once

// Doors in walls (type 5). A copy starts with its memo not loaded: a copy of a placed door
// reads its parameters and gables from the project on first use.

#include "framework/elements/opening.h"

#include <memory>

namespace Archi_frame
{

class Archi_door : public Archi_opening
{
  public:
    static constexpr std::uint32_t element_type = 5;

    // A new door, nothing fetched from the host.
    Archi_door();
    // A door read from the project (the factory's form).
    Archi_door(const Element_record& record, Archi_drawing* drawing, const Part_reference* part);
    Archi_door(const Archi_door& other);
    ~Archi_door() override;

    // The plan cursor's factory of type 5.
    static std::unique_ptr<Archi_element> make(const Element_record& record, Archi_drawing* drawing,
                                               const Part_reference* part);
    // The host's default door of the variation for the part (its index in the record, the
    // has-memo flag set), not placed; its parameters load from the part on first use. Null when
    // the host has no defaults for the variation.
    static std::unique_ptr<Archi_door> make_from_part(const Libpart_record& part,
                                                      std::uint32_t variation);
    static Archi_door* cast(Archi_element* element);

    std::unique_ptr<Archi_joinery> clone() const override;

  protected:
    // (width / s1, t / s2, -height / 2): s1 = 2 when the flips differ, else -2; s2 = 2 with
    // flip 2, else -2.
    Archi_point half_extents(double thickness) const override;
};

} // namespace Archi_frame

#pragma once

// Lamps: library-part objects under their own element type, made for a light part from the
// host's default lamp settings.

#include "framework/elements/object.h"

#include <memory>

namespace Archi_frame
{

class Archi_lamp : public Archi_object
{
  public:
    static constexpr std::uint32_t element_type = 7;

    Archi_lamp(const Element_record& record, Archi_drawing* drawing,
               const Part_reference* part = nullptr)
        : Archi_object(record, drawing, part)
    {
    }
    Archi_lamp(const Archi_lamp& other) : Archi_memo(other), Archi_object(other) {}

    // The host's default lamp of the variation for the part (its index in the record, the
    // has-memo flag set); null when the host has no defaults for the variation.
    static std::unique_ptr<Archi_lamp> make_from_part(const Libpart_record& part,
                                                      std::uint32_t variation);
};

} // namespace Archi_frame

#pragma once

// Lamps (host type 7): library-part objects under their own element type, with a class of
// their own so that the plan cursor's factory and a light part's kind yield one and a dynamic
// cast tells it from a plain object. Everything else is the object's.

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
    // The object part copied; unlike an object's copy, the memo starts not loaded, so a copy
    // of a placed lamp reads its parameters from the project on first use.
    Archi_lamp(const Archi_lamp& other);
    ~Archi_lamp() override;

    // The plan cursor's factory of type 7.
    static std::unique_ptr<Archi_element> make(const Element_record& record, Archi_drawing* drawing,
                                               const Part_reference* part);
    // The host's default lamp of the variation for the part (its index in the record, the
    // has-memo flag set); its parameters load from the part's defaults on first use. Null, with
    // nothing allocated, when the host has no defaults for the variation.
    static std::unique_ptr<Archi_lamp> make_from_part(const Libpart_record& part,
                                                      std::uint32_t variation);
};

} // namespace Archi_frame

#pragma once

// Windows in walls. A window is made for a library part from the host's default window
// settings with the part's index in the record.

#include "framework/elements/plain_element.h"

#include <memory>

namespace Archi_frame
{

class Archi_window : public Archi_plain_element
{
  public:
    static constexpr std::uint32_t element_type = 4;
    static constexpr std::size_t libpart_index_offset = 248;

    Archi_window(const Element_record& record, Archi_drawing* drawing, const Part_reference* part)
        : Archi_plain_element(record, drawing, part)
    {
    }
    explicit Archi_window(bool defaults = true) : Archi_plain_element(element_type, defaults) {}

    // The host's default window of the variation for the part (its index in the record, the
    // has-memo flag set); null when the host has no defaults for the variation.
    static std::unique_ptr<Archi_window>
    make_from_part(const platform::api::project::Libpart_record& part, std::uint32_t variation);
};

} // namespace Archi_frame

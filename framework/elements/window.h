#pragma once

// Windows in walls (type 4). A copy takes over the loaded flag of the window it copies: a copy
// of a loaded window keeps the parameters held in memory and holds no gables.

#include "framework/elements/opening.h"

#include <memory>

namespace Archi_frame
{

class Archi_window : public Archi_opening
{
  public:
    static constexpr std::uint32_t element_type = 4;
    static constexpr std::size_t libpart_index_offset = 248;

    // A new window, nothing fetched from the host.
    Archi_window();
    // A window read from the project (the factory's form).
    Archi_window(const Element_record& record, Archi_drawing* drawing, const Part_reference* part);
    Archi_window(const Archi_window& other);
    ~Archi_window() override;

    // The plan cursor's factory of type 4.
    static std::unique_ptr<Archi_element> make(const Element_record& record, Archi_drawing* drawing,
                                               const Part_reference* part);
    // As Archi_door::make_from_part, for windows.
    static std::unique_ptr<Archi_window> make_from_part(const Libpart_record& part,
                                                        std::uint32_t variation);
    static Archi_window* cast(Archi_element* element);

    std::unique_ptr<Archi_joinery> clone() const override;

  protected:
    // (width / s2, t / s1, -height / 2): s2 = 2 with flip 2, else -2; s1 = 2 when the flips
    // differ, else -2.
    Archi_point half_extents(double thickness) const override;
};

} // namespace Archi_frame

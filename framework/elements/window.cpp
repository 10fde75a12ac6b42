/*
 * Builds windows from a project record, from a library part's default settings or as a copy of
 * another window, and gives the signed half sizes that depend on a window's two flips.
 */
#include "framework/elements/window.h"

namespace Archi_frame
{

Archi_window::Archi_window() : Archi_opening(element_type) {}

Archi_window::Archi_window(const Element_record& record, Archi_drawing* drawing,
                           const Part_reference* part)
    : Archi_opening(record, drawing, part)
{
}

// The memo part is copied: the copy keeps the loaded flag of the window.
Archi_window::Archi_window(const Archi_window& other) : Archi_memo(other), Archi_opening(other) {}

Archi_window::~Archi_window() = default;

std::unique_ptr<Archi_element>
Archi_window::make(const Element_record& record, Archi_drawing* drawing, const Part_reference* part)
{
    return std::make_unique<Archi_window>(record, drawing, part);
}

std::unique_ptr<Archi_window> Archi_window::make_from_part(const Libpart_record& part,
                                                           std::uint32_t variation)
{
    Element_record defaults;
    // Without default settings for this part and variation there is no record to build on, so the
    // result is null.
    if (!opening_defaults(element_type, variation, part, defaults))
        return nullptr;
    return std::make_unique<Archi_window>(defaults, nullptr, nullptr);
}

Archi_window* Archi_window::cast(Archi_element* element)
{
    return dynamic_cast<Archi_window*>(element);
}

std::unique_ptr<Archi_joinery> Archi_window::clone() const
{
    return std::make_unique<Archi_window>(*this);
}

// Only the signs of x and y follow the flips. Width 1.2, height 1.5 and thickness 0.3 with flip 1
// alone give (-0.6, 0.15, -0.75); with both flips they give (0.6, -0.15, -0.75).
Archi_point Archi_window::half_extents(double thickness) const
{
    const double s2 = record.flip2 != 0 ? 2.0 : -2.0;
    const double s1 = (record.flip1 != 0) != (record.flip2 != 0) ? 2.0 : -2.0;
    return Archi_point(record.width / s2, thickness / s1, -record.height / 2.0);
}

} // namespace Archi_frame

#pragma once

// Section elements (element type 29): in a section or elevation window, each stands for an
// element of the floor plan, its parent, named by type and GUID. The queries cut the parent's
// 3D model with the vertical plane through the first edge of the window's cut line, which the
// marker that opened the window holds.

#include "framework/elements/record_element.h"
#include "framework/geometry/point.h"

#include "platform/api/cut_plane_records.h"

#include <functional>
#include <memory>

namespace Archi_frame
{

class Archi_3d_description;
class Archi_plane;
class Archi_poly_collection;

class Archi_section_element
    : public Archi_memoless_element<platform::api::element::Section_element_record, 29>
{
  public:
    Archi_section_element(const Element_record& record, Archi_drawing* drawing,
                          const Part_reference* part)
        : Archi_memoless_element(record, drawing, part)
    {
    }
    // A new element; with `defaults` set it takes the host's defaults.
    explicit Archi_section_element(bool defaults = true) : Archi_memoless_element(defaults) {}
    Archi_section_element(const Archi_section_element& other) = default;
    ~Archi_section_element() override = default;

    static std::unique_ptr<Archi_element> make(const Element_record& record, Archi_drawing* drawing,
                                               const Part_reference* part)
    {
        return std::make_unique<Archi_section_element>(record, drawing, part);
    }

    // The middle of the parent's cut in the current window; false, the point untouched, when
    // the window is no section or elevation with a marker, or the parent cannot be cut.
    bool get_centre(Archi_point& centre) override;
    // The parent's cut polygons in the current window; false, the collection untouched, as
    // above.
    bool get_cut_polygons(Archi_poly_collection& polygons);
    // The parent as the floor plan holds it (the caller's), or null; the current database is
    // the same afterwards.
    std::unique_ptr<Archi_element> get_parent();

  private:
    // Cuts the parent with the window's plane: `use` gets its loaded 3D description, the plane
    // and the slice value, with the floor plan current; the database current before is current
    // again afterwards on every path. False at once without a cut line of at least one edge.
    bool cut_parent(
        const std::function<bool(const Archi_3d_description&, const Archi_plane&, double)>& use);
};

} // namespace Archi_frame

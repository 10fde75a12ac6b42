#pragma once

// Hatches (host type 18): a polygonal area drawn with a fill, its outline and holes in the
// element memo. Besides the family's operations a hatch names its fill, answers its fill
// direction and hands out dimension points on the vertices of its outline.

#include "framework/database/attribute_fields.h"
#include "framework/database/polygon_memo.h"
#include "framework/elements/dimension_point.h"
#include "framework/elements/record_element.h"
#include "framework/geometry/point.h"
#include "platform/api/roof_records.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Archi_frame
{

class Archi_attribute;
class Archi_poly_collection;

// Pens 104, 106, 108, 144 in that order; line type 112; fill 110 (a composite's value
// negative), the composite kind written straight into the fill field. A hatch has no material.
struct Hatch_attribute_fields : Signed_index_value
{
    using R = platform::api::element::Hatch_record;
    static constexpr std::int16_t R::*pens[] = {&R::pen1, &R::pen2, &R::pen3, &R::pen4};
    static constexpr std::int16_t R::*line_types[] = {&R::line_type};
    static constexpr std::int16_t R::*fills[] = {&R::fill};
    static constexpr Comp_wall_fields comp_wall = Comp_wall_fields::fills;
};

class Archi_hatch
    : public Archi_attribute_fields<Archi_hatch,
                                    Archi_record_element<platform::api::element::Hatch_record, 18>,
                                    Hatch_attribute_fields>,
      public Archi_polygon_memo
{
    using Parent =
        Archi_attribute_fields<Archi_hatch,
                               Archi_record_element<platform::api::element::Hatch_record, 18>,
                               Hatch_attribute_fields>;

  public:
    using Hatch_record = platform::api::element::Hatch_record;

    // A new hatch with the host's default fill settings (a zeroed record of type 18 without
    // them) and no outline.
    Archi_hatch();
    Archi_hatch(const Element_record& record, Archi_drawing* drawing, const Part_reference* part);
    // The record and the outline; the copy's memo is not loaded, and one that is not placed
    // takes the copied outline as its own.
    Archi_hatch(const Archi_hatch& other);
    // The other's record with this outline instead of the other's, and no placement, so that
    // storing it creates a new hatch: a piece cut from the other. The other's outline is not
    // copied on the way.
    Archi_hatch(const Archi_hatch& other, const Archi_polygon& outline);
    ~Archi_hatch() override;

    static std::unique_ptr<Archi_element> make(const Element_record& record, Archi_drawing* drawing,
                                               const Part_reference* part);
    static Archi_hatch* cast(Archi_element* element);

    bool store() override { return store(nullptr, nullptr); }
    bool store(const Element_record* values, const Memo_record* memo);
    bool create() override { return create(nullptr); }
    bool create(Archi_drawing* drawing);
    // The record and header again; the memo is marked not loaded.
    bool read() override;

    // Always a fill: the field's 16 bits taken as an unsigned fill index, so a composite
    // stored there (negative) names the fill of those bits, not the composite.
    Archi_attribute* get_attribute(std::uint32_t which) override;
    std::int16_t get_attribute_index(std::uint32_t which) override;
    std::string get_fill_name();
    bool get_polygons(Archi_poly_collection& polygons) override;
    bool get_width(double& width) override;
    bool get_depth(double& depth) override;
    bool get_centre(Archi_point& centre) override;
    std::string get_id_string() override;
    void set_id_string(const std::string& text) override;
    // A new hatch cutter, attached to nothing; the caller owns it.
    Archi_elem_cutter* make_cutter() override;

    // Each writes the attribute's value into its one field and marks the hatch modified.
    virtual void set_line_type_field(const Archi_attribute& attribute);
    virtual void set_pen_1(const Archi_attribute& attribute);
    virtual void set_pen_2(const Archi_attribute& attribute);
    virtual void set_fill_field(const Archi_attribute& attribute);
    virtual void set_fill_field_2(const Archi_attribute& attribute);
    virtual void set_pen_3(const Archi_attribute& attribute);
    virtual void set_pen_4(const Archi_attribute& attribute);

    // Direction kind 0.
    bool has_default_direction() const { return record.direction_kind == 0; }
    // The fill direction as a plan unit vector: (1, 0, 0) by default, else (-b, a) scaled to
    // length 1 (the default again when a and b are both 0).
    Archi_point get_direction() const;
    // The dimension point on vertex `vertex` (1-based, as the memo counts them) of the outline,
    // located by the host; false, `point` unchanged, when the host cannot locate it.
    bool get_vertex_dimension_point(std::uint32_t vertex, Archi_dimension_point& point) const;

    bool ensure_loaded() override;
    bool reload() override;
    bool load_from_host() override;
    bool export_memo(Memo_record& memo) override;
};

} // namespace Archi_frame

#pragma once

// Columns (host type 2): the first 328 bytes of the host's column record and the column's
// gables. Columns come from the plan cursor's factory; nothing in the tools makes one. Six pens,
// two fill fields (a fill, or minus a composite), a line type and a material; the position is
// the column's centre in plan.

#include "framework/database/attribute_fields.h"
#include "framework/elements/gable_element.h"
#include "framework/geometry/point.h"
#include "platform/api/column_record.h"

#include <memory>
#include <string>

namespace Archi_frame
{

// Pens 104, 108, 110, 112, 116, 118 in that order; line type 122; material 124; fills 106 and
// 114 (a composite's value negative), the composite kind set through set_fill.
struct Column_attribute_fields : Signed_index_value
{
    using R = platform::api::element::Column_record;
    static constexpr std::int16_t R::*pens[] = {&R::pen1, &R::pen2, &R::pen3,
                                                &R::pen4, &R::pen5, &R::pen6};
    static constexpr std::int16_t R::*materials[] = {&R::material};
    static constexpr std::int16_t R::*line_types[] = {&R::line_type};
    static constexpr std::int16_t R::*fills[] = {&R::fill1, &R::fill2};
    static constexpr Comp_wall_fields comp_wall = Comp_wall_fields::through_set_fill;
};

class Archi_column
    : public Archi_attribute_fields<Archi_column,
                                    Archi_gable_element<platform::api::element::Column_record, 2>,
                                    Column_attribute_fields>
{
    using Parent =
        Archi_attribute_fields<Archi_column,
                               Archi_gable_element<platform::api::element::Column_record, 2>,
                               Column_attribute_fields>;

  public:
    using Column_record = platform::api::element::Column_record;

    // A new column: with `defaults` the host's default column settings, else a zeroed record
    // of type 2. Not placed; the gables not loaded.
    explicit Archi_column(bool defaults = true) : Parent(defaults) {}
    Archi_column(const Element_record& from, Archi_drawing* drawing, const Part_reference* part)
        : Parent(from, drawing, part)
    {
    }
    // The element and the record; the copy reads its gables again on first use.
    Archi_column(const Archi_column& other) : Archi_memo(), Parent(other) {}
    ~Archi_column() override;

    // The plan cursor's factory of type 2: a column for whatever record it is given.
    static std::unique_ptr<Archi_element> make(const Element_record& record, Archi_drawing* drawing,
                                               const Part_reference* part);

    // The project cache's fill of fill 2 (selector not 0) or fill 1, the field's value passed
    // as it stands; the cache owns it. Null without a cache or such a fill.
    Archi_attribute* get_attribute(std::uint32_t which) override;
    std::int16_t get_attribute_index(std::uint32_t which) override;
    bool get_width(double& width) override;
    bool get_depth(double& depth) override;
    bool get_height(double& height) override;
    // (x, y, 0).
    bool get_centre(Archi_point& centre) override;
    std::string get_id_string() override;
    // The first 15 characters.
    void set_id_string(const std::string& text) override;

    // Each writes the attribute's value into its one field and marks the column modified.
    virtual void set_fill_1_attribute(const Archi_attribute& attribute);
    virtual void set_fill_1_structure_attribute(const Archi_attribute& attribute);
    virtual void set_fill_2_attribute(const Archi_attribute& attribute);
    virtual void set_fill_2_structure_attribute(const Archi_attribute& attribute);
    virtual void set_column_line_type_attribute(const Archi_attribute& attribute);
    virtual void set_column_material_attribute(const Archi_attribute& attribute);
    virtual void set_column_pen_attribute_1(const Archi_attribute& attribute);
    virtual void set_column_pen_attribute_2(const Archi_attribute& attribute);
    virtual void set_column_pen_attribute_3(const Archi_attribute& attribute);
    virtual void set_column_pen_attribute_4(const Archi_attribute& attribute);
    virtual void set_column_pen_attribute_5(const Archi_attribute& attribute);
    virtual void set_column_pen_attribute_6(const Archi_attribute& attribute);
};

} // namespace Archi_frame

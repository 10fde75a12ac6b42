#pragma once

// Beams (host type 3): the first 336 bytes of the host's beam record and the beam's gables.
// Beams come from the plan cursor's factory; no tool makes one. In plan a beam runs from its
// begin point to its end point: its width is that length and its centre the midpoint.

#include "framework/database/attribute_fields.h"
#include "framework/elements/gable_element.h"
#include "framework/geometry/point.h"
#include "platform/api/beam_record.h"

#include <memory>
#include <string>

namespace Archi_frame
{

// Pens 104, 112, 114, 116; line types 106, 110, 130; materials 126, 122, 128, 120, 124; fill
// 118 (tested and written in these orders). The field at 108 takes part in none.
struct Beam_attribute_fields : Signed_index_value
{
    using R = platform::api::element::Beam_record;
    static constexpr std::int16_t R::*pens[] = {&R::pen1, &R::pen2, &R::pen3, &R::pen4};
    static constexpr std::int16_t R::*materials[] = {&R::material1, &R::material2, &R::material3,
                                                     &R::material4, &R::material5};
    static constexpr std::int16_t R::*line_types[] = {&R::line_type1, &R::line_type2,
                                                      &R::line_type3};
    static constexpr std::int16_t R::*fills[] = {&R::fill};
    static constexpr Comp_wall_fields comp_wall = Comp_wall_fields::none;
};

class Archi_beam
    : public Archi_attribute_fields<Archi_beam,
                                    Archi_gable_element<platform::api::element::Beam_record, 3>,
                                    Beam_attribute_fields>
{
    using Parent =
        Archi_attribute_fields<Archi_beam,
                               Archi_gable_element<platform::api::element::Beam_record, 3>,
                               Beam_attribute_fields>;

  public:
    using Beam_record = platform::api::element::Beam_record;

    // A new beam: with `defaults` the host's default beam settings, else a zeroed record of
    // type 3. Not placed; the gables not loaded.
    explicit Archi_beam(bool defaults = true) : Parent(defaults) {}
    Archi_beam(const Element_record& from, Archi_drawing* drawing, const Part_reference* part)
        : Parent(from, drawing, part)
    {
    }
    // The element and the record; the copy reads its gables again on first use.
    Archi_beam(const Archi_beam& other) : Archi_memo(), Parent(other) {}
    ~Archi_beam() override;

    // The plan cursor's factory of type 3: a beam for whatever record it is given.
    static std::unique_ptr<Archi_element> make(const Element_record& record, Archi_drawing* drawing,
                                               const Part_reference* part);

    // The plan length from begin to end.
    bool get_width(double& width) override;
    bool get_depth(double& depth) override;
    bool get_height(double& height) override;
    // x and y become the midpoint of begin and end; z stays as given.
    bool get_centre(Archi_point& centre) override;
    std::string get_id_string() override;
    // The first 15 characters.
    void set_id_string(const std::string& text) override;

    // Each writes the attribute's value into its one field and marks the beam modified.
    virtual void set_fill_field(const Archi_attribute& attribute);
    virtual void set_line_type_1(const Archi_attribute& attribute);
    virtual void set_line_type_2(const Archi_attribute& attribute);
    virtual void set_line_type_3(const Archi_attribute& attribute);
    virtual void set_material_1(const Archi_attribute& attribute);
    virtual void set_material_2(const Archi_attribute& attribute);
    virtual void set_material_3(const Archi_attribute& attribute);
    virtual void set_material_4(const Archi_attribute& attribute);
    virtual void set_material_5(const Archi_attribute& attribute);
    virtual void set_pen_1(const Archi_attribute& attribute);
    // The field at 108, which no setter by kind writes.
    virtual void set_other_attribute(const Archi_attribute& attribute);
    virtual void set_pen_2(const Archi_attribute& attribute);
    virtual void set_pen_3(const Archi_attribute& attribute);
    virtual void set_pen_4(const Archi_attribute& attribute);
};

} // namespace Archi_frame

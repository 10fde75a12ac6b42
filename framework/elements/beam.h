#pragma once

// Beams (host type 3): the first 336 bytes of the host's beam record and the beam's gables.
// Beams come from the plan cursor's factory; no tool makes one. In plan a beam runs from its
// begin point to its end point: its width is that length and its centre the midpoint.

#include "framework/elements/gable_element.h"
#include "framework/geometry/point.h"
#include "platform/api/beam_record.h"

#include <memory>
#include <string>

namespace Archi_frame
{

class Archi_beam : public Archi_gable_element<platform::api::element::Beam_record, 3>
{
  public:
    using Beam_record = platform::api::element::Beam_record;

    // A new beam: with `defaults` the host's default beam settings, else a zeroed record of
    // type 3. Not placed; the gables not loaded.
    explicit Archi_beam(bool defaults = true) : Archi_gable_element(defaults) {}
    Archi_beam(const Element_record& from, Archi_drawing* drawing, const Part_reference* part)
        : Archi_gable_element(from, drawing, part)
    {
    }
    // The element and the record; the copy reads its gables again on first use.
    Archi_beam(const Archi_beam& other) : Archi_memo(), Archi_gable_element(other) {}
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

    // Pens 104, 112, 114, 116; line types 106, 110, 130; materials 126, 122, 128, 120, 124;
    // fill 118 (tested and written in these orders). The field at 108 takes part in none.
    bool uses_pen(const Archi_attribute& attribute) override;
    bool uses_material(const Archi_attribute& attribute) override;
    bool uses_line_type(const Archi_attribute& attribute) override;
    bool uses_fill(const Archi_attribute& attribute) override;
    void set_pen(const Archi_attribute& attribute) override;
    void set_material(const Archi_attribute& attribute) override;
    void set_line_type(const Archi_attribute& attribute) override;
    void set_fill(const Archi_attribute& attribute) override;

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

  private:
    void put(std::int16_t Beam_record::*field, const Archi_attribute& attribute);
};

} // namespace Archi_frame

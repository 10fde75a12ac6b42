#pragma once

// Arcs and elliptic arcs (element type 21): one type, told apart by the axis ratio at 216
// (exactly 1.0 for a circular arc). Everything they hold is in their 272-byte record; they have
// no memo.

#include "framework/elements/round_element.h"
#include "framework/geometry/point.h"

#include "platform/api/drawing_records.h"

#include <memory>

namespace Archi_frame
{

// What an arc is made from: the fields a new arc takes over the host's default arc.
struct Archi_arc_description
{
    std::int16_t line_type = 0;
    std::uint8_t flag = 0;
    double value_128 = 0.0;
    Archi_point centre;
    double radius = 0.0;
    double value_224 = 0.0;
    double value_232 = 0.0;
    double value_208 = 0.0;
    double axis_ratio = 1.0;
};

class Archi_arc : public Archi_round_element<platform::api::element::Arc_record, 21>
{
  public:
    // A new arc with the host's default settings, kept as they are.
    Archi_arc();
    // A new arc: the host's default arc with the description's fields.
    explicit Archi_arc(const Archi_arc_description& description);
    Archi_arc(const Element_record& record, Archi_drawing* drawing, const Part_reference* part)
        : Archi_round_element(record, drawing, part)
    {
    }
    Archi_arc(const Archi_arc& other) = default;
    ~Archi_arc() override = default;

    // The factory of type 21: an arc for an axis ratio (216) of exactly 1.0, else an elliptic
    // arc.
    static std::unique_ptr<Archi_element> make(const Element_record& record, Archi_drawing* drawing,
                                               const Part_reference* part);

    // The line-type field (106), width, depth, centre and line type: Archi_round_element.
    std::string get_id_string() override;
    // The first 15 characters; modified.
    void set_id_string(const std::string& text) override;
    // Either pen.
    bool uses_pen(const Archi_attribute& attribute) override;
    // Both pens.
    void set_pen(const Archi_attribute& attribute) override;
    virtual void set_arc_line_type(const Archi_attribute& attribute);
    virtual void set_second_pen(const Archi_attribute& attribute);
    virtual void set_first_pen(const Archi_attribute& attribute);

  protected:
    // Type only, for the elliptic arc: a zeroed record of the type, its axis ratio 0 too, so
    // that a new elliptic arc is not taken for an arc once written.
    struct Type_only
    {
    };
    explicit Archi_arc(Type_only) : Archi_round_element(false) { record.axis_ratio = 0.0; }
};

class Archi_ellipse_arc : public Archi_arc
{
  public:
    Archi_ellipse_arc() : Archi_arc(Type_only{}) {}
    Archi_ellipse_arc(const Element_record& record, Archi_drawing* drawing,
                      const Part_reference* part)
        : Archi_arc(record, drawing, part)
    {
    }
    Archi_ellipse_arc(const Archi_ellipse_arc& other) = default;
    ~Archi_ellipse_arc() override = default;

    // Twice the radius over the axis ratio; false for a ratio that is not positive and finite.
    bool get_depth(double& depth) override;
};

} // namespace Archi_frame

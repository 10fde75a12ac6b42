#pragma once

// Circles and ellipses (element type 22): one type, told apart by the axis ratio at 200 (exactly
// 1.0 for a circle). Everything they hold is in their 240-byte record; they have no memo.

#include "framework/elements/round_element.h"
#include "framework/geometry/point.h"

#include "platform/api/drawing_records.h"

#include <cstddef>
#include <cstring>
#include <memory>

namespace Archi_frame
{

// The depth of an ellipse or elliptic arc: twice the radius over the axis ratio. False, the depth
// left alone, for a ratio that is not a positive finite number, which gives no depth (a record
// with ratio 0 would answer an infinite one).
bool elliptic_depth(double radius, double axis_ratio, double& depth);

// The factory of a type whose axis ratio (the 64-bit float at `offset`) tells the round class
// (exactly 1.0) from the elliptic one.
template <class Round, class Elliptic>
std::unique_ptr<Archi_element> make_by_axis_ratio(const Element_record& record, std::size_t offset,
                                                  Archi_drawing* drawing,
                                                  const Part_reference* part)
{
    double ratio = 0.0;
    std::memcpy(&ratio, reinterpret_cast<const std::uint8_t*>(&record) + offset, sizeof ratio);
    if (ratio == 1.0)
        return std::make_unique<Round>(record, drawing, part);
    return std::make_unique<Elliptic>(record, drawing, part);
}

class Archi_circle : public Archi_round_element<platform::api::element::Circle_record, 22>
{
  public:
    // A new circle with the host's default settings, centred on the origin with radius 0 and
    // axis ratio 1 whatever the defaults say.
    Archi_circle();
    // A new circle of the centre (x and y) and radius; the host's defaults are not asked.
    Archi_circle(const Archi_point& centre, double radius);
    Archi_circle(const Element_record& record, Archi_drawing* drawing, const Part_reference* part)
        : Archi_round_element(record, drawing, part)
    {
    }
    Archi_circle(const Archi_circle& other) = default;
    ~Archi_circle() override = default;

    // The factory of type 22: a circle for an axis ratio (200) of exactly 1.0, else an ellipse.
    static std::unique_ptr<Archi_element> make(const Element_record& record, Archi_drawing* drawing,
                                               const Part_reference* part);

    // The line-type field (106), width, depth, centre and line type: Archi_round_element.
    std::string get_id_string() override;
    // The first 15 characters; modified.
    void set_id_string(const std::string& text) override;
    bool uses_pen(const Archi_attribute& attribute) override;
    void set_pen(const Archi_attribute& attribute) override;
    virtual void set_circle_line_type(const Archi_attribute& attribute);
    virtual void set_circle_pen(const Archi_attribute& attribute);

    // Neither marks the circle modified.
    void set_radius(double radius) { record.radius = radius; }
    void set_centre(const Archi_point& centre);

  protected:
    // Type only, for the ellipse: a zeroed record of the type, its axis ratio 0 too, so that a
    // new ellipse is not taken for a circle once written.
    struct Type_only
    {
    };
    explicit Archi_circle(Type_only) : Archi_round_element(false) { record.axis_ratio = 0.0; }
};

class Archi_ellipse : public Archi_circle
{
  public:
    Archi_ellipse() : Archi_circle(Type_only{}) {}
    Archi_ellipse(const Element_record& record, Archi_drawing* drawing, const Part_reference* part)
        : Archi_circle(record, drawing, part)
    {
    }
    Archi_ellipse(const Archi_ellipse& other) = default;
    ~Archi_ellipse() override = default;

    // Twice the radius over the axis ratio; false for a ratio that is not positive and finite.
    bool get_depth(double& depth) override;
};

} // namespace Archi_frame

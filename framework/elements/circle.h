#pragma once

// Circles and ellipses (element type 22): one type, told apart by the axis ratio at 200 (exactly
// 1.0 for a circle). Everything they hold is in their 240-byte record; they have no memo.

#include "framework/elements/record_element.h"
#include "framework/geometry/point.h"

#include "platform/api/drawing_records.h"

namespace Archi_frame
{

class Archi_circle : public Archi_memoless_element<platform::api::element::Circle_record, 22>
{
  public:
    // A new circle with the host's default settings, centred on the origin with radius 0 and
    // axis ratio 1 whatever the defaults say.
    Archi_circle();
    // A new circle of the centre (x and y) and radius; the host's defaults are not asked.
    Archi_circle(const Archi_point& centre, double radius);
    Archi_circle(const Element_record& record, Archi_drawing* drawing, const Part_reference* part)
        : Archi_memoless_element(record, drawing, part)
    {
    }
    Archi_circle(const Archi_circle& other) = default;
    ~Archi_circle() override = default;

    std::int16_t get_line_type_index() const { return record.line_type; }
    // Twice the radius.
    bool get_width(double& width) override;
    // Twice the radius; an ellipse divides by its axis ratio.
    bool get_depth(double& depth) override;
    // The centre with z 0.
    bool get_centre(Archi_point& centre) override;
    std::string get_id_string() override;
    // The first 15 characters; modified.
    void set_id_string(const std::string& text) override;
    bool uses_pen(const Archi_attribute& attribute) override;
    void set_pen(const Archi_attribute& attribute) override;
    bool uses_line_type(const Archi_attribute& attribute) override;
    void set_line_type(const Archi_attribute& attribute) override;
    virtual void set_circle_line_type(const Archi_attribute& attribute);
    virtual void set_circle_pen(const Archi_attribute& attribute);

    // Neither marks the circle modified.
    void set_radius(double radius) { record.radius = radius; }
    void set_centre(const Archi_point& centre);

  protected:
    // Type only, for the ellipse.
    struct Type_only
    {
    };
    explicit Archi_circle(Type_only) : Archi_memoless_element(false) {}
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

    bool get_depth(double& depth) override;
};

} // namespace Archi_frame

#pragma once

// A plain line of the plan (element type 19). The line keeps the first 232 bytes of the host's
// element record beside its header copy and brings the two into line whenever the record goes
// to or comes from the host; bytes it does not know are carried unchanged. A line has no memo.

#include "framework/database/element.h"
#include "framework/geometry/point.h"

#include "platform/api/element_records.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Archi_frame
{

class Archi_dimension_point;
class Archi_line_type;

class Archi_line : public Archi_element
{
  public:
    static constexpr std::uint32_t element_type = 19;
    // The node kind of a line's end in the host's node references ('NTOC').
    static constexpr std::uint32_t end_node_kind = 39;

    using Record = platform::api::element::Line_record;

    // A new line with the host's default line settings; not placed, modified.
    Archi_line();
    // A line read from the project.
    Archi_line(const Element_record& record, Archi_drawing* drawing, const Part_reference* part);
    Archi_line(const Archi_line& other);
    Archi_line& operator=(const Archi_line& other);
    ~Archi_line() override;

    static std::unique_ptr<Archi_element> make(const Element_record& record, Archi_drawing* drawing,
                                               const Part_reference* part);

    // Changes the placed line in place (the values record, else its own record), or creates it.
    bool store() override;
    bool store(const Element_record* values);
    // Places the line as a new one through the drawing, else its own; a placed line is
    // replaced (the new one made first), with a new GUID.
    bool create() override;
    bool create(Archi_drawing* drawing);
    // Reads the placed line; on failure the line stays as it was.
    bool read() override;

    // The line type, as every drawing element answers here.
    std::uint16_t get_line_type_index() override;
    // The length in plan.
    bool get_width(double& width) override;
    // x and y of the midpoint; z stays as it was.
    bool get_centre(Archi_point& centre) override;
    bool uses_pen(const Archi_attribute& attribute) override;
    bool uses_line_type(const Archi_attribute& attribute) override;
    // Both pens.
    void set_pen(const Archi_attribute& attribute) override;
    void set_line_type(const Archi_attribute& attribute) override;
    virtual void set_own_line_type(const Archi_attribute& attribute);
    virtual void set_second_pen(const Archi_attribute& attribute);
    virtual void set_first_pen(const Archi_attribute& attribute);

    // The element as a line, or null when it is none.
    static Archi_line* cast(Archi_element* element);
    static const Archi_line* cast(const Archi_element* element);

    // The project's cached line type of the line (the cache keeps it), or null.
    Archi_line_type* get_line_type_attribute();
    // Its name; empty without one.
    std::string get_line_type_name();
    // The dimension point of end 1 (begin) or 2 (end), its position asked of the host; false,
    // with the output untouched, when the host cannot give it.
    bool get_dimension_point(std::uint32_t end, Archi_dimension_point& point);

    // ---- The record.
    const Record& get_record() const { return record; }
    Archi_point get_begin() const { return Archi_point(record.begin_x, record.begin_y, 0.0); }
    Archi_point get_end() const { return Archi_point(record.end_x, record.end_y, 0.0); }
    // x and y of the point; modified.
    void set_begin(const Archi_point& point);
    void set_end(const Archi_point& point);
    std::int16_t get_first_pen() const { return record.pen; }
    std::int16_t get_second_pen() const { return record.pen2; }
    std::int16_t get_line_type() const { return record.line_type; }

  private:
    void take(const Element_record& buffer);
    void put(Element_record& buffer) const;

    Record record;
};

} // namespace Archi_frame

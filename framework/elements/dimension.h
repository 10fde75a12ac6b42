#pragma once

// Dimensions: linear (element type 11), radial (12), level (13) and angle (14), under one
// abstract base. The linear dimension keeps its measured points in the memo (@80, 344-byte
// dimension-point records) with their number at 472 of its record; the others have no memo.

#include "framework/database/memo.h"
#include "framework/elements/dimension_point.h"
#include "framework/elements/record_element.h"
#include "framework/geometry/point.h"

#include "platform/api/drawing_records.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Archi_frame
{

using Element_mask = platform::api::element::Element_mask;

class Archi_dimension_base : public Archi_element
{
  public:
    Archi_dimension_base() : Archi_element(0u) {}
    explicit Archi_dimension_base(std::uint32_t type) : Archi_element(type) {}
    Archi_dimension_base(const Element_header& header, Archi_drawing* drawing,
                         const Part_reference* part)
        : Archi_element(header, drawing, part)
    {
    }
    Archi_dimension_base(const Archi_dimension_base& other) = default;
    ~Archi_dimension_base() override = default;
};

class Archi_dimension_memo : public virtual Archi_memo
{
  public:
    Archi_dimension_memo() = default;
    // Copies the points; a copy made on its own starts not loaded.
    Archi_dimension_memo(const Archi_dimension_memo& other);
    Archi_dimension_memo& operator=(const Archi_dimension_memo& other);

    // Appends the point, loading the memo first when it is not; the memo is loaded afterwards.
    bool add_point(const Archi_dimension_point& point);
    // Empties the list; the loaded flag stays.
    void clear_points() { points.clear(); }
    // False for an index outside the list or a memo that cannot be loaded.
    bool remove_point(std::int32_t index);
    // The point at the index; the one shared empty point for an index outside the list or a
    // memo that cannot be loaded.
    const Archi_dimension_point& get_point(std::int32_t index);
    bool has_points() const { return !points.empty(); }
    std::size_t point_count() const { return points.size(); }

    // The points of the memo's handle: `count` of them, but never more than the handle holds
    // whole; all it holds when the count is 0.
    bool read_points(const Memo_record& memo, std::int32_t count);
    // The points into a fresh handle of the memo record and their number into `count`.
    bool write_points(Memo_record& memo, std::int32_t& count);

  protected:
    std::vector<Archi_dimension_point> points;
};

class Archi_dimension : public Archi_record_element<platform::api::element::Dimension_record, 11,
                                                    Archi_dimension_base>,
                        public Archi_dimension_memo
{
  public:
    // A new linear dimension with the host's default settings and no point.
    Archi_dimension() : Archi_record_element(true) {}
    Archi_dimension(const Element_record& record, Archi_drawing* drawing,
                    const Part_reference* part)
        : Archi_record_element(record, drawing, part)
    {
    }
    // Copies the points; the copy's memo starts not loaded.
    Archi_dimension(const Archi_dimension& other);
    ~Archi_dimension() override = default;

    static std::unique_ptr<Archi_element> make(const Element_record& record, Archi_drawing* drawing,
                                               const Part_reference* part);

    bool store() override { return store(nullptr, nullptr); }
    bool store(const Element_record* mask, const Memo_record* memo);
    bool create() override { return create(nullptr); }
    bool create(Archi_drawing* drawing);
    // The record again; the points are read anew at the next use.
    bool read() override;

    bool uses_pen(const Archi_attribute& attribute) override;
    void set_pen(const Archi_attribute& attribute) override;
    bool uses_font(const Archi_attribute& attribute) override;
    void set_font(const Archi_attribute& attribute) override;
    virtual void set_dimension_font(const Archi_attribute& attribute);
    virtual void set_first_pen(const Archi_attribute& attribute);
    virtual void set_third_pen(const Archi_attribute& attribute);
    virtual void set_second_pen(const Archi_attribute& attribute);

    // A point at the plan position (z ignored), both its positions there, taking the
    // dimension's values at 124 and 128.
    bool add_point(const Archi_point& position);
    // A point made from the given one's positions and leading block, the rest as above.
    bool add_point(const Archi_dimension_point& point);
    // Each in order; false at the first that cannot be added (those before it stay).
    bool add_points(const std::vector<Archi_point>& positions);
    bool add_points(const std::vector<Archi_dimension_point>& given);
    // Exactly the given points, in order.
    bool set_points(const std::vector<Archi_point>& positions);
    bool set_points(const std::vector<Archi_dimension_point>& given);
    // The record and points as the host's default linear dimension, the fields the mask
    // selects (all of them without one); a dimension in no drawing too. The record copy keeps
    // its fields (its count follows the points).
    bool store_as_default(const Element_mask* mask);

    bool ensure_loaded() override;
    bool reload() override;
    bool load_from_host() override;
    bool export_memo(Memo_record& memo) override;

  private:
    Archi_dimension_point made_point(const double position[2], const double second[2],
                                     const Archi_dimension_point* leading) const;
    void count_points();
};

// The dimensions without a memo: a record copy with three (level: two) pen fields.
class Archi_dimension_radial
    : public Archi_memoless_element<platform::api::element::Radial_dimension_record, 12,
                                    Archi_dimension_base>
{
  public:
    Archi_dimension_radial() : Archi_memoless_element(false) {}
    Archi_dimension_radial(const Element_record& record, Archi_drawing* drawing,
                           const Part_reference* part)
        : Archi_memoless_element(record, drawing, part)
    {
    }

    static std::unique_ptr<Archi_element> make(const Element_record& record, Archi_drawing* drawing,
                                               const Part_reference* part)
    {
        return std::make_unique<Archi_dimension_radial>(record, drawing, part);
    }
    bool uses_pen(const Archi_attribute& attribute) override;
    void set_pen(const Archi_attribute& attribute) override;
    virtual void set_first_pen(const Archi_attribute& attribute);
    virtual void set_second_pen(const Archi_attribute& attribute);
    virtual void set_third_pen(const Archi_attribute& attribute);
};

class Archi_dimension_level
    : public Archi_memoless_element<platform::api::element::Level_dimension_record, 13,
                                    Archi_dimension_base>
{
  public:
    Archi_dimension_level() : Archi_memoless_element(false) {}
    Archi_dimension_level(const Element_record& record, Archi_drawing* drawing,
                          const Part_reference* part)
        : Archi_memoless_element(record, drawing, part)
    {
    }

    static std::unique_ptr<Archi_element> make(const Element_record& record, Archi_drawing* drawing,
                                               const Part_reference* part)
    {
        return std::make_unique<Archi_dimension_level>(record, drawing, part);
    }
    bool uses_pen(const Archi_attribute& attribute) override;
    void set_pen(const Archi_attribute& attribute) override;
    virtual void set_first_pen(const Archi_attribute& attribute);
    virtual void set_second_pen(const Archi_attribute& attribute);
};

class Archi_dimension_angle
    : public Archi_memoless_element<platform::api::element::Angle_dimension_record, 14,
                                    Archi_dimension_base>
{
  public:
    Archi_dimension_angle() : Archi_memoless_element(false) {}
    Archi_dimension_angle(const Element_record& record, Archi_drawing* drawing,
                          const Part_reference* part)
        : Archi_memoless_element(record, drawing, part)
    {
    }

    static std::unique_ptr<Archi_element> make(const Element_record& record, Archi_drawing* drawing,
                                               const Part_reference* part)
    {
        return std::make_unique<Archi_dimension_angle>(record, drawing, part);
    }
    bool uses_pen(const Archi_attribute& attribute) override;
    void set_pen(const Archi_attribute& attribute) override;
    virtual void set_first_pen(const Archi_attribute& attribute);
    virtual void set_second_pen(const Archi_attribute& attribute);
    virtual void set_third_pen(const Archi_attribute& attribute);
};

} // namespace Archi_frame

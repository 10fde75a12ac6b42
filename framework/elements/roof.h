#pragma once

// Roofs (host type 9): one sloped plane over a polygonal outline. The record holds the plane (a
// pivot line in plan, its level, a further height, the slope angle and which side rises); the
// memo holds the outline and a list of 16-byte records that only the host reads, carried
// through unchanged and in order. A roof that is not placed never loads its memo, so a new roof
// can be changed in memory but not written.

#include "framework/database/attribute_fields.h"
#include "framework/database/polygon_memo.h"
#include "framework/elements/record_element.h"
#include "framework/geometry/point.h"
#include "framework/geometry/segment.h"
#include "platform/api/roof_records.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Archi_frame
{

class Archi_attribute;
class Archi_poly_collection;

class Archi_roof_memo : public Archi_polygon_memo
{
  public:
    using Extra_record = std::array<std::uint8_t, platform::api::element::roof_extra_record_size>;

    Archi_roof_memo() = default;
    Archi_roof_memo(const Archi_roof_memo& other);
    Archi_roof_memo& operator=(const Archi_roof_memo& other);
    ~Archi_roof_memo() override;

    const std::vector<Extra_record>& get_extra_records() const { return extras; }

    // The outline, then the extra records: as many whole 16-byte records as the handle at 48
    // holds (a trailing partial record is dropped). False, with no extra records, when the
    // outline does not read.
    bool read_memo(const Polygon_counts& counts, const Memo_record& memo);
    // The outline (without vertex ids and heights) and the extra records into new handles of
    // the memo, the counts filled. Without extra records the handle at 48 stays empty. False
    // when a handle cannot be had (the handles already set are the caller's to dispose).
    bool write_memo(Polygon_counts& counts, Memo_record& memo) const;

  protected:
    std::vector<Extra_record> extras;
};

// Pens 104, 110, 112, 114; materials 118, 120, 122; line type 106; fill 108 (a composite's
// value negative), the composite kind written straight into the fill field.
struct Roof_attribute_fields : Signed_index_value
{
    using R = platform::api::element::Roof_record;
    static constexpr std::int16_t R::*pens[] = {&R::pen1, &R::pen2, &R::pen3, &R::pen4};
    static constexpr std::int16_t R::*materials[] = {&R::material1, &R::material2, &R::material3};
    static constexpr std::int16_t R::*line_types[] = {&R::line_type};
    static constexpr std::int16_t R::*fills[] = {&R::fill};
    static constexpr Comp_wall_fields comp_wall = Comp_wall_fields::fills;
};

class Archi_roof
    : public Archi_attribute_fields<Archi_roof,
                                    Archi_record_element<platform::api::element::Roof_record, 9>,
                                    Roof_attribute_fields>,
      public Archi_roof_memo
{
    using Parent =
        Archi_attribute_fields<Archi_roof,
                               Archi_record_element<platform::api::element::Roof_record, 9>,
                               Roof_attribute_fields>;

  public:
    using Roof_record = platform::api::element::Roof_record;

    // A new roof: a zeroed record of type 9 (the host gives no default roof) and no outline.
    Archi_roof();
    Archi_roof(const Element_record& record, Archi_drawing* drawing, const Part_reference* part);
    // The record, then its memo parsed at once with the record's counts; loaded when it reads.
    Archi_roof(const Element_record& record, const Memo_record& memo, Archi_drawing* drawing);
    // The record and the memo's content; the copy's memo is not loaded.
    Archi_roof(const Archi_roof& other);
    Archi_roof& operator=(const Archi_roof& other);
    ~Archi_roof() override;

    static std::unique_ptr<Archi_element> make(const Element_record& record, Archi_drawing* drawing,
                                               const Part_reference* part);
    static Archi_roof* cast(Archi_element* element);

    bool store() override { return store(nullptr, nullptr); }
    bool store(const Element_record* values, const Memo_record* memo);
    bool create() override { return create(nullptr); }
    bool create(Archi_drawing* drawing);
    // The record and header again; an outline loaded before stays.
    bool read() override;

    // The fill or (field negative) composite of the fill field; the selector is not looked at.
    Archi_attribute* get_attribute(std::uint32_t which) override;
    std::int16_t get_attribute_index(std::uint32_t which) override;
    std::string get_fill_name();
    bool get_polygons(Archi_poly_collection& polygons) override;
    bool slot15_query() override { return true; }
    // The slope angle; true.
    bool slot15_query(double& angle) const;
    bool get_width(double& width) override;
    bool get_depth(double& depth) override;
    bool get_centre(Archi_point& centre) override;
    std::string get_id_string() override;
    void set_id_string(const std::string& text) override;

    // Each writes the attribute's value into its one field and marks the roof modified.
    virtual void set_fill_field(const Archi_attribute& attribute);
    virtual void set_fill_field_2(const Archi_attribute& attribute);
    virtual void set_line_type_field(const Archi_attribute& attribute);
    virtual void set_material_1(const Archi_attribute& attribute);
    virtual void set_material_2(const Archi_attribute& attribute);
    virtual void set_material_3(const Archi_attribute& attribute);
    virtual void set_pen_1(const Archi_attribute& attribute);
    virtual void set_pen_2(const Archi_attribute& attribute);
    virtual void set_pen_3(const Archi_attribute& attribute);
    virtual void set_pen_4(const Archi_attribute& attribute);

    // The pivot line, both ends at the level.
    Archi_segment get_pivot_line() const;
    // The plan ends of the segment, and the mean of their heights as the level; the roof is
    // not marked modified.
    void set_pivot_line(const Archi_segment& line);
    double& level_ref() { return record.level; }
    double& offset_ref() { return record.height_offset; }
    double& angle_ref() { return record.angle; }

    // The plan unit normal of the pivot line (to its right).
    Archi_point pivot_normal() const;
    // The direction in which heights grow, and the one towards the top: the pivot normal or
    // its reverse, by the side flag and the sign of the angle.
    Archi_point height_normal() const;
    Archi_point top_normal() const;
    // The plane's height over the plan point, above the roof's story (level and offset
    // everywhere when the pivot line has no length).
    double height_at(Archi_point point) const;
    // The same plus the level of the roof's story (from the project's story list).
    double elevation_at(Archi_point point) const;
    // The elevation at the outline's point farthest up the slope; without an outline, the
    // elevation at the pivot line.
    double top_elevation();

    bool ensure_loaded() override;
    bool reload() override;
    bool load_from_host() override;
    bool export_memo(Memo_record& memo) override;

  private:
    // The pivot line has a plan length, so a direction across it.
    bool has_pivot_direction() const;
};

} // namespace Archi_frame

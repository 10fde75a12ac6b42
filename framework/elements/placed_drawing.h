#pragma once

// Placed drawings (host type 30): a drawing placed in the plan with a scale, an angle, an origin
// and a boundary polygon in its memo, and a link the host reports on request ('GDLN': a linked
// GUID, a file location and two texts).
//
// store and create write the record alone: the boundary a drawing holds in memory reaches the
// project only through change_with_memo. A placed drawing's store sends the project's own
// memo back with the record, so the stored boundary stays as it is.

#include "framework/database/polygon_memo.h"
#include "framework/elements/record_element.h"
#include "framework/geometry/point.h"
#include "framework/geometry/polygon.h"
#include "platform/api/placed_drawing_records.h"

#include <cstdint>
#include <memory>
#include <string>

namespace IO
{
class Location;
}

namespace Archi_frame
{

class Archi_attribute;
class Archi_object;

class Archi_placed_drawing
    : public Archi_record_element<platform::api::element::Placed_drawing_record, 30>,
      public Archi_polygon_memo
{
  public:
    using Placed_drawing_record = platform::api::element::Placed_drawing_record;
    using Drawing_link_record = platform::api::element::Drawing_link_record;

    // A new drawing: a zeroed record of type 30 (the host has no default drawing), no boundary.
    Archi_placed_drawing();
    Archi_placed_drawing(const Element_record& record, Archi_drawing* drawing,
                         const Part_reference* part);
    // The element and the record, not the boundary: the copy loads its own on first use (a copy
    // that is not placed has none to load).
    Archi_placed_drawing(const Archi_placed_drawing& other);
    ~Archi_placed_drawing() override;

    static std::unique_ptr<Archi_element> make(const Element_record& record, Archi_drawing* drawing,
                                               const Part_reference* part);
    static Archi_placed_drawing* cast(Archi_element* element);

    // Changes a placed drawing in place (the mask defaults to the record), creates one that is
    // not placed; the memo argument is ignored and the held boundary is not written.
    bool store() override { return store(nullptr, nullptr); }
    bool store(const Element_record* mask, const Memo_record* memo);
    // Places the drawing as a new one without a memo (the host refuses a record whose counts
    // say it has a boundary).
    bool create() override { return create(nullptr); }
    bool create(Archi_drawing* drawing);
    // The record and header again; a boundary loaded before stays.
    bool read() override;
    // Writes the record and the held boundary together (the project's boundary when the held
    // one cannot be exported); false when neither can be had.
    bool change_with_memo(Archi_drawing* drawing = nullptr);

    bool uses_pen(const Archi_attribute& attribute) override;
    bool uses_line_type(const Archi_attribute& attribute) override;
    void set_pen(const Archi_attribute& attribute) override;
    void set_line_type(const Archi_attribute& attribute) override;
    // Each writes the attribute's value into its one field and marks the drawing modified.
    virtual void set_line_type_field(const Archi_attribute& attribute);
    virtual void set_pen_field(const Archi_attribute& attribute);

    // The name and code: the record's own when its kind is 2 or the host reports no link, else
    // the link's. Each is read no further than its field, terminated or not.
    std::string get_name_text() const;
    std::string get_code_text() const;

    // The link's fields; 0, the null GUID or false when the host reports no link.
    std::uint32_t get_link_kind() const;
    Host_guid get_link_guid() const;
    std::uint32_t get_link_value() const;
    bool get_link_flag() const;
    // The link's file location, the caller's to delete; null when the host reports no link.
    std::unique_ptr<IO::Location> get_link_location() const;
    // The path text of that location; empty without a location or when it has no path text.
    std::string get_link_path() const;

    Host_guid get_reference_guid() const { return record.reference_guid; }
    // The origin in the plan, z 0.
    Archi_point get_origin() const;
    double get_angle() const { return record.angle; }
    double get_scale_1() const { return record.scale_1; }
    double get_scale_2() const { return record.scale_2; }

    // The boundary in the coordinates of the drawing's source: moved by minus the origin,
    // turned by the angle and scaled by 1 / (scale 1 x scale 2), z 0. Empty when the boundary
    // cannot be loaded or a scale factor leaves no finite, non-zero scale (a factor of 0).
    Archi_polygon get_source_polygon();

    // The library-part object at the record's index 732 in the project's plan, the caller's;
    // null for an index below 1, a failed look-up or an element that is no object.
    std::unique_ptr<Archi_object> get_linked_object() const;

    bool ensure_loaded() override;
    bool reload() override;
    bool load_from_host() override;
    // The boundary without vertex ids and heights; the counts at 792 filled.
    bool export_memo(Memo_record& memo) override;

  private:
    // One 'GDLN' query into `link`. The host's pointer block is freed and its location deleted
    // whatever the answer, except that on success a location is handed to `keep` when given.
    bool query_link(Drawing_link_record& link, std::unique_ptr<IO::Location>* keep = nullptr) const;
    bool parse(const Memo_record& memo);

    // The counts of the boundary the project holds, as the host last answered them. An export
    // fills the record's counts for the held boundary, which store does not send.
    Polygon_counts stored_counts;
};

} // namespace Archi_frame

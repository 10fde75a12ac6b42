#pragma once

// One zone (room) of the host (type 17): a library-part element placed from a zone stamp, with
// parameters, gables and its plan outline in a polygon memo; all three load and export
// together. The area tools read zones (outline, category, name, number) and create new ones
// from a prototype made for "Basic Zone Stamp".

#include "framework/database/polygon_memo.h"
#include "framework/libpart/lib_part.h"

#include "platform/api/element_records.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Archi_frame
{

using Zone_record = platform::api::element::Zone_record;

class Archi_zone : public Archi_lib_part, public Archi_polygon_memo
{
  public:
    static constexpr std::uint32_t element_type = 17;

    // A new zone for the part at the record's index.
    explicit Archi_zone(const Libpart_record& part);
    // A zone read from the project: the record's first 592 bytes; an empty outline.
    Archi_zone(const Element_record& record, Archi_drawing* drawing,
               const Part_reference* part = nullptr);
    // The parameters and index (not the gables), the outline, the record and the loaded flag.
    Archi_zone(const Archi_zone& other);
    Archi_zone& operator=(const Archi_zone& other);
    ~Archi_zone() override;

    // The plan cursor's factory of type 17.
    static std::unique_ptr<Archi_element> make(const Element_record& record, Archi_drawing* drawing,
                                               const Part_reference* part);
    // The host's default zone of the variation for the zone-stamp part; no outline, and the
    // parameters are the part's on first use. Null without defaults.
    static std::unique_ptr<Archi_zone> make_from_part(const Libpart_record& part,
                                                      std::uint32_t variation);
    static Archi_zone* cast(Archi_element* element);

    // ---- The memo: an unplaced zone is loaded only once it has an outline.
    bool ensure_loaded() override;
    bool reload() override;
    bool load_from_host() override;
    bool export_memo(Memo_record& memo) override;

    // ---- The life cycle, as the object's: write, re-read the parameters, write again.
    bool store() override;
    bool create() override;
    bool create(Archi_drawing* drawing);
    bool read() override;

    // ---- Queries.
    // A copy of the outline at the end of the collection (nothing without one); true.
    bool get_polygons(Archi_poly_collection& polygons) override;
    // The outline's bounding box; false without an outline.
    bool get_width(double& width) override;
    bool get_depth(double& depth) override;
    bool get_centre(Archi_point& centre) override;
    std::string get_id_string() override;
    void set_id_string(const std::string& text) override;
    bool uses_zone_cat(const Archi_attribute& attribute) override;
    bool uses_pen(const Archi_attribute& attribute) override;
    void set_zone_cat(const Archi_attribute& attribute) override;
    void set_pen(const Archi_attribute& attribute) override;
    std::uint32_t* get_libpart_index_field() override { return &record.stamp_index; }
    virtual void put_pen(const Archi_attribute& attribute);
    virtual void put_zone_cat(const Archi_attribute& attribute);

    std::string get_name() const;
    std::string get_number() const;
    std::int16_t get_category() const { return record.category; }
    const Zone_record& get_record() const { return record; }
    // Callers that change fields call set_modified; the header inside stays the element's.
    Zone_record& get_record() { return record; }

  protected:
    void record_out(Element_record& out) const override;
    void record_in(const Element_record& in) override;

  private:
    Zone_record record;
};

} // namespace Archi_frame

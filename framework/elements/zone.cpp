// The zone: its memo of outline, parameters and gables, and its writes into the project.

#include "framework/elements/zone.h"

#include "framework/base/host_api.h"
#include "framework/database/attribute.h"
#include "framework/geometry/poly_collection.h"

#include <algorithm>
#include <cstring>

namespace Archi_frame
{

namespace api = platform::api;

// The part's index is kept twice, in the library-part base and in the record's stamp_index, and
// both are set from the same value. The header is copied from the base, which is already built at
// this point.
Archi_zone::Archi_zone(const Libpart_record& part)
    : Archi_lib_part(element_type, std::uint32_t(part.index))
{
    record.header = get_header();
    record.stamp_index = std::uint32_t(part.index);
}

// The base needs the stamp index before the record member is filled, so it is read straight from
// the source through the zone's view of it.
Archi_zone::Archi_zone(const Element_record& source, Archi_drawing* drawing,
                       const Part_reference* part)
    : Archi_lib_part(source.header, reinterpret_cast<const Zone_record*>(&source)->stamp_index,
                     drawing, part)
{
    take_part(record, source);
}

// The most derived class initialises a virtual base itself, so Archi_memo is named here; left out,
// it would be default-constructed and the copy would lose the loaded flag.
Archi_zone::Archi_zone(const Archi_zone& other)
    : Archi_memo(other), Archi_lib_part(other), Archi_polygon_memo(other), record(other.record)
{
}

Archi_zone& Archi_zone::operator=(const Archi_zone& other)
{
    if (&other == this)
        return *this;
    Archi_lib_part::operator=(other);
    Archi_polygon_memo::operator=(other);
    record = other.record;
    return *this;
}

Archi_zone::~Archi_zone() = default;

std::unique_ptr<Archi_element> Archi_zone::make(const Element_record& record,
                                                Archi_drawing* drawing, const Part_reference* part)
{
    return std::make_unique<Archi_zone>(record, drawing, part);
}

std::unique_ptr<Archi_zone> Archi_zone::make_from_part(const Libpart_record& part,
                                                       std::uint32_t variation)
{
    Element_record defaults;
    defaults.header.type = element_type;
    defaults.header.variation = variation;
    Memo_record memo;
    const bool read = host_element_default_settings(defaults, memo) == api::err_ok;
    // Only the record is used further on, so the memo is released whether or not the read
    // succeeded.
    host_dispose_memo(memo);
    if (!read)
        return nullptr;
    defaults.header.has_memo = 1;
    // Replaces the stamp of the default settings with the requested part before the constructor
    // reads the index from this field.
    reinterpret_cast<Zone_record*>(&defaults)->stamp_index = std::uint32_t(part.index);
    return std::make_unique<Archi_zone>(defaults, nullptr, nullptr);
}

Archi_zone* Archi_zone::cast(Archi_element* element)
{
    return dynamic_cast<Archi_zone*>(element);
}

// ---- The memo.

bool Archi_zone::ensure_loaded()
{
    if (is_loaded())
        return true;
    if (is_placed())
        return load_from_host();
    // An unplaced zone waits for its outline; then it needs parameters too.
    bool loaded = has_polygon();
    // Parameters already present are kept; the defaults are fetched only when there are none.
    // Without an outline the flag stays false, so a later call tries again.
    if (loaded && !has_parameters())
        loaded = load_defaults();
    set_loaded(loaded);
    return loaded;
}

bool Archi_zone::reload()
{
    if (is_placed())
        return load_from_host();
    // For an unplaced zone the outline alone decides here; unlike ensure_loaded, this fetches no
    // parameters.
    set_loaded(has_polygon());
    return is_loaded();
}

bool Archi_zone::load_from_host()
{
    // This cannot loop, because ensure_loaded calls back here only for a placed zone.
    if (!is_placed())
        return ensure_loaded();
    set_loaded(false);
    Memo_record memo;
    bool read = get_memo(memo);
    // The first reader that fails skips the rest. The memo is released on both paths below, and
    // the zone counts as loaded only if outline, parameters and gables were all read.
    if (read)
        read = Archi_polygon_memo::read_memo(record.counts, memo);
    if (read)
        read = Archi_parameter_memo::read_memo(memo);
    if (read)
        read = Archi_gable_memo::read_memo(memo);
    host_dispose_memo(memo);
    set_loaded(read);
    return read;
}

bool Archi_zone::export_memo(Memo_record& memo)
{
    if (!ensure_loaded())
        return false;
    // Cleared first, so that the release after a failed writer finds only what these writers put
    // in. On success the filled memo is left for the caller to release.
    memo = Memo_record{};
    if (Archi_polygon_memo::write_memo(record.counts, memo, false, false) &&
        Archi_parameter_memo::write_memo(memo) && Archi_gable_memo::write_memo(memo))
        return true;
    host_dispose_memo(memo);
    return false;
}

// ---- Writes.

void Archi_zone::record_out(Element_record& out) const
{
    put_part(out, record);
    // Written after the record part, so the element's own header replaces the copy inside the
    // record. record_in restores it in the same way after taking a record over.
    out.header = get_header();
}

void Archi_zone::record_in(const Element_record& in)
{
    take_part(record, in);
    record.header = get_header();
}

bool Archi_zone::store()
{
    return store_in_two_passes();
}

bool Archi_zone::create(Archi_drawing* drawing)
{
    return create_in_two_passes(drawing);
}

bool Archi_zone::create()
{
    // The project plan is passed only when the zone has no drawing of its own.
    return create(get_drawing() != nullptr ? nullptr : project_plan());
}

bool Archi_zone::read()
{
    return read_record();
}

// ---- Queries.

bool Archi_zone::get_polygons(Archi_poly_collection& polygons)
{
    if (ensure_loaded() && has_polygon())
        polygons.add_polygon(polygon);
    return true;
}

bool Archi_zone::get_width(double& width)
{
    if (!ensure_loaded() || !has_polygon())
        return false;
    width = polygon.get_bounds().get_size(0);
    return true;
}

bool Archi_zone::get_depth(double& depth)
{
    if (!ensure_loaded() || !has_polygon())
        return false;
    depth = polygon.get_bounds().get_size(1);
    return true;
}

// Gives the middle of the axis-aligned bounding box, not the centre of area: a box from (2, 1) to
// (6, 4) gives (4, 2.5). Only x and y are set; z keeps the caller's value.
bool Archi_zone::get_centre(Archi_point& centre)
{
    if (!ensure_loaded() || !has_polygon())
        return false;
    const Archi_box box = polygon.get_bounds();
    centre.set_x((box.get_min(0) + box.get_max(0)) / 2.0);
    centre.set_y((box.get_min(1) + box.get_max(1)) / 2.0);
    return true;
}

std::string Archi_zone::get_id_string()
{
    // The length is capped at the field's size, since a completely filled field has no terminating
    // zero.
    return std::string(record.identifier, ::strnlen(record.identifier, sizeof record.identifier));
}

void Archi_zone::set_id_string(const std::string& text)
{
    std::memset(record.identifier, 0, sizeof record.identifier);
    // At most size - 1 bytes are copied into the zeroed field, so longer text is cut and the last
    // byte stays zero.
    std::memcpy(record.identifier, text.data(),
                std::min(text.size(), sizeof record.identifier - 1));
    set_modified();
}

std::string Archi_zone::get_name() const
{
    return std::string(record.name, ::strnlen(record.name, sizeof record.name));
}

std::string Archi_zone::get_number() const
{
    return std::string(record.number, ::strnlen(record.number, sizeof record.number));
}

bool Archi_zone::uses_zone_cat(const Archi_attribute& attribute)
{
    return attribute.signed_index() == record.category;
}

bool Archi_zone::uses_pen(const Archi_attribute& attribute)
{
    return attribute.signed_index() == record.pen;
}

void Archi_zone::set_zone_cat(const Archi_attribute& attribute)
{
    // Goes through the virtual put_zone_cat, so a derived class that overrides it changes this
    // setter too; set_pen and put_pen are paired likewise.
    put_zone_cat(attribute);
}

void Archi_zone::set_pen(const Archi_attribute& attribute)
{
    put_pen(attribute);
}

void Archi_zone::put_pen(const Archi_attribute& attribute)
{
    record.pen = attribute.signed_index();
    set_modified();
}

void Archi_zone::put_zone_cat(const Archi_attribute& attribute)
{
    record.category = attribute.signed_index();
    set_modified();
}

} // namespace Archi_frame

/*
 * Keeps a drawing placed in the project, with its boundary polygon, its pen and line type, and its
 * link to a source. Two sets of counts run through the code: record.counts goes out with a write
 * and may describe an edited polygon, while stored_counts describes the boundary the project
 * holds. Loading parses the project's memo with stored_counts, and exporting fills record.counts.
 * store and create leave an edited boundary behind, and change_with_memo is the way to send it.
 * Each successful write or read brings the two sets together again. Link details are not cached,
 * so each link getter that needs them asks the host anew.
 */
#include "framework/elements/placed_drawing.h"

#include "framework/base/host_api.h"
#include "framework/base/project_services.h"
#include "framework/database/attribute.h"
#include "framework/database/memo.h"
#include "framework/database/outline_element.h"
#include "framework/database/plan.h"
#include "framework/elements/memo_steps.h"
#include "framework/elements/object.h"
#include "framework/geometry/matrix.h"

#include "platform/api/fourcc.h"
#include "platform/api/result_codes.h"
#include "platform/gsroot/memory.h"
#include "platform/io/location.h"

#include <climits>
#include <cmath>

namespace Archi_frame
{

namespace api = platform::api;
namespace el = platform::api::element;

Archi_placed_drawing::Archi_placed_drawing() : Archi_record_element(false) {}

// The parameter hides the member of the same name, so this-> is needed to take the counts from the
// base's record, which is already built at this point.
Archi_placed_drawing::Archi_placed_drawing(const Element_record& record, Archi_drawing* drawing,
                                           const Part_reference* part)
    : Archi_record_element(record, drawing, part), stored_counts(this->record.counts)
{
}

// The polygon memo starts empty instead of being copied, so a copy loads its boundary when it
// needs it. stored_counts must come along, as that load parses with them.
Archi_placed_drawing::Archi_placed_drawing(const Archi_placed_drawing& other)
    : Archi_memo(), Archi_record_element(other), Archi_polygon_memo(),
      stored_counts(other.stored_counts)
{
}

Archi_placed_drawing::~Archi_placed_drawing() = default;

std::unique_ptr<Archi_element> Archi_placed_drawing::make(const Element_record& record,
                                                          Archi_drawing* drawing,
                                                          const Part_reference* part)
{
    return std::make_unique<Archi_placed_drawing>(record, drawing, part);
}

Archi_placed_drawing* Archi_placed_drawing::cast(Archi_element* element)
{
    // The result points into the same element and gives no ownership; an element of another kind
    // yields null.
    return dynamic_cast<Archi_placed_drawing*>(element);
}

// ---- Writing.

bool Archi_placed_drawing::store(const Element_record* mask, const Memo_record*)
{
    // An unplaced drawing has nothing in the project to change, so it is created in its own
    // drawing and the mask plays no part.
    if (!is_placed())
        return create(nullptr);
    if (get_drawing() == nullptr)
        return false;
    // The element base sends no record whose header says a memo goes with it without one: the
    // project's own memo goes back as it is, so the stored boundary is left alone.
    Memo_record stored;
    // The disposer is set up before get_memo can fill the memo, so every return below gives the
    // memory back.
    const Archi_memo_disposer dispose(stored);
    const Memo_record* sent = nullptr;
    if (get_header().has_memo != 0)
    {
        if (!get_memo(stored))
            return false;
        sent = &stored;
    }
    // The record goes with the counts of the memo it is sent with.
    record.counts = stored_counts;
    Element_record whole;
    to_record(whole);
    const bool written = Archi_element::store(whole, mask, sent);
    // The record is taken back even after a failed write, and its header is then set from the
    // element base, which keeps the current one.
    take_record(whole);
    record.header = get_header();
    // After a failed write the project still has its former boundary, so stored_counts must keep
    // describing that one.
    if (written)
        stored_counts = record.counts;
    return written;
}

bool Archi_placed_drawing::create(Archi_drawing* drawing)
{
    // No memo goes along: the counts are those of the boundary the record came with (none for
    // a new drawing), whatever an export filled in.
    record.counts = stored_counts;
    const bool written = write(nullptr, true, nullptr, nullptr, drawing);
    // If creation fails, the counts stay as they were and a later attempt starts from the same
    // state.
    if (written)
        stored_counts = record.counts;
    return written;
}

bool Archi_placed_drawing::read()
{
    if (!read_record())
        return false;
    // The counts follow the record just read; with older ones, a later parse would read the
    // project's memo by the wrong sizes.
    stored_counts = record.counts;
    return true;
}

bool Archi_placed_drawing::change_with_memo(Archi_drawing* drawing)
{
    Memo_record memo;
    const Archi_memo_disposer dispose(memo);
    // The held boundary is the first choice. If it cannot be exported, a placed drawing sends the
    // project's own memo instead, and an unplaced one has nothing to send and fails.
    if (!export_memo(memo))
    {
        // A failed export may have filled part of the memo, so that is released before get_memo
        // uses the same record.
        host_dispose_memo(memo);
        if (!is_placed() || !get_memo(memo))
            return false;
        // The failed export may also have changed record.counts, and the memo sent now is the
        // project's. If the project holds 5 coordinates and an edited polygon 7, the record must
        // say 5 again.
        record.counts = stored_counts;
    }
    Element_record whole;
    to_record(whole);
    const bool written = Archi_element::change_with_memo(whole, &memo, drawing);
    take_record(whole);
    record.header = get_header();
    if (written)
        stored_counts = record.counts;
    return written;
}

// ---- Attributes.

bool Archi_placed_drawing::uses_pen(const Archi_attribute& attribute)
{
    // Both sides are compared as signed indices, the same form in which set_pen_field stores them.
    return record.pen == attribute.signed_index();
}

bool Archi_placed_drawing::uses_line_type(const Archi_attribute& attribute)
{
    return record.line_type == attribute.signed_index();
}

void Archi_placed_drawing::set_pen(const Archi_attribute& attribute)
{
    set_pen_field(attribute);
}

void Archi_placed_drawing::set_line_type(const Archi_attribute& attribute)
{
    set_line_type_field(attribute);
}

void Archi_placed_drawing::set_line_type_field(const Archi_attribute& attribute)
{
    record.line_type = attribute.signed_index();
    set_modified();
}

void Archi_placed_drawing::set_pen_field(const Archi_attribute& attribute)
{
    record.pen = attribute.signed_index();
    set_modified();
}

// ---- The link.

bool Archi_placed_drawing::query_link(Drawing_link_record& link,
                                      std::unique_ptr<IO::Location>* keep) const
{
    link = Drawing_link_record{};
    Host_guid guid = get_guid();
    const bool answered = host_database_call(api::fourcc("GDLN"), &guid, &link) == api::err_ok;
    // What the host made for the caller goes on every path, a refusal's too.
    if (link.block != nullptr)
        BMKillPtr(&link.block);
    // Ownership is taken whether or not the host answered, so the location is freed on return
    // unless it is moved to keep. The pointer in the link is cleared so that callers are not left
    // with a dangling one.
    std::unique_ptr<IO::Location> location(link.location);
    link.location = nullptr;
    if (answered && keep != nullptr)
        *keep = std::move(location);
    return answered;
}

std::string Archi_placed_drawing::get_name_text() const
{
    Drawing_link_record link;
    // The link is asked only when the name is not the drawing's own text. If the host refuses, the
    // name in the record serves instead.
    if (record.name_kind != el::drawing_own_text && query_link(link))
        return read_id_text(link.name, sizeof link.name);
    return read_id_text(record.name, sizeof record.name);
}

std::string Archi_placed_drawing::get_code_text() const
{
    Drawing_link_record link;
    // The same choice as for the name, made by code_kind, so name and code may come from different
    // places.
    if (record.code_kind != el::drawing_own_text && query_link(link))
        return read_id_text(link.code, sizeof link.code);
    return read_id_text(record.code, sizeof record.code);
}

std::uint32_t Archi_placed_drawing::get_link_kind() const
{
    Drawing_link_record link;
    // A result of 0 can mean either that the host gave no answer or that the link's kind is 0; the
    // guid, value and flag getters share this ambiguity.
    return query_link(link) ? link.kind : 0;
}

Host_guid Archi_placed_drawing::get_link_guid() const
{
    Drawing_link_record link;
    return query_link(link) ? link.linked : Host_guid{};
}

std::uint32_t Archi_placed_drawing::get_link_value() const
{
    Drawing_link_record link;
    return query_link(link) ? link.value : 0;
}

bool Archi_placed_drawing::get_link_flag() const
{
    Drawing_link_record link;
    return query_link(link) && link.flag != 0;
}

std::unique_ptr<IO::Location> Archi_placed_drawing::get_link_location() const
{
    Drawing_link_record link;
    std::unique_ptr<IO::Location> location;
    // The answer need not be tested, because query_link leaves location null when it fails.
    query_link(link, &location);
    return location;
}

std::string Archi_placed_drawing::get_link_path() const
{
    const std::unique_ptr<IO::Location> location = get_link_location();
    if (location == nullptr)
        return std::string();
    char path[256] = {};
    // A nonzero result means the path could not be formed; callers get an empty text for that, as
    // for a drawing without a location.
    if (location->ToPath(path, sizeof path) != 0)
        return std::string();
    return read_id_text(path, sizeof path);
}

// ---- Geometry.

Archi_point Archi_placed_drawing::get_origin() const
{
    return Archi_point(record.origin_x, record.origin_y, 0.0);
}

Archi_polygon Archi_placed_drawing::get_source_polygon()
{
    Archi_polygon source;
    // The two scales are undone together: 0.02 and 1 give a factor of 50. A scale of 0 gives
    // infinity, and two huge ones can underflow to 0, which the test below catches.
    const double s = (1.0 / record.scale_1) * (1.0 / record.scale_2);
    // A factor of 0 (or one too small to divide by) leaves no scale to apply.
    if (!std::isfinite(s) || s == 0.0)
        return source;
    const Archi_polygon* boundary = get_polygon();
    if (boundary == nullptr)
        return source;
    // The steps work on a copy, so the held boundary is not moved.
    source = *boundary;
    // The origin is taken off first so that rotation and scaling turn about it. With origin (10,
    // 0), angle 0 and factor 50, the point (10.1, 0) becomes (0.1, 0) and then (5, 0).
    source -= get_origin();
    source *= Archi_matrix::rotation(record.angle);
    // The zero in the third diagonal place flattens z, so the result lies in the plane.
    source *= Archi_matrix(s, 0.0, 0.0, 0.0, s, 0.0, 0.0, 0.0, 0.0);
    return source;
}

std::unique_ptr<Archi_object> Archi_placed_drawing::get_linked_object() const
{
    const std::int32_t index = record.linked_object;
    // Element indices start at 1 here, so 0 or a negative value means that no object is linked.
    if (index < 1)
        return nullptr;
    Archi_project_services* context = Archi_project_services::current();
    Archi_drawing* plan = context != nullptr ? context->get_plan() : nullptr;
    std::unique_ptr<Archi_element> found =
        plan != nullptr ? plan->element_at(index, Archi_object::element_type) : nullptr;
    Archi_object* object = Archi_object::cast(found.get());
    if (object == nullptr)
        return nullptr; // whatever else was made goes with `found`
    // The cast pointer and found refer to the same element, so found must let go before the new
    // owner takes it.
    found.release();
    return std::unique_ptr<Archi_object>(object);
}

// ---- The memo.

bool Archi_placed_drawing::parse(const Memo_record& memo)
{
    // The project's memo is read with the project's counts, not those of a held boundary.
    return read_memo(stored_counts, memo);
}

bool Archi_placed_drawing::ensure_loaded()
{
    // All three loaders pass parse as the reading step, so each of them uses stored_counts even
    // when an export has changed record.counts.
    return memo_ensure_loaded(*this, *this, has_polygon(),
                              [this](const Memo_record& memo) { return parse(memo); });
}

bool Archi_placed_drawing::reload()
{
    return memo_reload(*this, *this, has_polygon(),
                       [this](const Memo_record& memo) { return parse(memo); });
}

bool Archi_placed_drawing::load_from_host()
{
    return memo_load_from_host(*this, *this, has_polygon(),
                               [this](const Memo_record& memo) { return parse(memo); });
}

bool Archi_placed_drawing::export_memo(Memo_record& memo)
{
    // Loading comes first so that a drawing whose boundary was not yet read exports the project's
    // boundary and not an empty one.
    if (!ensure_loaded())
        return false;
    // This resets the record without releasing anything, so the caller must hand in a memo that
    // owns no memory.
    memo = Memo_record{};
    // The counts go into the record and not into stored_counts, because the project does not have
    // this boundary until change_with_memo succeeds.
    return write_memo(record.counts, memo, false, false);
}

} // namespace Archi_frame

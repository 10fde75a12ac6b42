// The opening record shared by doors and windows: construction, writes, placement in the owner
// wall, copies into another wall and the attribute fields.

#include "framework/elements/opening.h"

#include "framework/database/attribute.h"
#include "framework/database/drawing.h"
#include "framework/elements/host_element_calls.h"
#include "framework/elements/wall.h"
#include "framework/libpart/parameter_types.h"

#include "platform/api/wall_record.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace Archi_frame
{

namespace api = platform::api;
namespace el = platform::api::element;

namespace
{

// Begin and end of a wall in plan; false when they meet, where the wall gives no direction.
bool wall_line(const el::Wall_record& wall, double& dx, double& dy, double& length)
{
    // A line from (0, 0) to (3, 4) gives dx 3, dy 4 and length 5. The finite test also turns away
    // coordinates that are not numbers or whose squares overflow, so callers can divide by length.
    dx = wall.end_x - wall.begin_x;
    dy = wall.end_y - wall.begin_y;
    length = std::sqrt(dx * dx + dy * dy);
    return std::isfinite(length) && length > 0.0;
}

} // namespace

// The type is set twice because the base and the opening's record each carry a header; record_out
// later lets the base's win.
Archi_opening::Archi_opening(std::uint32_t type) : Parent(type)
{
    record.header.type = type;
}

// The base needs the part index before the record member exists, so it is read straight from the
// incoming element seen as an opening record. The member is filled afterwards, in the body.
Archi_opening::Archi_opening(const Element_record& from, Archi_drawing* drawing,
                             const Part_reference* part)
    : Parent(from.header, reinterpret_cast<const Opening_record*>(&from)->libpart_index, drawing,
             part)
{
    take_part(record, from);
}

// Archi_memo can be named here because it is a virtual base. The most derived class initialises
// it, and this class is abstract, so a derived copy constructor must itself say whether the memo
// is copied or starts empty.
Archi_opening::Archi_opening(const Archi_opening& other)
    : Archi_memo(other), Parent(other), record(other.record)
{
}

Archi_opening::~Archi_opening() = default;

void Archi_opening::record_out(Element_record& out) const
{
    // The header is set after the record is copied, because the record's own header may be behind
    // the one the element base keeps.
    put_part(out, record);
    out.header = get_header();
}

void Archi_opening::record_in(const Element_record& in)
{
    // The incoming header is replaced by the element's own, so reading a record here does not
    // change the opening's identity.
    take_part(record, in);
    record.header = get_header();
}

// ---- Writes.

bool Archi_opening::take_length(const char* name, double& field)
{
    // A missing parameter and one that is not a length both end as null here. The cell is read
    // into a local, so the field keeps its value on failure.
    auto* length = dynamic_cast<Archi_length_parameter*>(find_parameter(name));
    double value = 0.0;
    if (length == nullptr || !length->get_cell(value, 0, 0))
        return false;
    field = value;
    return true;
}

bool Archi_opening::store(const Element_record* mask, const Memo_record* memo)
{
    if (!write_pass(mask, memo))
        return false;
    if (!is_placed() && !refresh())
        return false;
    if (!reload_parameters())
        return false;
    // The results are ignored on purpose: a part without "A" or "B" keeps the record's size. With
    // width 0.9 in the record and a reloaded "A" of 1.0, the second pass writes 1.0.
    take_length("A", record.width);
    take_length("B", record.height);
    return write_pass(mask, memo);
}

bool Archi_opening::create(Archi_drawing* drawing)
{
    if (!create_pass(drawing))
        return false;
    if (!reload_parameters())
        return false;
    return write_pass(nullptr, nullptr);
}

bool Archi_opening::create()
{
    // Null stands for the opening's own drawing in the other overload, so the project's plan is
    // looked up only when there is none. That lookup can itself give null.
    return create(get_drawing() != nullptr ? nullptr : project_plan());
}

bool Archi_opening::read()
{
    return read_record();
}

// ---- Element queries.

bool Archi_opening::get_width(double& out)
{
    out = record.width;
    return true;
}

bool Archi_opening::get_height(double& out)
{
    out = record.height;
    return true;
}

bool Archi_opening::get_centre(Archi_point& centre)
{
    // Only the type and guid are filled in, as the key by which the host finds the owner wall.
    auto whole = std::make_unique<Element_record>();
    whole->header.type = 1;
    whole->header.guid = record.owner;
    if (host_element_get(*whole) != api::err_ok)
        return false;
    el::Wall_record wall;
    std::memcpy(static_cast<void*>(&wall), whole.get(), sizeof wall);
    double dx = 0.0;
    double dy = 0.0;
    double length = 0.0;
    // A wall without length in plan has no direction to measure the position along.
    if (!wall_line(wall, dx, dy, length))
        return false;
    // The position is a distance from the wall's beginning, and dx / length and dy / length form
    // the unit direction. For a wall from (0, 0) to (3, 4) and position 2.5 this gives (1.5, 2).
    centre.x = wall.begin_x + record.position * dx / length;
    centre.y = wall.begin_y + record.position * dy / length;
    return true;
}

std::string Archi_opening::get_id_string()
{
    return std::string(record.identifier, strnlen(record.identifier, sizeof record.identifier));
}

void Archi_opening::set_id_string(const std::string& text)
{
    // Clearing first leaves no tail of a longer old identifier, and copying at most one byte less
    // than the field keeps a terminating zero.
    std::memset(record.identifier, 0, sizeof record.identifier);
    std::memcpy(record.identifier, text.data(),
                std::min(text.size(), sizeof record.identifier - 1));
    set_modified();
}

// ---- Placement.

bool Archi_opening::get_placement(Archi_point& reference, double& angle, Archi_point& half)
{
    Archi_drawing* drawing = get_drawing();
    if (drawing == nullptr)
        return false;
    std::unique_ptr<Archi_element> element = drawing->element_by_guid(record.owner, 1);
    Archi_wall* wall = Archi_wall::cast(element.get());
    double length = 0.0;
    // A wall without length in plan has no direction to place the opening along.
    if (wall == nullptr || !wall->get_width(length) || !std::isfinite(length) || !(length > 0.0) ||
        !(wall->get_begin().distance_2d(wall->get_end()) > 0.0))
        return false;
    const double a = wall->get_angle();
    const double p = record.position;
    // The reference point lies at half the opening's height: bottom level 0.9 and height 1.2 give
    // 1.5, which is added to the z of the wall's beginning.
    const double zc = record.bottom_level + record.height / 2.0;
    Archi_point point = wall->get_begin() + Archi_point(p * std::cos(a), p * std::sin(a), zc);
    // Thickness and offset may differ between the wall's ends, so both are interpolated at the
    // opening. At position 1 of a wall of length 4, f is 0.25, and a thickness going from 0.3 to
    // 0.5 gives 0.35.
    const double f = p / length;
    const double t0 = wall->get_thickness();
    const double t = t0 + (wall->get_end_thickness() - t0) * f;
    const double o0 = wall->get_offset();
    const double o = o0 + (wall->get_end_offset() - o0) * f;
    const std::int32_t code = wall->get_reference_code();
    if (code != 1 && code != 3)
    {
        // Onto the middle of the wall's thickness.
        const double e = code == 2 ? -(t / 2.0 - o) : t / 2.0 - o;
        const double across = a + std::numbers::pi / 2.0;
        point += Archi_point(e * std::cos(across), e * std::sin(across), 0.0);
    }
    // The three results are written only here, so the caller's values are untouched when the
    // method returns false.
    reference = point;
    angle = a;
    half = half_extents(t);
    return true;
}

void Archi_opening::set_flip_2(std::uint8_t value)
{
    record.flip2 = value;
    set_modified();
}

void Archi_opening::set_flip_1(std::uint8_t value)
{
    record.flip1 = value;
    set_modified();
}

void Archi_opening::set_width(double value)
{
    // This value may not last: store overwrites the width with the part's reloaded "A" when the
    // part has such a length parameter. The height and "B" work the same way.
    record.width = value;
    set_modified();
}

void Archi_opening::set_height(double value)
{
    record.height = value;
    set_modified();
}

std::unique_ptr<Archi_joinery> Archi_opening::place_copy(const Host_guid& wall)
{
    std::unique_ptr<Archi_joinery> copy = clone();
    // A copy that is not loaded reads the parameters and gables the project holds for the
    // opening it was made from, whose header it still carries.
    if (!copy->ensure_loaded())
        return nullptr;
    auto* opening = static_cast<Archi_opening*>(copy.get());
    // The guid is cleared only after loading, which still needs it to find the source opening's
    // memo.
    opening->clear_guid();
    // A null wall leaves the copy in the wall of the opening it was made from.
    if (!wall.is_null())
        opening->record.owner = wall;
    opening->record.second = Host_guid{};
    if (!opening->create(opening->get_drawing() != nullptr ? nullptr : project_plan()))
        return nullptr;
    // The caller gets a clone of the placed opening, taken after create has finished its second
    // write.
    return opening->clone();
}

// ---- Attributes.

void Archi_opening::set_material(const Archi_attribute& attribute)
{
    // The public setters go through the virtual one-field setters, so an override of
    // set_material_field also takes effect for callers of set_material.
    set_material_field(attribute);
}

void Archi_opening::set_line_type(const Archi_attribute& attribute)
{
    set_line_type_field(attribute);
}

void Archi_opening::set_fill(const Archi_attribute& attribute)
{
    set_fill_field(attribute);
}

void Archi_opening::set_comp_wall(const Archi_attribute& attribute)
{
    // Composites share the fill field, told apart by the sign of the stored value, so setting one
    // replaces the fill.
    set_fill_field(attribute);
}

void Archi_opening::set_fill_field(const Archi_attribute& attribute)
{
    put(&Opening_record::fill, attribute);
}

void Archi_opening::set_fill_field_2(const Archi_attribute& attribute)
{
    // This second setter ends in the same field as set_fill_field; the record has no separate fill
    // for it.
    set_fill_field(attribute);
}

void Archi_opening::set_line_type_field(const Archi_attribute& attribute)
{
    put(&Opening_record::line_type, attribute);
}

void Archi_opening::set_material_field(const Archi_attribute& attribute)
{
    put(&Opening_record::material, attribute);
}

void Archi_opening::set_pen_1(const Archi_attribute& attribute)
{
    put(&Opening_record::pen1, attribute);
}

void Archi_opening::set_pen_2(const Archi_attribute& attribute)
{
    put(&Opening_record::pen2, attribute);
}

void Archi_opening::set_pen_3(const Archi_attribute& attribute)
{
    put(&Opening_record::pen3, attribute);
}

void Archi_opening::set_pen_4(const Archi_attribute& attribute)
{
    put(&Opening_record::pen4, attribute);
}

// ---- New openings of a part.

bool opening_defaults(std::uint32_t type, std::uint32_t variation, const Libpart_record& part,
                      Element_record& out)
{
    // Everything the caller had in the record is dropped first, so only the type and variation
    // select the defaults.
    out = Element_record{};
    out.header.type = type;
    out.header.variation = variation;
    Memo_record memo;
    const bool read = host_element_default_settings(out, memo) == api::err_ok;
    // The defaults' parameters are not the part's: the opening loads the part's own.
    host_dispose_memo(memo);
    if (!read)
        return false;
    // The flag announces a memo although none is attached here, because the opening will bring the
    // parameters of its part.
    out.header.has_memo = 1;
    reinterpret_cast<Opening_record*>(&out)->libpart_index = std::uint32_t(part.index);
    return true;
}

} // namespace Archi_frame

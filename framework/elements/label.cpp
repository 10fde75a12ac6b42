// The label: the memo chosen by kind and text mode, its two-pass writes, the symbol label's
// parameters, attributes and own setters.

#include "framework/elements/label.h"

#include "framework/base/host_api.h"
#include "framework/base/project_services.h"
#include "framework/database/attribute.h"
#include "framework/database/drawing.h"
#include "framework/database/specification.h"
#include "framework/elements/host_element_calls.h"
#include "framework/geometry/polar.h"

#include "platform/api/environment_records.h"

#include <cstring>

namespace Archi_frame
{

namespace api = platform::api;
namespace env = platform::api::environment;

namespace
{

// Takes the handle by reference and leaves it null, so a second call does nothing. Null is
// accepted, which lets callers dispose without checking whether the host filled the handle.
void dispose_parameter_handle(GSHandle& handle)
{
    if (handle != nullptr)
        host_call_void<api::slot_host_dispose_param_handle>(&handle);
    handle = nullptr;
}

Archi_specification* project_specification()
{
    Archi_project_services* context = Archi_project_services::current();
    return context != nullptr ? context->get_specification() : nullptr;
}

} // namespace

Archi_label::Archi_label(const Archi_label& other)
    : Archi_memo(other), Archi_record_element(other), Archi_parameter_memo(other),
      Archi_text_memo(other)
{
}

Archi_label::~Archi_label() = default;

std::unique_ptr<Archi_element> Archi_label::make(const Element_record& record,
                                                 Archi_drawing* drawing, const Part_reference* part)
{
    return std::make_unique<Archi_label>(record, drawing, part);
}

Archi_label* Archi_label::cast(Archi_element* element)
{
    return dynamic_cast<Archi_label*>(element);
}

std::unique_ptr<Archi_label> Archi_label::make_default(std::uint32_t kind, std::uint32_t part)
{
    Element_record defaults;
    defaults.header.type = element_type;
    Memo_record memo;
    // The memo is disposed on this path as well, as it is after a successful read.
    if (host_element_default_settings(defaults, memo) != api::err_ok)
    {
        host_dispose_memo(memo);
        return nullptr;
    }
    bool is_default = false;
    if (kind == symbol_kind)
    {
        // This is a view of the same bytes, so the assignments below change the defaults that the
        // constructor then receives.
        auto& label = reinterpret_cast<Label_record&>(defaults);
        label.header.has_memo = 1;
        label.kind = symbol_kind;
        label.text_mode = 0;
        // The comparison must come before the next line overwrites the index. If the default label
        // shows part 12, asking for 12 keeps its parameters, while asking for 15 leaves the list
        // empty.
        is_default = label.libpart_index == part;
        label.libpart_index = part;
    }
    auto made = std::make_unique<Archi_label>(defaults, nullptr, nullptr);
    // Another part's parameters are of no use: the part's own load on first use.
    if (is_default)
        made->Archi_parameter_memo::read_memo(memo);
    host_dispose_memo(memo);
    return made;
}

// ---- The life cycle.

bool Archi_label::write_once(bool as_new, const Element_record* mask, const Memo_record* memo,
                             Archi_drawing* drawing)
{
    return write(uses_memo() ? this : nullptr, as_new, mask, memo, drawing);
}

// The same mask and memo go into both writes. The parameters are fetched between them because the
// second write sends what the host holds after the first.
bool Archi_label::store(const Element_record* mask, const Memo_record* memo)
{
    if (!write_once(false, mask, memo, nullptr))
        return false;
    // Index 0 means the label has none yet; it is looked up before the parameters are asked for by
    // the label's header.
    if (get_index() == 0 && !refresh())
        return false;
    if (!reload_parameters())
        return false;
    return write_once(false, mask, memo, nullptr);
}

// Only the first write creates the element and names the drawing. The second updates the element
// just made, so a failure after the first write leaves it in the project.
bool Archi_label::create(Archi_drawing* drawing)
{
    if (!write_once(true, nullptr, nullptr, drawing) || !reload_parameters())
        return false;
    return write_once(false, nullptr, nullptr, nullptr);
}

bool Archi_label::read()
{
    if (!read_record())
        return false;
    // Clearing the flag makes the next ensure_loaded fetch the memo again, so old parameters or
    // text are not paired with the new record. When the record cannot be read, the flag keeps its
    // value.
    set_loaded(false);
    return true;
}

// ---- The memo.

bool Archi_label::uses_memo() const
{
    if (record.kind == symbol_kind)
        return true;
    return record.kind == text_kind && record.text_mode == 0;
}

// Parameters already present win over the part's defaults, so values set on a label before it is
// placed are not overwritten.
bool Archi_label::unplaced_loaded()
{
    if (is_symbol())
        return has_parameters() || load_part_defaults();
    return has_text();
}

// The loaded flag spares the host a call when the memo is already here; reload skips that test and
// decides afresh. For a placed label the work passes to load_from_host.
bool Archi_label::ensure_loaded()
{
    if (!uses_memo())
        return false;
    if (is_loaded())
        return true;
    if (!is_placed())
    {
        set_loaded(unplaced_loaded());
        return is_loaded();
    }
    return load_from_host();
}

bool Archi_label::reload()
{
    if (!is_placed())
    {
        set_loaded(unplaced_loaded());
        return is_loaded();
    }
    return load_from_host();
}

bool Archi_label::load_from_host()
{
    if (!uses_memo())
        return false;
    // The two methods call each other but cannot loop: ensure_loaded comes back here only for a
    // placed label, and this line sends on only an unplaced one.
    if (!is_placed())
        return ensure_loaded();
    // The flag falls first, so when get_memo fails the label counts as not loaded, even if it was
    // loaded before.
    set_loaded(false);
    Memo_record memo;
    if (get_memo(memo))
        set_loaded(is_symbol() ? Archi_parameter_memo::read_memo(memo)
                               : Archi_text_memo::read_memo(memo));
    // The memo is disposed whether or not get_memo succeeded, and only after the chosen read_memo
    // has finished with it.
    host_dispose_memo(memo);
    return is_loaded();
}

bool Archi_label::export_memo(Memo_record& memo)
{
    if (!ensure_loaded())
        return false;
    // The caller's record is blanked without disposing what it held, so it should own no handles
    // on entry. When loading fails above, it is left untouched.
    memo = Memo_record{};
    return is_symbol() ? Archi_parameter_memo::write_memo(memo) : Archi_text_memo::write_memo(memo);
}

bool Archi_label::load_part_defaults()
{
    // The list is cleared before the kind is tested, so a label that is no symbol label loses its
    // parameters too.
    clear();
    if (!is_symbol())
        return false;
    set_loaded(false);
    double a = 0.0;
    double b = 0.0;
    std::int32_t count = 0;
    GSHandle handle = nullptr;
    if (host_libpart_get_params(record.libpart_index, a, b, count, handle) == api::err_ok)
    {
        // The memo only lends the handle to read_memo. It is not disposed itself; the handle is
        // released once, below, on success and failure alike.
        Memo_record memo;
        memo.parameters = handle;
        // A count of 0 reads what the handle holds; one beyond it fails the read.
        set_loaded(Archi_parameter_memo::read_memo(memo, count));
    }
    dispose_parameter_handle(handle);
    return is_loaded();
}

// After a write this replaces the list in memory with the host's, so the second write of store and
// create sends values the host has already seen.
bool Archi_label::reload_parameters()
{
    Archi_drawing* drawing = get_drawing();
    if (!is_placed() || drawing == nullptr)
    {
        set_loaded(load_part_defaults());
        return is_loaded();
    }
    env::Parameter_list answer;
    bool read = drawing->get_element_parameters(get_header(), &answer);
    // The list is filled only from a successful answer, but the handle is disposed either way; a
    // null one is harmless there.
    if (read)
        read = set_from_handle(answer.parameters);
    dispose_parameter_handle(answer.parameters);
    set_loaded(read);
    return read;
}

// ---- Attributes.

bool Archi_label::uses_pen(const Archi_attribute& attribute)
{
    return any_field_holds(record,
                           {&Label_record::pen_b, &Label_record::pen_c, &Label_record::pen_a},
                           attribute.signed_index());
}

bool Archi_label::uses_font(const Archi_attribute& attribute)
{
    return record.font == attribute.signed_index();
}

void Archi_label::set_pen(const Archi_attribute& attribute)
{
    put_fields(record, {&Label_record::pen_a, &Label_record::pen_b, &Label_record::pen_c},
               attribute.signed_index());
    set_modified();
}

// This writes the font field that uses_font tests. The font name methods work on text_font, a
// separate field, so neither pair sees the other's changes.
void Archi_label::set_font(const Archi_attribute& attribute)
{
    record.font = attribute.signed_index();
    set_modified();
}

void Archi_label::set_pen_c(const Archi_attribute& attribute)
{
    record.pen_c = attribute.signed_index();
    set_modified();
}

void Archi_label::set_label_font(const Archi_attribute& attribute)
{
    set_font(attribute);
}

void Archi_label::set_pen_b(const Archi_attribute& attribute)
{
    record.pen_b = attribute.signed_index();
    set_modified();
}

void Archi_label::set_pen_c_2(const Archi_attribute& attribute)
{
    set_pen_c(attribute);
}

// ---- Queries and setters.

std::string Archi_label::get_font_name() const
{
    Archi_specification* specification = project_specification();
    if (specification == nullptr)
        return {};
    // The attribute answered is owned here and freed on return, so the name is handed out as a
    // string of its own. The code 10 must match the one in set_font_name, or a name set there
    // would not be found again here.
    std::unique_ptr<Archi_attribute> font(specification->get_attribute(record.text_font, 10));
    return font != nullptr ? font->get_name() : std::string();
}

void Archi_label::set_font_name(const std::string& name)
{
    Archi_specification* specification = project_specification();
    Archi_specification::Attribute_record found;
    // Without a specification the search is skipped, and found.index is read only after a hit.
    if (specification != nullptr && specification->find_by_name(name, 10, found))
        record.text_font = found.index;
}

void Archi_label::set_symbol_flag(std::uint8_t flag)
{
    if (is_symbol())
        record.symbol_flag = flag;
}

void Archi_label::set_symbol_value(double value)
{
    if (is_symbol())
        record.symbol_value = value;
}

void Archi_label::set_target(std::uint32_t type, const Host_guid& guid)
{
    record.target_type = type;
    record.target_guid = guid;
}

// The type and the GUID are set together, so they describe the same element.
void Archi_label::attach_to(const Archi_element& element)
{
    if (element.is_placed())
        set_target(element.get_type(), element.get_guid());
}

// Both offsets count from the base, not from each other: base (10, 5), first (2, 3) and second (6,
// 3) give (10, 5), (12, 8) and (16, 8).
void Archi_label::set_line_points(const Archi_point& base, const Archi_point& first,
                                  const Archi_point& second)
{
    record.x1 = base.get_x();
    record.y1 = base.get_y();
    record.x2 = base.get_x() + first.get_x();
    record.y2 = base.get_y() + first.get_y();
    record.x3 = base.get_x() + second.get_x();
    record.y3 = base.get_y() + second.get_y();
}

// The base point plays no part: for second (12, 8) and third (16, 8) the vector is (4, 0) and the
// angle 0.
double Archi_label::line_angle() const
{
    return Archi_polar(Archi_point(record.x3 - record.x2, record.y3 - record.y2, 0.0)).get_angle();
}

// Kind, text mode, part, points and target stay this label's own, as do pen_a and the font field.
// A setting added to the record has to be added to this list to be carried over.
void Archi_label::copy_settings_from(const Element_record& other)
{
    if (other.header.type != element_type)
        return;
    Label_record from;
    // Only the leading bytes that make up a label record are copied; the type test above must come
    // first, since another element's bytes would be misread.
    std::memcpy(static_cast<void*>(&from), &other, sizeof from);
    record.setting_336 = from.setting_336;
    record.text_font = from.text_font;
    record.setting_364 = from.setting_364;
    record.setting_368 = from.setting_368;
    record.pen_b = from.pen_b;
    record.setting_386 = from.setting_386;
    record.setting_388 = from.setting_388;
    record.setting_389 = from.setting_389;
    record.setting_390 = from.setting_390;
    record.setting_392 = from.setting_392;
    record.pen_c = from.pen_c;
    record.setting_400 = from.setting_400;
}

} // namespace Archi_frame

// The text: its writes with the content, its memo rules, attributes and box in plan.

#include "framework/elements/text.h"

#include "framework/base/project_services.h"
#include "framework/database/attribute.h"
#include "framework/database/plan.h"

#include <cmath>
#include <numbers>

namespace Archi_frame
{

// The Archi_memo base is default-constructed instead of copied, so its own state starts fresh; the
// record and the text part are copied from the other text.
Archi_text::Archi_text(const Archi_text& other)
    : Archi_memo(), Archi_record_element(other), Archi_text_memo(other)
{
}

Archi_text::~Archi_text() = default;

std::unique_ptr<Archi_element> Archi_text::make(const Element_record& record,
                                                Archi_drawing* drawing, const Part_reference* part)
{
    return std::make_unique<Archi_text>(record, drawing, part);
}

bool Archi_text::store(const Element_record* mask, const Memo_record* memo)
{
    return write(this, false, mask, memo, nullptr);
}

bool Archi_text::create(Archi_drawing* drawing)
{
    return write(this, true, nullptr, nullptr, drawing);
}

bool Archi_text::read()
{
    if (!read_record())
        return false;
    // Clearing the flag makes the next ensure_loaded of a placed text fetch the content from the
    // host again.
    set_loaded(false);
    return true;
}

// ---- The memo.

bool Archi_text::ensure_loaded()
{
    if (is_loaded())
        return true;
    if (!is_placed())
    {
        // An unplaced text has no host memo to fetch, so it counts as loaded exactly when it
        // already holds text in memory.
        set_loaded(has_text());
        return is_loaded();
    }
    return load_from_host();
}

// Unlike ensure_loaded, this ignores a flag that is already set, so a placed text is always
// fetched again.
bool Archi_text::reload()
{
    if (!is_placed())
    {
        set_loaded(has_text());
        return is_loaded();
    }
    return load_from_host();
}

bool Archi_text::load_from_host()
{
    // This cannot recurse: ensure_loaded calls back here only for a placed text.
    if (!is_placed())
        return ensure_loaded();
    // Cleared first, so that a failed fetch leaves the text not loaded even if it was loaded
    // before.
    set_loaded(false);
    Memo_record memo;
    if (get_memo(memo))
        set_loaded(Archi_text_memo::read_memo(memo));
    // Runs after a failed fetch or parse too, so the host's memo is released on both paths.
    host_dispose_memo(memo);
    return is_loaded();
}

bool Archi_text::export_memo(Memo_record& memo)
{
    if (!ensure_loaded())
        return false;
    memo = Memo_record{};
    return Archi_text_memo::write_memo(memo);
}

// ---- Attributes.

bool Archi_text::uses_pen(const Archi_attribute& attribute)
{
    return record.pen == attribute.signed_index();
}

bool Archi_text::uses_font(const Archi_attribute& attribute)
{
    return record.font == attribute.signed_index();
}

void Archi_text::set_pen(const Archi_attribute& attribute)
{
    record.pen = attribute.signed_index();
    set_modified();
}

void Archi_text::set_font(const Archi_attribute& attribute)
{
    record.font = attribute.signed_index();
    set_modified();
}

void Archi_text::set_text_font(const Archi_attribute& attribute)
{
    set_font(attribute);
}

void Archi_text::set_text_pen(const Archi_attribute& attribute)
{
    set_pen(attribute);
}

// ---- The box.

double Archi_text::scaled(double millimetres) const
{
    // A paper size times the plan's scale, divided by 1000: 50 at scale 100 gives 5.0. Without
    // project services or a plan the scale is 0, and so is every size.
    Archi_project_services* context = Archi_project_services::current();
    Archi_plan* plan = context != nullptr ? context->get_plan() : nullptr;
    const double scale = plan != nullptr ? plan->get_scale() : 0.0;
    return millimetres * scale / 1000.0;
}

double Archi_text::get_box_width() const
{
    return scaled(record.box_width);
}

double Archi_text::get_box_height() const
{
    return scaled(record.box_height);
}

// The shift from the anchor point to the box centre, in the text's unrotated axes. The anchor's
// remainder by 3 picks the column and its quotient the row: anchor 5 with w 4 and h 2 gives column
// 2, row 1 and the shift (-2, 0). Values above 8 would index past the arrays and get no shift,
// like the centred anchor 4.
Archi_point Archi_text::anchor_offset(std::uint32_t anchor, double w, double h)
{
    if (anchor > 8)
        return Archi_point(0.0, 0.0, 0.0);
    // Columns left, centre, right; rows top, middle, bottom.
    const double dx[3] = {w / 2.0, 0.0, -w / 2.0};
    const double dy[3] = {-h / 2.0, 0.0, h / 2.0};
    return Archi_point(dx[anchor % 3], dy[anchor / 3], 0.0);
}

bool Archi_text::get_box(Archi_box& box)
{
    const double w = get_box_width();
    const double h = get_box_height();
    const Archi_point offset = anchor_offset(record.anchor, w, h);
    // fmod keeps the sign, so a negative angle stays negative, within one full turn.
    const double a = std::fmod(record.angle, 2.0 * std::numbers::pi);
    const double x = record.x;
    const double y = record.y;
    // The box is first centred on the anchor point itself; the rotation and the anchor's shift are
    // applied afterwards.
    box = Archi_box(Archi_point(x - w / 2.0, y - h / 2.0, 0.0),
                    Archi_point(x + w / 2.0, y + h / 2.0, 0.0));
    box.expand_for_rotation(a);
    const double dx = offset.get_x();
    const double dy = offset.get_y();
    // The shift is turned by the text's angle before it is added, since it was computed in
    // unrotated axes. With w 4, h 2 and anchor 0 it is (2, -1), which a quarter turn makes (1, 2).
    box +=
        Archi_point(dx * std::cos(a) - dy * std::sin(a), dx * std::sin(a) + dy * std::cos(a), 0.0);
    return true;
}

} // namespace Archi_frame

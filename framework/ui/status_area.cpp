/*
 * Drives a group of dialog items that shows one reservation state at a time. update turns the
 * host's teamwork answers and a status code into a state number, and set_state draws it: it
 * restores a base arrangement, then sets the image, the texts and the extra items of that state.
 * The state and the user name last drawn are remembered, so that repeating a state draws nothing.
 * The helpers skip absent items, so a dialog can leave out those it does not have.
 */
#include "framework/ui/status_area.h"

#include "framework/base/host_api_environment.h"
#include "framework/base/string_resource.h"
#include "framework/base/text_convert.h"
#include "platform/dg/dg.h"

#include <algorithm>

namespace Archi_frame
{

Archi_status_area::Archi_status_area(std::int16_t dialog_id,
                                     const std::int16_t (&item_ids)[item_count],
                                     std::int16_t image_2, std::int16_t image_3,
                                     std::int16_t image_4, std::int16_t image_5,
                                     std::int16_t string_list)
    : dialog_id(dialog_id), images{image_2, image_3, image_4, image_5}, string_list(string_list)
{
    std::copy(std::begin(item_ids), std::end(item_ids), items);
}

// The state and the shown name are left at their initial values on purpose: the copy has drawn
// nothing yet, so its first set_state must draw.
Archi_status_area::Archi_status_area(const Archi_status_area& other)
    : dialog_id(other.dialog_id), string_list(other.string_list)
{
    std::copy(std::begin(other.items), std::end(other.items), items);
    std::copy(std::begin(other.images), std::end(other.images), images);
}

Archi_status_area& Archi_status_area::operator=(const Archi_status_area& other)
{
    // Without this test, assigning an object to itself would forget the state on display.
    if (this != &other)
    {
        dialog_id = other.dialog_id;
        std::copy(std::begin(other.items), std::end(other.items), items);
        std::copy(std::begin(other.images), std::end(other.images), images);
        string_list = other.string_list;
        // The object may now drive other items, so what it remembered no longer describes them.
        state = 0;
        shown_user.clear();
    }
    return *this;
}

std::int16_t Archi_status_area::item(int n) const
{
    // n counts from 1 and is not checked, so callers must stay within 1 to 10. Negative ids become
    // 0, which leaves callers one value to test.
    const std::int16_t id = items[n - 1];
    return id > 0 ? id : 0;
}

void Archi_status_area::show(int n)
{
    if (item(n) != 0)
        DGShowItem(dialog_id, item(n));
}

void Archi_status_area::hide(int n)
{
    if (item(n) != 0)
        DGHideItem(dialog_id, item(n));
}

void Archi_status_area::show_text(int n, const std::string& text)
{
    if (item(n) == 0)
        return;
    // The text goes in before the item is shown, so the old text does not appear.
    DGSetItemText(dialog_id, item(n), text.c_str());
    DGShowItem(dialog_id, item(n));
}

void Archi_status_area::set_image(std::int16_t image)
{
    if (item(1) != 0)
        DGSetItemImageId(dialog_id, item(1), image);
}

void Archi_status_area::move_grow(int n, std::int16_t dh, std::int16_t dv, std::int16_t dwidth)
{
    // The last 0 is the change in height: items move and widen but never grow taller.
    if (item(n) != 0)
        DGMoveGrowItem(dialog_id, item(n), dh, dv, dwidth, 0);
}

std::string Archi_status_area::text(std::int16_t index) const
{
    return resource_string(string_list, index, true);
}

// Drawing states 2 to 6 and 8 starts here, which removes whatever items the state before had
// shown.
void Archi_status_area::reset_items()
{
    for (int n : {1, 4, 5})
        show(n);
    for (int n : {2, 3, 6, 7, 8, 9, 10})
        hide(n);
}

bool Archi_status_area::update(std::int32_t status_code,
                               const Conflicts& conflicts)
{
    if (dialog_id == 0)
        return true;
    // The application's is_teamwork_connected and is_teamwork_online.
    std::int32_t chosen = 2;
    if (!host_teamwork_281())
        chosen = 1;
    // Tested last, so this answer wins: with both host answers false the state is 6.
    if (!host_teamwork_282())
        chosen = 6;
    // The status code counts only when both host answers were true. Code 3 gives state 4; a code
    // outside 0 to 4 leaves state 2.
    if (chosen == 2 && status_code >= 0 && status_code <= 4)
        chosen = status_code + 1;
    const std::string user = conflicts.empty() ? std::string() : unicode_to_ansi(conflicts.front());
    return set_state(chosen, user);
}

bool Archi_status_area::set_state(std::int32_t new_state, const std::string& user_name)
{
    // The name matters only for state 4, the one state that displays it.
    const bool draw = new_state != state || (new_state == 4 && user_name != shown_user);
    // Kept even for numbers without a drawing, so a later change to a drawn state is still
    // noticed.
    state = new_state;
    switch (new_state)
    {
    case 1:
        if (draw)
            hide_all();
        return true;
    case 2:
        if (draw)
        {
            reset_items();
            set_image(images[0]);
            show_text(2, text(6));
            show(8);
        }
        return false;
    case 3:
    // Drawn alike, yet going from 3 to 8 or back redraws, because the numbers differ.
    case 8:
        if (draw)
        {
            reset_items();
            set_image(images[1]);
            show_text(2, text(2));
            show(9);
            show(10);
        }
        return true;
    case 4:
        if (draw)
        {
            reset_items();
            set_image(images[2]);
            show_text(3, text(1));
            // Text 5 is built with the user's name; text 4 serves when no name is known.
            show_text(6, user_name.empty() ? text(4) : localised_string(string_list, 5, user_name));
            show(7);
            shown_user = user_name;
        }
        return false;
    case 5:
        if (draw)
        {
            reset_items();
            set_image(images[3]);
            show_text(2, text(7));
        }
        return false;
    case 6:
        if (draw)
        {
            reset_items();
            set_image(images[3]);
            show_text(3, text(3));
            show_text(6, text(9));
        }
        return false;
    default:
        return true;
    }
}

// Each item follows the dialog downwards by dy. Across, item 1 stays put, items 2, 3, 4 and 6
// widen by dx, and items 5 and 10 move right by dx. Items 7 to 9 move right when item 5 exists and
// widen when it is absent.
void Archi_status_area::resize_by(std::int16_t dx, std::int16_t dy)
{
    move_grow(1, 0, dy, 0);
    for (int n : {2, 3, 4, 6})
        move_grow(n, 0, dy, dx);
    move_grow(5, dx, dy, 0);
    for (int n : {7, 8, 9})
    {
        if (item(5) == 0)
            move_grow(n, 0, dy, dx);
        else
            move_grow(n, dx, dy, 0);
    }
    move_grow(10, dx, dy, 0);
}

// Leaves the remembered state alone, so setting that same state again afterwards draws nothing.
void Archi_status_area::hide_all()
{
    for (int n = 1; n <= item_count; ++n)
        hide(n);
}

void Archi_status_area::hide_most()
{
    for (int n = 1; n <= item_count; ++n)
        if (n != 4)
            hide(n);
    // update never chooses 7, so its next call draws again.
    state = 7;
}

} // namespace Archi_frame

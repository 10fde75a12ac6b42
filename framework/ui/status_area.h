#pragma once

// A fixed group of up to ten items of an open dialog that shows the teamwork reservation state
// of something the dialog edits: whether the project is shared, whether the host is online,
// and the reservation status, with the name of the first user in the way where the state shows
// one. The texts come from a string list of the add-on that the dialog names, the images are
// DG image ids. Items whose id is 0 or less are absent and never touched; the dialog manager's
// answers are not looked at.
//
// States: 1 not shared (everything hidden), 2 free to reserve, 3 reserved by this user, 4
// reserved by another user, 5 the status code's fifth value, 6 offline, 7 hidden by hide_most,
// 8 as 3.

#include <cstdint>
#include <string>
#include <vector>

namespace Archi_frame
{

class Archi_status_area
{
  public:
    static constexpr int item_count = 10;

    // Items 1 to 10 in order; the images of states 2, 3, 4 and of 5 and 6; state 0.
    Archi_status_area(std::int16_t dialog_id, const std::int16_t (&items)[item_count],
                      std::int16_t image_2, std::int16_t image_3, std::int16_t image_4,
                      std::int16_t image_5, std::int16_t string_list);
    // A copy drives the same items and starts again at state 0.
    Archi_status_area(const Archi_status_area& other);
    Archi_status_area& operator=(const Archi_status_area& other);

    // Chooses the state from the host's teamwork state and the status code (0 to 4 for states
    // 1 to 5), with the first conflicting user's name, and shows it. True at once without a
    // dialog; otherwise what set_state answers.
    // The conflicts are the users in the way, as the application's teamwork queries answer them
    // (Archi_application::Conflicts).
    using Conflicts = std::vector<std::u16string>;
    bool update(std::int32_t status_code, const Conflicts& conflicts);
    // Shows the state when it differs from the one shown (or, for state 4, when the user named
    // differs) and keeps it. True for states 1, 3, 8 and those without a drawing.
    bool set_state(std::int32_t new_state, const std::string& user_name);

    // Follows a dialog that grew by dx to the right and dy downwards.
    void resize_by(std::int16_t dx, std::int16_t dy);
    void hide_all();
    // Hides every item but item 4; the next set_state of any state but 7 draws.
    void hide_most();

    std::int32_t get_state() const { return state; }
    std::int16_t get_dialog_id() const { return dialog_id; }

  private:
    // Item n (1 to 10); 0 when absent.
    std::int16_t item(int n) const;
    void show(int n);
    void hide(int n);
    void show_text(int n, const std::string& text);
    void set_image(std::int16_t image);
    void move_grow(int n, std::int16_t dh, std::int16_t dv, std::int16_t dwidth);
    // Items 1, 4 and 5 shown; the others hidden.
    void reset_items();
    std::string text(std::int16_t index) const;

    std::int16_t dialog_id = 0;
    std::int16_t items[item_count] = {};
    std::int16_t images[4] = {};
    std::int16_t string_list = 0;
    std::int32_t state = 0;
    // The name state 4 shows, so that another user in the way is shown too.
    std::string shown_user;
};

} // namespace Archi_frame

// The reservation status area on an open dialog of the stand-in dialog manager, driven by the
// host's teamwork state, with its texts from a string list of the add-on's resources.

#include "framework/app/application.h"
#include "framework/ui/status_area.h"
#include "host/environment_store.h"
#include "ui_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using Archi_frame::Archi_status_area;
using ui_test::Probe_dialog;

// Items 7, 8 and 9 have the same rectangle, so at most one of them may be visible in a state. The
// strings are used by their place in the list: state 2 shows the sixth, and state 4 the fifth with
// the user's name put in for %s, or the fourth when there is no name.
constexpr const char* status_resources = R"(
dialog 300 "Reservation" 400 100
item 1 icon "" 10 10 32 32
item 2 text "" 50 10 200 14
item 3 text "" 50 30 200 14
item 4 text "" 50 50 200 14
item 5 button "Reserve" 300 10 80 20
item 6 text "" 50 70 200 14
item 7 button "Request" 300 40 80 20
item 8 button "Reserve now" 300 40 80 20
item 9 button "Release" 300 40 80 20
item 10 button "Send" 300 70 80 20
end
strings 30900 localised
"Reserved by another user"
"Reserved by you"
"Offline"
"Someone else holds it"
"Held by %s"
"Free to reserve"
"Not available"
"unused"
"Changes cannot be sent"
end
)";

// Must be the number of the string list in the resources above.
constexpr std::int16_t list_id = 30900;
// The place in this array gives an item its role in the status area. Here role and item number
// agree, so the tests can speak of item 5 for the fifth place.
constexpr std::int16_t all_items[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

// Opens dialog 300 without a modal loop, so that a test can drive status areas on it directly and
// read the items back.
class StatusArea : public ui_test::UiFixture
{
  protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        // The status area's dialog and texts join the add-on's resources.
        Archi_frame::host_set_resource_module(addon);
        // The module the base fixture added goes only after the host has been set back to the
        // add-on's own. The new one is kept in the same member, so the base TearDown removes it.
        RSRemoveModule(module);
        std::string text(landovar_embedded_resources());
        text = text.substr(0, text.find('\0'));
        module = RSAddModule(text + "\n" + status_resources);
        ASSERT_NE(module, rs_no_module);
        // Has to come before the dialog is opened, as dialog 300 exists only in the new module.
        Archi_frame::host_set_resource_module(module);
        ASSERT_TRUE(dialog.open_modeless(true));
        // The id is known only once the dialog is open; areas made before this line would have no
        // dialog.
        id = dialog.get_id();
    }
    void TearDown() override
    {
        // The dialog must be closed before the base TearDown removes the module its resources come
        // from.
        dialog.close_modeless();
        UiFixture::TearDown();
    }

    host::Environment_store& teamwork() { return host::environment_store(host()); }
    // Sets the two host flags that decide, together with the status code, which state update()
    // chooses.
    void connect(bool connected, bool online)
    {
        teamwork().teamwork_connected = connected;
        teamwork().teamwork_online = online;
    }

    // The visible items, as "1 4 5".
    std::string visible() const
    {
        std::string shown;
        for (std::int16_t item = 1; item <= 10; ++item)
            if (DGIsItemVisible(id, item) == 1)
                shown += (shown.empty() ? "" : " ") + std::to_string(item);
        return shown;
    }

    // The four numbers are images: 102 is shown in state 2, 103 in states 3 and 8, 104 in state 4,
    // and 105 in states 5 and 6. Each call makes a new area, which starts at state 0.
    Archi_status_area area(std::int16_t dialog_id) const
    {
        return Archi_status_area(dialog_id, all_items, 102, 103, 104, 105, list_id);
    }

    // Comparing this count before and after a call shows whether the call reached the dialog
    // manager at all.
    std::size_t dg_calls() const { return DG_call_log().size(); }

    Probe_dialog dialog{300, log};
    std::int16_t id = 0;
};

TEST_F(StatusArea, EveryStateShowsItsItemsTextsAndImage)
{
    // The row's answer is what set_state returns. A text_item or image of 0 means that the row
    // does not check it, as for state 1, which hides everything.
    struct Case
    {
        std::int32_t state;
        const char* user;
        bool answer;
        const char* visible;
        std::int16_t text_item;
        const char* text;
        std::int32_t image;
    };
    const Case cases[] = {
        {2, "", false, "1 2 4 5 8", 2, "Free to reserve", 102},
        {3, "", true, "1 2 4 5 9 10", 2, "Reserved by you", 103},
        {4, "", false, "1 3 4 5 6 7", 6, "Someone else holds it", 104},
        {4, "Ann", false, "1 3 4 5 6 7", 6, "Held by Ann", 104},
        {5, "", false, "1 2 4 5", 2, "Not available", 105},
        {6, "", false, "1 3 4 5 6", 6, "Changes cannot be sent", 105},
        {8, "", true, "1 2 4 5 9 10", 2, "Reserved by you", 103},
        {1, "", true, "", 0, "", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.state) + " " + c.user);
        // A new area for each row starts at state 0, so no row can be passed over as the state
        // already shown.
        Archi_status_area status = area(id);
        // Everything visible first, so that the drawing has to hide what it does not show.
        for (std::int16_t item = 1; item <= 10; ++item)
            DGShowItem(id, item);
        EXPECT_EQ(status.set_state(c.state, c.user), c.answer);
        EXPECT_EQ(status.get_state(), c.state);
        EXPECT_EQ(visible(), c.visible);
        if (c.text_item != 0)
        {
            EXPECT_EQ(text_of(id, c.text_item), c.text);
        }
        if (c.image != 0)
        {
            EXPECT_EQ(DGGetItemImageId(id, 1), c.image);
        }
    }
    // The rows for states 8 and 1 come later and leave this text in place.
    EXPECT_EQ(text_of(id, 3), "Offline"); // state 6 wrote text 3 into item 3
}

TEST_F(StatusArea, UpdateChoosesTheStateFromTheHostAndTheStatusCode)
{
    connect(true, true);
    Archi_status_area status = area(id);
    // Only the first name, Bea, appears in the text.
    const Archi_frame::Archi_application::Conflicts users = {u"Bea", u"Carl"};
    EXPECT_FALSE(status.update(3, users));
    EXPECT_EQ(status.get_state(), 4);
    EXPECT_EQ(text_of(id, 6), "Held by Bea");
    // The same again draws nothing and answers the same.
    const std::size_t calls = dg_calls();
    // The state and the user are unchanged, so the former answer comes back without a call to the
    // dialog manager.
    EXPECT_FALSE(status.update(3, users));
    EXPECT_EQ(dg_calls(), calls);
    // Another user in the way is shown.
    EXPECT_FALSE(status.update(3, {u"Dora"}));
    EXPECT_EQ(text_of(id, 6), "Held by Dora");

    // While connected and online, codes 0 to 4 give the state one higher, so 2 gives 3, and the
    // other codes tried, 9 and -1, give state 2. Offline gives state 6 whatever the code, and
    // online without a connection gives state 1 even for code 3.
    const struct
    {
        bool connected, online;
        std::int32_t code;
        std::int32_t state;
        bool answer;
    } cases[] = {
        {true, true, 0, 1, true},  {true, true, 1, 2, false},  {true, true, 2, 3, true},
        {true, true, 4, 5, false}, {true, true, 9, 2, false},  {true, true, -1, 2, false},
        {false, true, 3, 1, true}, {true, false, 3, 6, false}, {false, false, 1, 6, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.connected) + std::to_string(c.online) + " code " +
                     std::to_string(c.code));
        connect(c.connected, c.online);
        Archi_status_area fresh = area(id);
        EXPECT_EQ(fresh.update(c.code, {}), c.answer);
        EXPECT_EQ(fresh.get_state(), c.state);
    }
    EXPECT_EQ(visible(), "1 3 4 5 6"); // state 6, drawn last

    // Without a dialog nothing is asked or drawn.
    Archi_status_area none = area(0);
    const std::size_t before = dg_calls();
    // On the open dialog the same call gave false and state 4; with dialog id 0 the answer is true
    // and the state stays 0.
    EXPECT_TRUE(none.update(3, users));
    EXPECT_EQ(none.get_state(), 0);
    EXPECT_EQ(dg_calls(), before);
}

TEST_F(StatusArea, HideMostLeavesItem4AndMakesTheNextStateDraw)
{
    Archi_status_area status = area(id);
    status.set_state(2, "");
    status.hide_most();
    EXPECT_EQ(status.get_state(), 7);
    EXPECT_EQ(visible(), "4");
    const std::size_t calls = dg_calls();
    // hide_most has already made 7 the current state, so asking for it draws nothing.
    EXPECT_TRUE(status.set_state(7, ""));
    EXPECT_EQ(dg_calls(), calls);
    // State 2 was shown before, but the current state is now 7, so it is drawn again and the
    // hidden items come back.
    EXPECT_FALSE(status.set_state(2, ""));
    EXPECT_EQ(visible(), "1 2 4 5 8");
    status.hide_all();
    EXPECT_EQ(visible(), "");

    // A copy starts again at state 0 and so draws the state the original shows.
    status.set_state(3, "");
    Archi_status_area copy(status);
    EXPECT_EQ(copy.get_state(), 0);
    // Item 9 is hidden without the area knowing. Had the copy taken over state 3, it would draw
    // nothing and the item would stay hidden.
    DGHideItem(id, 9);
    copy.set_state(3, "");
    EXPECT_EQ(visible(), "1 2 4 5 9 10");
}

TEST_F(StatusArea, AbsentItemsAreNeverTouched)
{
    // Both 0 and a negative number mark an item the dialog does not have, which leaves 1, 2, 4, 6
    // and 8.
    const std::int16_t some[10] = {1, 2, 0, 4, -5, 6, 0, 8, 0, 0};
    Archi_status_area status(id, some, 102, 103, 104, 105, list_id);
    DG_clear_logs();
    // States 4 and 6 would also show items 3 and 5, and state 4 item 7, all absent here.
    status.set_state(4, "Eve");
    status.set_state(6, "");
    status.hide_all();
    status.resize_by(10, 20);
    // With an empty log the loop below would pass without checking anything.
    ASSERT_FALSE(DG_call_log().empty());
    for (const DG_call_record& call : DG_call_log())
    {
        SCOPED_TRACE(call.function);
        ASSERT_FALSE(call.arguments.empty());
        // The first recorded argument is the item number.
        const std::int64_t item = call.arguments.front();
        EXPECT_TRUE(item == 1 || item == 2 || item == 4 || item == 6 || item == 8) << item;
    }
}

TEST_F(StatusArea, ResizingMovesAndWidensTheItems)
{
    // Row 0 stays unused, so that an item's number is its index.
    std::int16_t before[11][4] = {};
    for (std::int16_t item = 1; item <= 10; ++item)
        DGGetItemRect(id, item, &before[item][0], &before[item][1], &before[item][2],
                      &before[item][3]);
    // Everything moves down by 12. The extra width of 30 goes to items 2, 3, 4 and 6, while item 5
    // and items 7 to 10 move right by 30 to make room; item 1 only moves down.
    area(id).resize_by(30, 12);
    // (dh, dv, dwidth) of each item.
    const std::int16_t expected[11][3] = {{0, 0, 0},   {0, 12, 0},  {0, 12, 30}, {0, 12, 30},
                                          {0, 12, 30}, {30, 12, 0}, {0, 12, 30}, {30, 12, 0},
                                          {30, 12, 0}, {30, 12, 0}, {30, 12, 0}};
    for (std::int16_t item = 1; item <= 10; ++item)
    {
        SCOPED_TRACE(item);
        std::int16_t l, t, r, b;
        DGGetItemRect(id, item, &l, &t, &r, &b);
        EXPECT_EQ(l - before[item][0], expected[item][0]);
        EXPECT_EQ(t - before[item][1], expected[item][1]);
        EXPECT_EQ((r - l) - (before[item][2] - before[item][0]), expected[item][2]);
        EXPECT_EQ(b - t, before[item][3] - before[item][1]);
    }
    // Without item 5, items 7 to 9 widen like item 2.
    const std::int16_t no_5[10] = {1, 2, 3, 4, 0, 6, 7, 8, 9, 10};
    std::int16_t l0, t0, r0, b0, l, t, r, b;
    // Read again, because the first resize has already moved item 8.
    DGGetItemRect(id, 8, &l0, &t0, &r0, &b0);
    Archi_status_area(id, no_5, 102, 103, 104, 105, list_id).resize_by(5, 1);
    DGGetItemRect(id, 8, &l, &t, &r, &b);
    // The left edge stays and the right one moves by 5, so the item grows where it moved sideways
    // before.
    EXPECT_EQ(l, l0);
    EXPECT_EQ(t, t0 + 1);
    EXPECT_EQ(r, r0 + 5);
}

} // namespace

// Teamwork rights, the add-on's menu items, the current database and window, and new UUIDs.

#include "context_fixture.h"

#include "framework/base/host_api_environment.h"
#include "platform/win/rpc.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

using namespace Archi_frame;
using context_test::ContextFixture;
using platform::api::fourcc;
namespace api = platform::api;

namespace
{

// Turns a right's code into the key under which the test host files its rights and components.
// Codes that share a GUID, such as 1001 and 1002, get the same key, so a component reserved under
// one of them is reserved for both.
std::string key_of(std::uint32_t code)
{
    return host::Environment_store::component_key(Archi_application::get_right_guid(code));
}

// ---------------------------------------------------------------------------------------------
// Rights.

TEST(RightGuid, CodesNameTheirComponents)
{
    EXPECT_EQ(Archi_application::get_right_guid(1001).ToString(),
              "702A8569-EA8F-4DE8-900C-696980FB13D6");
    // Both codes name one component. They differ only in which of the two tests has_right asks, as
    // the case table further down shows.
    EXPECT_EQ(Archi_application::get_right_guid(1002), Archi_application::get_right_guid(1001));
    EXPECT_EQ(Archi_application::get_right_guid(1022).ToString(),
              "F97013BD-662E-42A1-A749-9C73CD2D0790");
    EXPECT_EQ(Archi_application::get_right_guid(1061), Archi_application::get_right_guid(1060));
    EXPECT_EQ(Archi_application::get_right_guid(1062).ToString(),
              "A806E46D-9A0A-4FD0-AFB4-B6401CECE9DA");
    // These are values beside and between the known codes. Each must give the null GUID, because
    // has_right takes a null GUID to mean that there is nothing to ask.
    for (std::uint32_t none : {0u, 1000u, 1023u, 1028u, 1031u, 1036u, 1038u, 1059u, 1063u})
        EXPECT_TRUE(Archi_application::get_right_guid(none).IsNull()) << none;
}

class TeamworkTest : public ContextFixture
{
  protected:
    void SetUp() override
    {
        ContextFixture::SetUp();
        // The tests below start from an open teamwork project that is both connected and online.
        // Each then switches off the one flag it is about.
        env().open_project("C:\\Local\\Plot.pln", "C:\\Server\\Plot.pln");
        env().teamwork_connected = true;
        env().teamwork_online = true;
    }
};

TEST_F(ContextFixture, OutsideTeamworkEveryRightIsHeld)
{
    env().teamwork_connected = false;
    // The list mixes codes with and without a component, and all are granted although the
    // connection is off. A project outside teamwork is decided first, so the connection plays no
    // part and the host's right test is not called.
    for (std::uint32_t code : {999u, 1001u, 1002u, 1030u, 1061u, 2000u})
        EXPECT_TRUE(application->has_right(code)) << code;
    EXPECT_FALSE(application->is_teamwork_project());
    EXPECT_FALSE(application->is_teamwork_offline());
    EXPECT_EQ(host().count_calls(api::slot_host_teamwork_283), 0u);
}

TEST_F(TeamworkTest, WithoutAConnectionNoRightIsHeld)
{
    env().teamwork_connected = false;
    // The connection is checked before the component. Code 1023 has no component and is refused
    // here, while the same code is granted once the project is connected.
    for (std::uint32_t code : {999u, 1001u, 1023u, 2000u})
        EXPECT_FALSE(application->has_right(code)) << code;
}

TEST_F(TeamworkTest, EachCodeAsksItsTest)
{
    struct Case
    {
        std::uint32_t code;
        bool pass_a;
        bool pass_b;
        bool held;
    };
    // For 1001, 1002 and 1061 the table has both directions: 1001 is held through test a alone,
    // and passing b does not help, while 1002 and 1061 need b. A mix-up of the two tests would
    // fail these rows.
    const Case cases[] = {
        {1001, true, false, true},   {1001, false, true, false}, {1002, false, true, true},
        {1002, true, false, false},  {1060, true, false, true},  {1061, false, true, true},
        {1061, true, false, false},  {1029, false, true, true},  {1037, true, false, true},
        {1062, false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.code);
        // Both sets are emptied in each round. Otherwise the key left by 1001 would also count for
        // 1002, which has the same key.
        env().rights_a.clear();
        env().rights_b.clear();
        if (c.pass_a)
            env().rights_a.insert(key_of(c.code));
        if (c.pass_b)
            env().rights_b.insert(key_of(c.code));
        EXPECT_EQ(application->has_right(c.code), c.held);
    }
}

TEST_F(TeamworkTest, CodesWithoutAComponentAreGrantedWithoutAsking)
{
    for (std::uint32_t code : {1023u, 1059u, 999u})
        EXPECT_TRUE(application->has_right(code)) << code;
    // Neither right test was called, so the grant comes from the missing component alone.
    EXPECT_EQ(host().count_calls(api::slot_host_teamwork_283), 0u);
    EXPECT_EQ(host().count_calls(api::slot_host_teamwork_284), 0u);
}

TEST_F(TeamworkTest, ConnectionAndOnlineState)
{
    EXPECT_TRUE(application->is_teamwork_project());
    EXPECT_TRUE(application->is_teamwork_connected());
    EXPECT_FALSE(application->is_teamwork_offline());
    env().teamwork_online = false;
    EXPECT_FALSE(application->is_teamwork_online());
    // Only the online flag has changed and the connection flag is still set, so offline follows
    // from the online state and not from a lost connection.
    EXPECT_TRUE(application->is_teamwork_offline());
}

TEST_F(TeamworkTest, ReservingAndReleasingAComponent)
{
    env().rights_a.insert(key_of(1001));
    // Status 1 is a free component, 2 one held by this user and 3 one held by somebody else. The
    // conflict list may be null when the names are not wanted.
    EXPECT_EQ(application->get_right_status(1001, nullptr), 1);
    EXPECT_TRUE(application->reserve_right(1001));
    EXPECT_EQ(env().reserve_count, 1u);
    EXPECT_EQ(application->get_right_status(1001, nullptr), 2);

    // Held already: no second reserve.
    EXPECT_TRUE(application->reserve_right(1001));
    EXPECT_EQ(env().reserve_count, 1u);

    // Releasing brings the status from 2 back to free. The second release below finds nothing to
    // give back and still answers true.
    EXPECT_TRUE(application->release_right(1001));
    EXPECT_EQ(env().release_count, 1u);
    // Free already: no release call.
    EXPECT_TRUE(application->release_right(1001));
    EXPECT_EQ(env().release_count, 1u);
}

TEST_F(TeamworkTest, AComponentHeldByAnotherUserIsNotReserved)
{
    // The right itself is granted, so the refusal below can come only from the other holder.
    env().rights_a.insert(key_of(1003));
    host::Teamwork_component& held = env().components[key_of(1003)];
    held.holder = host::Teamwork_component::Holder::other;
    held.holders = {u"ann"};
    Archi_application::Conflicts conflicts;
    // With status 3 the names of the holders are put into the list, here the one user "ann".
    EXPECT_EQ(application->get_right_status(1003, &conflicts), 3);
    EXPECT_EQ(conflicts, (Archi_application::Conflicts{u"ann"}));
    EXPECT_FALSE(application->reserve_right(1003)) << "not free: no reserve, not held";
    EXPECT_EQ(env().reserve_count, 0u);
    // A component of another user is not ours to give back, so the answer is false and no release
    // call goes out. This differs from a free component, where it is true.
    EXPECT_FALSE(application->release_right(1003));
    EXPECT_EQ(env().release_count, 0u);
}

TEST_F(TeamworkTest, ARefusedReserveOrAMissingRight)
{
    env().rights_a.insert(key_of(1005));
    env().reserve_answer = api::err_not_found;
    // The count rises to 1 although the result is false: the call was made and the host turned it
    // down. A count of 0 would mean that it was never tried.
    EXPECT_FALSE(application->reserve_right(1005));
    EXPECT_EQ(env().reserve_count, 1u);
    // Without the right nothing is asked.
    EXPECT_FALSE(application->reserve_right(1007));
    EXPECT_EQ(env().reserve_count, 1u);
}

TEST_F(TeamworkTest, EmptyTeamworkSlots)
{
    // The last slot belongs to the range, hence the comparison with <=. Stopping before it would
    // leave 288 filled, and the check on it at the end would fail.
    for (std::size_t slot = api::slot_host_teamwork_281; slot <= api::slot_host_teamwork_288;
         ++slot)
        set_slot(slot, nullptr);
    // The queries read "no"; so a connected right cannot be had.
    EXPECT_FALSE(application->is_teamwork_connected());
    EXPECT_FALSE(application->is_teamwork_online());
    EXPECT_FALSE(application->has_right(1001));
    // An empty slot reads as status 0, apart from 1 for free, 2 for own and 3 for another user. It
    // must not be taken for a free component.
    EXPECT_EQ(application->get_component_status(Archi_application::get_right_guid(1001), nullptr),
              0);
    // The thin host wrappers pass the empty-slot error on, while the application's queries above
    // turn it into a plain "no".
    EXPECT_EQ(host_teamwork_287(Archi_application::get_right_guid(1001), nullptr),
              api::err_empty_slot);
    EXPECT_EQ(host_teamwork_288(Archi_application::get_right_guid(1001)), api::err_empty_slot);
}

// ---------------------------------------------------------------------------------------------
// Menu items.

class MenuTest : public ContextFixture
{
  protected:
    void SetUp() override
    {
        ContextFixture::SetUp();
        // The item starts with flags 0, which means enabled and not checked. It is found by the
        // pair of menu number and item number.
        env().menu_items[{32500, 3}] = {"Create Mesh from Boundary", 0};
    }
    host::Menu_item& item() { return env().menu_items[{32500, 3}]; }
    std::uint32_t flags() { return item().flags; }
};

TEST_F(MenuTest, FlagsAreReadBitByBit)
{
    EXPECT_TRUE(application->is_menu_item_enabled(32500, 3));
    EXPECT_FALSE(application->is_menu_item_checked(32500, 3));
    // Bit 1 means disabled and bit 2 means checked, so the enabled state is the reverse of its
    // bit. Flags of 2 therefore read as checked and still enabled.
    item().flags = 1;
    EXPECT_FALSE(application->is_menu_item_enabled(32500, 3));
    item().flags = 2;
    EXPECT_TRUE(application->is_menu_item_checked(32500, 3));
    EXPECT_TRUE(application->is_menu_item_enabled(32500, 3));
    // An item the host does not know is neither.
    EXPECT_FALSE(application->is_menu_item_enabled(32500, 4));
    EXPECT_FALSE(application->is_menu_item_checked(32500, 4));
}

TEST_F(MenuTest, SettingABitKeepsTheOther)
{
    item().flags = 2;
    application->set_menu_item_enabled(32500, 3, false);
    // Starting at 2, disabling adds 1 and gives 3, unchecking takes 2 away and leaves 1, enabling
    // clears that to 0, and checking gives 2. Writing one bit without reading first would lose the
    // other.
    EXPECT_EQ(flags(), 3u);
    application->set_menu_item_checked(32500, 3, false);
    EXPECT_EQ(flags(), 1u);
    application->set_menu_item_enabled(32500, 3, true);
    EXPECT_EQ(flags(), 0u);
    application->set_menu_item_checked(32500, 3, true);
    EXPECT_EQ(flags(), 2u);
}

TEST_F(MenuTest, EnableAndDisableAnswerTrueOnSuccess)
{
    EXPECT_TRUE(application->disable_menu_item(32500, 3));
    EXPECT_EQ(flags(), 1u);
    EXPECT_TRUE(application->enable_menu_item(32500, 3));
    EXPECT_EQ(flags(), 0u);

    // A refused read writes nothing and answers false.
    EXPECT_FALSE(application->disable_menu_item(32500, 9));
    // The two writes are those of the successful disable and enable above. The read for item 9
    // failed, so no made-up flags were sent.
    EXPECT_EQ(calls(api::slot_host_interface_call, "SMIF"), 2u);
    // A refused write answers false too.
    env().refused[fourcc("SMIF")] = api::err_not_found;
    EXPECT_FALSE(application->disable_menu_item(32500, 3));
    // The refused write left the host's flags as they were, so false means that nothing changed.
    EXPECT_EQ(flags(), 0u);
}

TEST_F(MenuTest, ItemTexts)
{
    EXPECT_EQ(application->get_menu_item_text(32500, 3), "Create Mesh from Boundary");
    application->set_menu_item_text(32500, 3, "Mesh from Boundary");
    EXPECT_EQ(item().text, "Mesh from Boundary");
    EXPECT_EQ(application->get_menu_item_text(32500, 3), "Mesh from Boundary");
    // An unknown item gives an empty text and no error, so a caller cannot tell it from an item
    // without text.
    EXPECT_EQ(application->get_menu_item_text(32500, 8), "");
}

// ---------------------------------------------------------------------------------------------
// The current database and window.

TEST_F(ContextFixture, DatabaseAndWindowChecks)
{
    // These first checks rest on the fixture's starting state, a current database of type 1 with
    // index 1.
    EXPECT_TRUE(application->is_floor_plan());
    EXPECT_TRUE(application->is_current_database(1));
    EXPECT_EQ(application->get_database_index(), 1);
    env().database.type = 2;
    env().database.index = 14;
    EXPECT_FALSE(application->is_floor_plan());
    EXPECT_TRUE(application->is_current_database(2));
    EXPECT_EQ(application->get_database_index(), 14);

    env().window.type = 10;
    EXPECT_TRUE(application->is_current_window(10));
    EXPECT_FALSE(application->is_current_window(2));

    env().refused[fourcc("GDAT")] = api::err_not_found;
    env().refused[fourcc("GWIN")] = api::err_not_found;
    // The stored database still has type 2 and index 14, but the query is refused. The index then
    // reads -1 and the comparisons answer false even for the type that was right before.
    EXPECT_EQ(application->get_database_index(), -1);
    EXPECT_FALSE(application->is_current_database(2));
    EXPECT_FALSE(application->is_current_window(10));
}

TEST_F(ContextFixture, StvsPassesItsValue)
{
    EXPECT_TRUE(application->stvs_on());
    EXPECT_TRUE(env().stvs);
    EXPECT_TRUE(application->stvs_off());
    EXPECT_FALSE(env().stvs);
    env().refused[fourcc("STVS")] = api::err_not_found;
    // The result tells whether the host took the call, not the state that was set: stvs_off above
    // answers true as well.
    EXPECT_FALSE(application->stvs_on());
}

// ---------------------------------------------------------------------------------------------
// UUIDs.

TEST(UuidText, Is36CharactersInTheWindowsForm)
{
    // The number of live strings is taken before the calls and compared afterwards, so the test
    // does not depend on what other tests left behind.
    const std::int64_t live = win_live_rpc_strings();
    std::string first;
    std::string second;
    ASSERT_TRUE(Archi_application::new_uuid_text(first));
    ASSERT_TRUE(Archi_application::new_uuid_text(second));
    // The pattern adds up to 8 + 3 x 4 + 12 = 32 hex digits and 4 hyphens, which is 36 characters.
    // Only small letters are accepted, unlike the capitals of the right GUIDs' ToString.
    EXPECT_TRUE(std::regex_match(first, std::regex("[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}")))
        << first;
    EXPECT_NE(first, second);
    EXPECT_EQ(win_live_rpc_strings(), live) << "the Windows text is freed";
}

TEST(UuidText, ALocalOnlyUuidIsAcceptedAndOtherFailuresAreNot)
{
    std::string text = "kept";
    win_set_next_uuid_status(RPC_S_UUID_LOCAL_ONLY);
    // Windows reports a UUID that is unique on this computer only with its own status, which is
    // not success. It is accepted here, so a plain test for "not zero" would refuse a usable
    // value.
    EXPECT_TRUE(Archi_application::new_uuid_text(text));
    EXPECT_EQ(text.size(), 36u);

    text = "kept";
    win_set_next_uuid_status(RPC_S_UUID_NO_ADDRESS);
    // The first failure comes from making the UUID and the second from turning it into text. Both
    // answer false and leave the caller's string alone, which the last check confirms for the two
    // together.
    EXPECT_FALSE(Archi_application::new_uuid_text(text));
    win_fail_next_uuid_to_string();
    EXPECT_FALSE(Archi_application::new_uuid_text(text));
    EXPECT_EQ(text, "kept");
}

} // namespace

// Groups of elements through the stand-in (slots 153 to 156): the user-data records, writing
// and rewriting groups, members, selections and the plan cursor's groups of an element.

#include "framework/database/element_group.h"

#include "framework/app/application.h"
#include "framework/app/project_context.h"
#include "framework/database/drawing.h"
#include "framework/database/plan.h"
#include "framework/database/select.h"
#include "framework/files/data_buffer.h"

#include "host/groups.h"
#include "plan_fixture.h"
#include "platform/api/group_records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{

using namespace Archi_frame;
namespace api = platform::api;
namespace grp = platform::api::group;

// Copies the handle's bytes into a string by the handle's size, so zero bytes count and the result
// outlives the handle. A null handle reads as empty.
std::string bytes_of(GSConstHandle handle)
{
    if (handle == nullptr)
        return {};
    return std::string(*handle, std::size_t(BMGetHandleSize(handle)));
}

// Every test starts with three placed lines to group and reaches the plan through the
// application's context, which outlives a single test unless it is dropped.
class ElementGroups : public Plan_fixture
{
  protected:
    void SetUp() override
    {
        Plan_fixture::SetUp();
        for (auto& line : lines)
            line = place(19);
    }
    void TearDown() override
    {
        // The context hangs on the application singleton. It is dropped before the base's own
        // teardown, so its plan neither outlives what the base takes down nor reaches the next
        // test.
        Archi_application::instance().drop_context();
        Plan_fixture::TearDown();
    }

    host::Group_store& groups() { return host::group_store(host()); }
    Archi_drawing* plan() { return Archi_application::instance().get_context()->get_plan(); }
    // Type 0 leaves the type open; the GUID alone finds the line. The caller owns the element it
    // gets.
    std::unique_ptr<Archi_element> line(int i) { return plan()->element_by_guid(lines[i].guid, 0); }

    // A group of the first `count` lines, written into the host; its GUID.
    Host_guid stored_group(int count, Archi_user_data* user_data = nullptr)
    {
        // Owns the elements behind the plain pointers given to the group, which itself lists its
        // members by GUID.
        std::vector<std::unique_ptr<Archi_element>> owned;
        std::vector<const Archi_element*> elements;
        for (int i = 0; i < count; ++i)
        {
            owned.push_back(line(i));
            elements.push_back(owned.back().get());
        }
        // The group takes over the user data, so a record passed to stored_group() is gone when it
        // returns and must not be used again.
        Archi_element_group group(elements, user_data);
        EXPECT_TRUE(group.write());
        return group.get_guid();
    }

    api::Element_header lines[3];
};

TEST_F(ElementGroups, UserDataOfVersionOneReadsBackWithItsSignAndBytes)
{
    auto* made = new Archi_user_data(1);
    EXPECT_EQ(made->get_version(), 1u);
    EXPECT_EQ(made->get_platform_sign(), 0x5757u);
    EXPECT_EQ(made->get_value_8(), 0u);
    EXPECT_EQ(made->get_handle(), nullptr);
    ASSERT_TRUE(made->set_data("abc", 3));
    made->set_value_4(9);
    const Host_guid guid = stored_group(2, made);

    // Built from a GUID alone, the group counts as stored but has not been loaded yet;
    // get_user_data() does the loading.
    Archi_element_group known(guid);
    EXPECT_TRUE(known.is_stored());
    EXPECT_FALSE(known.is_loaded());
    Archi_user_data* read = known.get_user_data();
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(known.is_loaded());
    EXPECT_EQ(read->get_version(), 1u);
    EXPECT_EQ(read->get_platform_sign(), 0x5757u);
    EXPECT_EQ(read->get_value_4(), 9u);
    EXPECT_EQ(bytes_of(read->get_handle()), "abc");
    // Loading reads the user data only: the member list stays as this copy had it.
    EXPECT_TRUE(known.get_members().empty());
    EXPECT_FALSE(known.is_modified());
}

TEST_F(ElementGroups, ACopyOfTheFirstKindSharesTheHandleAndOneOfTheSecondCopiesIt)
{
    Archi_user_data source(2);
    Archi_data_buffer buffer;
    buffer.write_int(7).write_text("xy");
    ASSERT_TRUE(source.set_data(buffer));
    EXPECT_EQ(bytes_of(source.get_handle()), std::string(buffer.data(), buffer.size()));

    // Shares the handle without owning it, so source has to keep it alive for as long as shared
    // uses it.
    Archi_user_data shared(source);
    EXPECT_EQ(shared.get_handle(), source.get_handle());
    EXPECT_FALSE(shared.owns_handle());

    Archi_user_data_copy copy(source);
    EXPECT_NE(copy.get_handle(), source.get_handle());
    EXPECT_EQ(bytes_of(copy.get_handle()), bytes_of(source.get_handle()));
    EXPECT_EQ(copy.get_version(), 2u);
    // Copying must not leave a lock on the source's handle.
    EXPECT_FALSE(BMIsHandleLocked(source.get_handle()));
    Archi_user_data_copy second(copy);
    EXPECT_EQ(bytes_of(second.get_handle()), bytes_of(copy.get_handle()));
    // Assigning a record without data has to empty the target too, not keep its old bytes beside
    // the new version.
    second = Archi_user_data(4);
    EXPECT_EQ(second.get_handle(), nullptr);
    EXPECT_EQ(second.get_version(), 4u);

    // Setting from a handle copies it; an empty handle changes nothing.
    ASSERT_TRUE(shared.set_data(GSConstHandle(source.get_handle())));
    // The argument was the very handle shared so far, so a new pointer here shows that even then
    // the bytes are copied and not just taken over.
    EXPECT_NE(shared.get_handle(), source.get_handle());
    EXPECT_TRUE(shared.owns_handle());
    GSHandle empty = BMAllocateHandle(0, 2, 0);
    EXPECT_FALSE(shared.set_data(GSConstHandle(empty)));
    EXPECT_FALSE(shared.set_data(GSConstHandle(nullptr)));
    BMKillHandle(&empty);
    // A block re-sizes the own handle.
    ASSERT_TRUE(shared.set_data("hello", 5));
    EXPECT_EQ(bytes_of(shared.get_handle()), "hello");
    // A null pointer with a length is refused before the old bytes are touched.
    EXPECT_FALSE(shared.set_data(nullptr, 2));
    EXPECT_EQ(bytes_of(shared.get_handle()), "hello");
}

TEST_F(ElementGroups, SetUserDataFreesThePreviousRecordAndItsHandle)
{
    // The live handle count makes a leak or a double free visible: each stage must return to a
    // known distance from this number.
    const std::int64_t before = BMLiveHandleCount();
    {
        Archi_element_group group(std::vector<const Archi_element*>{}, nullptr);
        for (const char* text : {"one", "two", "three"})
        {
            auto* record = new Archi_user_data(1);
            ASSERT_TRUE(record->set_data(text, std::uint32_t(std::strlen(text))));
            group.set_user_data(record);
            // Handing in the record the group already holds must not free it, or the group would
            // be left with a deleted one.
            group.set_user_data(record); // the same record stays
            EXPECT_EQ(BMLiveHandleCount(), before + 1) << text;
        }
        group.set_user_data(nullptr);
        EXPECT_EQ(BMLiveHandleCount(), before);

        // A record sharing another's handle frees nothing of it.
        Archi_user_data owner(1);
        ASSERT_TRUE(owner.set_data("abc", 3));
        // The copy is freed by the group but does not own the handle, so the bytes of owner
        // survive it.
        group.set_user_data(new Archi_user_data(owner));
        group.set_user_data(nullptr);
        EXPECT_EQ(bytes_of(owner.get_handle()), "abc");
    }
    EXPECT_EQ(BMLiveHandleCount(), before);
}

TEST_F(ElementGroups, ALoadedGroupFreesTheCopyItMadeOfTheUserData)
{
    auto* made = new Archi_user_data(1);
    ASSERT_TRUE(made->set_data("data", 4));
    const Host_guid guid = stored_group(1, made);
    // Taken after the group is stored, so handles the host keeps for it are part of the baseline.
    const std::int64_t before = BMLiveHandleCount();
    {
        Archi_element_group known(guid);
        ASSERT_TRUE(known.load());
        EXPECT_EQ(BMLiveHandleCount(), before + 1); // the group's own copy, the host's freed
    }
    EXPECT_EQ(BMLiveHandleCount(), before);
}

TEST_F(ElementGroups, AGroupOfASelectionIsWrittenOnceUntilItChanges)
{
    Archi_select selection(plan());
    selection.add_element(line(0).release(), false);
    // A pick without an element: it counts in the selection's size of 3 but gives no member.
    selection.add_reference(new Archi_pick(nullptr), false);
    selection.add_element(line(2).release(), false);
    Archi_element_group group(selection, nullptr);
    EXPECT_EQ(selection.size(), 3);
    EXPECT_EQ(group.get_members(), (std::vector<Host_guid>{lines[0].guid, lines[2].guid}));
    EXPECT_TRUE(group.is_loaded());
    EXPECT_TRUE(group.is_modified());
    EXPECT_FALSE(group.is_stored());

    ASSERT_TRUE(group.write());
    EXPECT_TRUE(group.is_stored());
    EXPECT_FALSE(group.get_guid().is_null());
    const host::Host_group* held = groups().find(group.get_guid());
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->members, group.get_members());
    EXPECT_FALSE(held->user_data.has_value());

    // The first write cleared the modified flag, so the second answers true without reaching the
    // host.
    host().clear_calls();
    EXPECT_TRUE(group.write());
    EXPECT_TRUE(host().calls().empty());
}

TEST_F(ElementGroups, AChangedStoredGroupIsMadeAnewBeforeTheOldOneIsDissolved)
{
    const Host_guid old_guid = stored_group(1);
    Archi_element_group group(old_guid);
    auto second = line(1);
    // add_member loads the group first, but loading brings no members. The list therefore holds
    // only lines[1], and that is what the new group is made of.
    ASSERT_TRUE(group.add_member(second.get()));
    EXPECT_TRUE(group.is_modified());
    host().clear_calls();
    ASSERT_TRUE(group.write());
    ASSERT_EQ(host().calls().size(), 2u);
    // Slot 153 makes the new group and 154 dissolves the old one. The other order would lose the
    // group whenever making the new one failed.
    EXPECT_EQ(host().calls()[0].slot, api::slot_host_group_153);
    EXPECT_EQ(host().calls()[1].slot, api::slot_host_group_154);
    EXPECT_NE(group.get_guid(), old_guid);
    EXPECT_EQ(groups().find(old_guid), nullptr);
    ASSERT_NE(groups().find(group.get_guid()), nullptr);
    EXPECT_EQ(groups().find(group.get_guid())->members, std::vector<Host_guid>{lines[1].guid});
    EXPECT_FALSE(group.is_modified());
}

TEST_F(ElementGroups, ARefusedRewriteKeepsTheOldGroup)
{
    const Host_guid old_guid = stored_group(2);
    Archi_element_group group(old_guid);
    auto third = line(2);
    ASSERT_TRUE(group.add_member(third.get()));
    // Fails slot 153 once; the write after it goes through, which is how the group is shown to
    // stay modified and able to try again.
    store().inject(api::slot_host_group_153, api::err_bad_argument, 1);
    host().clear_calls();
    EXPECT_FALSE(group.write());
    EXPECT_EQ(host().count_calls(api::slot_host_group_154), 0u);
    EXPECT_TRUE(group.is_stored());
    EXPECT_EQ(group.get_guid(), old_guid);
    ASSERT_NE(groups().find(old_guid), nullptr);
    EXPECT_EQ(groups().find(old_guid)->members.size(), 2u);
    // The next write makes it.
    ASSERT_TRUE(group.write());
    EXPECT_EQ(groups().find(old_guid), nullptr);
    EXPECT_EQ(groups().groups.size(), 1u);
}

TEST_F(ElementGroups, MembersAreAddedRemovedAndReplacedAfterTheFirstLoad)
{
    Archi_element_group group(std::vector<const Archi_element*>{}, nullptr);
    auto a = line(0);
    auto b = line(1);
    EXPECT_FALSE(group.add_member(nullptr));
    ASSERT_TRUE(group.add_member(a.get()));
    ASSERT_TRUE(group.write());
    EXPECT_FALSE(group.is_modified());
    // A member again is refused and leaves the flag.
    EXPECT_FALSE(group.add_member(a.get()));
    EXPECT_FALSE(group.is_modified());
    EXPECT_FALSE(group.remove_member(b.get()));
    EXPECT_FALSE(group.is_modified());
    ASSERT_TRUE(group.add_member(b.get()));
    ASSERT_TRUE(group.remove_member(a.get()));
    EXPECT_EQ(group.get_members(), std::vector<Host_guid>{lines[1].guid});
    // Replaces the whole list in the given order and passes over the null.
    ASSERT_TRUE(group.set_members({nullptr, a.get(), b.get()}));
    EXPECT_EQ(group.get_members(), (std::vector<Host_guid>{lines[0].guid, lines[1].guid}));
    EXPECT_TRUE(group.is_modified());
}

TEST_F(ElementGroups, OperationsThatLoadFailWhenTheHostRefusesOrTheGuidIsNull)
{
    const Host_guid guid = stored_group(1);
    auto a = line(0);
    // Without a count the failure stays until it is cleared, so each operation below meets it when
    // it tries to load.
    store().inject(api::slot_host_group_155, api::err_not_found);
    Archi_element_group refused(guid);
    Archi_select selection(plan());
    EXPECT_FALSE(refused.load());
    EXPECT_FALSE(refused.add_member(a.get()));
    EXPECT_FALSE(refused.remove_member(a.get()));
    EXPECT_FALSE(refused.set_members({a.get()}));
    EXPECT_EQ(refused.get_user_data(), nullptr);
    EXPECT_FALSE(refused.select_members(selection));
    EXPECT_FALSE(refused.is_loaded());
    EXPECT_FALSE(refused.is_modified());
    EXPECT_TRUE(refused.get_members().empty());
    store().clear_injections();

    // A null GUID names no group in the host, so loading fails before a call is made.
    Archi_element_group unknown(Host_guid{});
    host().clear_calls();
    EXPECT_FALSE(unknown.load());
    EXPECT_TRUE(host().calls().empty());
}

TEST_F(ElementGroups, SelectMembersHandsTheMembersToTheSelectionUnselected)
{
    Archi_select selection(plan());
    Archi_element_group empty(std::vector<const Archi_element*>{}, nullptr);
    EXPECT_FALSE(empty.select_members(selection));
    EXPECT_EQ(selection.size(), 0);

    auto a = line(0);
    auto c = line(2);
    // Listed out of placing order, so the checks show that the selection follows the group's own
    // order.
    Archi_element_group group({c.get(), a.get()}, nullptr);
    host().clear_calls();
    ASSERT_TRUE(group.select_members(selection));
    ASSERT_EQ(selection.size(), 2);
    EXPECT_EQ(selection.at(0)->get_element()->get_guid(), lines[2].guid);
    EXPECT_EQ(selection.at(1)->get_element()->get_guid(), lines[0].guid);
    EXPECT_EQ(host().count_calls(api::slot_host_selection_change), 0u);

    // A member that is gone is passed over.
    Archi_select later(plan());
    ASSERT_EQ(store().remove(lines[2]), 0u);
    // lines[2] is removed, so one of two members is found; that is still a success.
    ASSERT_TRUE(group.select_members(later));
    EXPECT_EQ(later.size(), 1);
}

TEST_F(ElementGroups, ThePlanListsTheGroupsHoldingAnElement)
{
    // The groups have 2, 1 and 3 members: lines[0] is in all of them, lines[1] only in the first
    // and the third. The second search therefore adds 2 to the 3 already found.
    const Host_guid first = stored_group(2);
    const Host_guid second = stored_group(1);
    const Host_guid third = stored_group(3);
    auto a = line(0);
    auto b = line(1);
    std::vector<std::unique_ptr<Archi_element_group>> found;
    EXPECT_EQ(plan()->get_groups(found, a.get()), 3);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0]->get_guid(), first);
    EXPECT_EQ(found[1]->get_guid(), second);
    EXPECT_EQ(found[2]->get_guid(), third);
    EXPECT_TRUE(found[0]->is_stored());
    EXPECT_FALSE(found[0]->is_loaded());
    // The list is appended to, and the answer is its size.
    EXPECT_EQ(plan()->get_groups(found, b.get()), 5);
    std::vector<std::unique_ptr<Archi_element_group>> all;
    // A null element asks for every group the host holds.
    EXPECT_EQ(plan()->get_groups(all, nullptr), 3);

    // A host failure gives 0 and adds nothing to the list.
    store().inject(api::slot_host_call_156, api::err_bad_argument, 1);
    std::vector<std::unique_ptr<Archi_element_group>> none;
    EXPECT_EQ(plan()->get_groups(none, a.get()), 0);
    EXPECT_TRUE(none.empty());
}

// Host answers that claim more than their handles hold.
api::Host_result short_156(const Host_guid*, grp::Guid_list* groups)
{
    // Claims 40 groups while the handle holds 2, so the reader has to go by the smaller number.
    groups->count = 40;
    groups->guids = BMAllocateHandle(2 * sizeof(Host_guid), 2, 0);
    auto* guids = reinterpret_cast<Host_guid*>(*groups->guids);
    guids[0] = {1, 1};
    guids[1] = {1, 2};
    return 0;
}
api::Host_result odd_155(const Host_guid*, const grp::Guid_list*, grp::User_data* record)
{
    record->version = 3;
    record->platform_sign = 0x5757;
    record->data = BMAllocateHandle(3, 2, 0);
    // The three bytes have no terminator, so their length comes from the handle alone.
    std::memcpy(*record->data, "xyz", 3);
    return 0;
}

TEST_F(ElementGroups, HostListsAndRecordsAreReadWithinTheirHandles)
{
    set_slot_typed<api::slot_host_call_156>(&short_156);
    std::vector<std::unique_ptr<Archi_element_group>> found;
    EXPECT_EQ(plan()->get_groups(found, nullptr), 2);

    set_slot_typed<api::slot_host_group_155>(&odd_155);
    // A non-null GUID is enough, since odd_155 ignores it; a null one would stop the load before
    // the slot is reached.
    Archi_element_group group(Host_guid{1, 1});
    Archi_user_data* data = group.get_user_data();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->get_version(), 3u);
    EXPECT_EQ(bytes_of(data->get_handle()), "xyz");
}

} // namespace

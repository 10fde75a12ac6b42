// The stand-in's element groups as the add-on calls them through the table (slots 153 to 156):
// groups of existing elements with their user data, elements in several groups, malformed
// lists refused, refusals on request, and the groups in the result document.

#include "host/element_store.h"
#include "host/groups.h"
#include "host/host.h"
#include "host/scenario_elements.h"
#include "platform/api/group_records.h"
#include "platform/api/slot_functions.h"
#include "platform/gsroot/memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

namespace api = platform::api;
namespace grp = platform::api::group;
using api::Host_guid;

// Gives each test a host of its own with three elements to group, and checks afterwards that the
// test and the slots left no memory handle alive. The helpers build the lists, call the slots and
// release what they were given.
class GroupSlots : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The store writes the new element's GUID into the record it is given; these GUIDs are the
        // members that the tests group.
        for (Host_guid& guid : elements)
        {
            api::element::Element_record record;
            record.header.type = 19;
            record.header.layer = 1;
            ASSERT_EQ(host::element_store(host).create(record, nullptr), 0u);
            guid = record.header.guid;
        }
    }
    void TearDown() override
    {
        // Runs while the host member still exists, so whatever the host keeps for its groups must
        // not count as a live handle either.
        EXPECT_EQ(BMLiveHandleCount(), handles_before) << "every handle handed out was killed";
    }

    // Turns the table's untyped entry into a function pointer of the type declared for that slot
    // number. Taking both from the same number keeps the signature and the entry from drifting
    // apart.
    template <std::size_t Slot> api::slot_function_t<Slot> slot()
    {
        return api::slot_cast<api::slot_function_t<Slot>>(host.slot(Slot));
    }

    // The count is set apart from the GUIDs so that a test can claim more members than the handle
    // holds. The caller owns the handle and must kill it.
    static grp::Guid_list list_of(const std::vector<Host_guid>& guids, std::uint32_t count)
    {
        grp::Guid_list list;
        list.count = count;
        list.guids = BMAllocateHandle(GSSize(guids.size() * sizeof(Host_guid)), 2, 0);
        // An empty vector may return a null data pointer, which memcpy must not be given even for
        // zero bytes.
        if (!guids.empty())
            std::memcpy(*list.guids, guids.data(), guids.size() * sizeof(Host_guid));
        return list;
    }

    // Groups the elements (with the user data, or none); 0 and the GUID, or the host's code.
    api::Host_result make(const std::vector<Host_guid>& members, const grp::User_data* data,
                          Host_guid& made, std::uint32_t count = ~0u)
    {
        // The default of ~0u stands for the true number of members; any other value goes into the
        // list as it is.
        grp::Guid_list list =
            list_of(members, count == ~0u ? std::uint32_t(members.size()) : count);
        const api::Host_result result = slot<api::slot_host_group_153>()(&list, data, &made);
        // Killed straight after the call, so the groups cannot depend on the caller's list staying
        // alive.
        BMKillHandle(&list.guids);
        return result;
    }

    std::vector<Host_guid> groups_of(const Host_guid& element, api::Host_result expected = 0)
    {
        grp::Guid_list list;
        EXPECT_EQ(slot<api::slot_host_call_156>()(&element, &list), expected);
        std::vector<Host_guid> out(list.count);
        if (list.count != 0)
            std::memcpy(out.data(), *list.guids, list.count * sizeof(Host_guid));
        // The answered handle belongs to the caller; without this line the count in TearDown would
        // be off.
        BMKillHandle(&list.guids);
        return out;
    }

    // Declared before the host, so it is initialized first and the count is taken before the host
    // is made.
    std::int64_t handles_before = BMLiveHandleCount();
    host::Host host;
    Host_guid elements[3];
};

TEST_F(GroupSlots, AnElementMayBelongToSeveralGroups)
{
    Host_guid first, second;
    ASSERT_EQ(make({elements[0], elements[1]}, nullptr, first), 0u);
    ASSERT_EQ(make({elements[1]}, nullptr, second), 0u);
    EXPECT_NE(first, second);
    // Groups come back in the order they were made, which the comparisons with {first, second}
    // depend on.
    EXPECT_EQ(groups_of(elements[0]), std::vector<Host_guid>{first});
    EXPECT_EQ(groups_of(elements[1]), (std::vector<Host_guid>{first, second}));
    EXPECT_TRUE(groups_of(elements[2]).empty());
    // A null GUID asks for all groups, unlike an unknown one, which is refused on the next line.
    EXPECT_EQ(groups_of(Host_guid{}), (std::vector<Host_guid>{first, second}));
    groups_of(Host_guid{9, 9}, api::err_not_found);

    // Removing a group leaves its members in their other groups. The GUID is unknown from then on,
    // so removing it again is refused.
    ASSERT_EQ(slot<api::slot_host_group_154>()(&first), 0u);
    EXPECT_EQ(groups_of(elements[1]), std::vector<Host_guid>{second});
    EXPECT_EQ(slot<api::slot_host_group_154>()(&first), api::err_not_found);
}

TEST_F(GroupSlots, UserDataComesBackInAFreshHandleOfItsOwn)
{
    grp::User_data data;
    data.version = 1;
    data.platform_sign = grp::user_data_sign;
    data.value_4 = 4;
    data.data = BMAllocateHandle(5, 2, 0);
    // Five bytes without the terminating zero: the length comes from the handle's size, also when
    // the answer is read back.
    std::memcpy(*data.data, "bytes", 5);
    Host_guid group;
    ASSERT_EQ(make({elements[2]}, &data, group), 0u);
    BMKillHandle(&data.data); // the host keeps its own copy

    // The second round shows that the answer is a copy: the first one is killed at the end of its
    // round, and the bytes must still be there.
    for (int round = 0; round < 2; ++round)
    {
        grp::User_data answer;
        grp::Guid_list members;
        ASSERT_EQ(slot<api::slot_host_group_155>()(&group, &members, &answer), 0u);
        EXPECT_EQ(answer.version, 1u);
        EXPECT_EQ(answer.platform_sign, 0x5757u);
        EXPECT_EQ(answer.value_4, 4u);
        ASSERT_NE(answer.data, nullptr);
        EXPECT_EQ(std::string(*answer.data, std::size_t(BMGetHandleSize(answer.data))), "bytes");
        BMKillHandle(&answer.data);
    }

    Host_guid bare;
    ASSERT_EQ(make({elements[2]}, nullptr, bare), 0u);
    grp::User_data none;
    // Set to a value the host would not answer, to show that a group without user data clears the
    // record and does not leave it untouched.
    none.version = 7;
    grp::Guid_list members;
    ASSERT_EQ(slot<api::slot_host_group_155>()(&bare, &members, &none), 0u);
    EXPECT_EQ(none.version, 0u);
    EXPECT_EQ(none.data, nullptr);
    const Host_guid missing{5, 5};
    EXPECT_EQ(slot<api::slot_host_group_155>()(&missing, &members, &none), api::err_not_found);
}

TEST_F(GroupSlots, MalformedListsAndUnknownMembersAreRefused)
{
    // Starts as null, so the check after the refused calls shows that none of them wrote a GUID.
    Host_guid made{};
    EXPECT_EQ(make({elements[0]}, nullptr, made, 2), api::err_bad_argument); // beyond the handle
    EXPECT_EQ(make({}, nullptr, made), api::err_bad_argument);
    // One unknown member refuses the whole list; no group is made of the valid rest, as the empty
    // store below confirms.
    EXPECT_EQ(make({elements[0], Host_guid{7, 7}}, nullptr, made), api::err_bad_argument);
    EXPECT_EQ(make({elements[0], Host_guid{}}, nullptr, made), api::err_bad_argument);
    EXPECT_EQ(slot<api::slot_host_group_153>()(nullptr, nullptr, &made), api::err_bad_argument);
    EXPECT_TRUE(made.is_null());
    EXPECT_TRUE(host::group_store(host).groups.empty());

    ASSERT_EQ(make({elements[0]}, nullptr, made), 0u);
    // The list passed to slot 155 is checked on the way in as well: it claims three members while
    // its handle holds one.
    grp::Guid_list claims = list_of({elements[0]}, 3);
    grp::User_data answer;
    EXPECT_EQ(slot<api::slot_host_group_155>()(&made, &claims, &answer), api::err_bad_argument);
    BMKillHandle(&claims.guids);
    EXPECT_EQ(slot<api::slot_host_group_155>()(&made, nullptr, &answer), api::err_bad_argument);
}

TEST_F(GroupSlots, EachSlotAnswersTheCodeATestSets)
{
    Host_guid made;
    ASSERT_EQ(make({elements[0]}, nullptr, made), 0u);
    host::Element_store& store = host::element_store(host);
    const api::Host_result code = 0x81061234;
    for (std::size_t which : {api::slot_host_group_153, api::slot_host_group_154,
                              api::slot_host_group_155, api::slot_host_call_156})
    {
        // The code is set for one slot at a time, just before that slot is called with arguments
        // it would otherwise accept.
        store.inject(which, code, 1);
        Host_guid out;
        grp::Guid_list list;
        grp::User_data data;
        api::Host_result answer = 0;
        if (which == api::slot_host_group_153)
            answer = make({elements[1]}, nullptr, out);
        else if (which == api::slot_host_group_154)
            answer = slot<api::slot_host_group_154>()(&made);
        else if (which == api::slot_host_group_155)
            answer = slot<api::slot_host_group_155>()(&made, &list, &data);
        else
            answer = slot<api::slot_host_call_156>()(&elements[0], &list);
        EXPECT_EQ(answer, code) << which;
    }
    // The refused calls had no effect: slot 153 added no group and slot 154 did not remove the one
    // made at the start.
    EXPECT_EQ(host::group_store(host).groups.size(), 1u);
}

TEST_F(GroupSlots, TheResultListsEachGroupWithItsMembersAndUserData)
{
    grp::User_data data;
    data.version = 2;
    data.platform_sign = grp::user_data_sign;
    data.value_4 = 7;
    data.value_8 = 9;
    data.data = BMAllocateHandle(3, 2, 0);
    Host_guid a, b;
    ASSERT_EQ(make({elements[0], elements[2]}, &data, a), 0u);
    BMKillHandle(&data.data);
    ASSERT_EQ(make({elements[1]}, nullptr, b), 0u);
    const auto result = host::groups_result(host);
    // The groups are listed in the order they were made, and the members in the order of the list,
    // so the second member of the first group is elements[2].
    ASSERT_EQ(result.size(), 2u);
    EXPECT_EQ(result[0]["guid"], host::guid_text(a));
    EXPECT_EQ(result[0]["members"][1], host::guid_text(elements[2]));
    EXPECT_EQ(result[0]["user_data"]["version"], 2);
    EXPECT_EQ(result[0]["user_data"]["sign"], 0x5757);
    // value_4 and value_8 appear together, in this order. The data itself is given only by its
    // length.
    EXPECT_EQ(result[0]["user_data"]["further_values"], nlohmann::ordered_json::array({7, 9}));
    EXPECT_EQ(result[0]["user_data"]["bytes"], 3);
    // Without user data the key is left out altogether; it is not written as an empty object.
    EXPECT_FALSE(result[1].contains("user_data"));
}

} // namespace

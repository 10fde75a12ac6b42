#include "framework/database/plan.h"
#include "framework/database/string_less.h"

#include "host/project_store.h"
#include "platform/api/fourcc.h"
#include "platform/api/slots.h"
#include "support/host_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace
{

using Archi_frame::Archi_drawing;
using Archi_frame::Archi_plan;
namespace api = platform::api;

class Drawing : public Host_fixture
{
  protected:
    host::Project_store& project() { return host::project_store(host()); }
    // Appends to the host's selection without a host call; the GUID's two halves are free numbers
    // that only serve to tell entries apart.
    void select(std::uint64_t first, std::uint64_t second)
    {
        api::project::Part_reference reference;
        reference.kind = 20;
        reference.guid = {first, second};
        project().selection.push_back(reference);
    }
};

TEST_F(Drawing, ThePlanKeepsItsArgumentsAndGoesThroughItsBase)
{
    // A made-up address that is only compared; a constructor that followed it would crash.
    auto* context = reinterpret_cast<Archi_frame::Archi_project_services*>(0x1234);
    std::unique_ptr<Archi_frame::Archi_database> plan =
        std::make_unique<Archi_plan>(context, 7u, true);
    EXPECT_EQ(plan->get_owner(), context);
    auto* drawing = static_cast<Archi_drawing*>(plan.get());
    EXPECT_EQ(drawing->get_value(), 7u);
    EXPECT_EQ(drawing->get_current_type(), 0u) << "an empty start stands on nothing";
    EXPECT_EQ(drawing->get_current_index(), 0);
}

TEST_F(Drawing, LoadsTheSelectionIntoListModeUntilLeft)
{
    select(1, 2);
    select(3, 4);
    Archi_plan plan(nullptr, 0, true);
    EXPECT_FALSE(plan.is_list_mode());
    ASSERT_TRUE(plan.load_selection());
    ASSERT_TRUE(plan.is_list_mode());
    ASSERT_EQ(plan.get_list().size(), 2u);
    EXPECT_EQ(plan.get_list()[0].guid, (api::Host_guid{1, 2}));
    EXPECT_EQ(plan.get_list()[1].guid, (api::Host_guid{3, 4}));
    // Emptying the store shows that the second load does not read the host again: the list keeps
    // its two entries.
    project().selection.clear();
    EXPECT_TRUE(plan.load_selection()) << "in list mode the list stands";
    EXPECT_EQ(plan.get_list().size(), 2u);
    plan.leave_list();
    EXPECT_FALSE(plan.is_list_mode());
    EXPECT_TRUE(plan.get_list().empty());
    // Leaving twice has to be harmless.
    plan.leave_list();
    EXPECT_FALSE(plan.is_list_mode());
    // Nothing selected: no list.
    EXPECT_FALSE(plan.load_selection());
    EXPECT_FALSE(plan.is_list_mode());
}

TEST_F(Drawing, TheHostsOtherSuccessCodeCountsAndAnErrorLoadsNothing)
{
    select(9, 9);
    // A success code other than err_ok; a test for equality with err_ok alone would drop the
    // selection.
    project().selection_answer = api::ok_selection_read;
    Archi_plan plan(nullptr, 0, true);
    EXPECT_TRUE(plan.load_selection());
    EXPECT_TRUE(plan.is_list_mode());
    plan.leave_list();
    project().selection_answer = api::err_bad_argument;
    EXPECT_FALSE(plan.load_selection());
    EXPECT_FALSE(plan.is_list_mode());
}

// A host whose answer counts five references but hands a handle of one.
platform::api::Host_result short_selection(api::project::Selection_record* record,
                                           GSHandle* references, std::uint32_t)
{
    // Reading by this count would run four references past the end of the block.
    record->count = 5;
    *references = BMAllocateHandle(sizeof(api::project::Part_reference), 2, 0);
    api::project::Part_reference reference;
    reference.guid = {7, 7};
    std::memcpy(**references, &reference, sizeof reference);
    return api::err_ok;
}

TEST_F(Drawing, ASelectionHandleShorterThanItsCountIsReadAsFarAsItGoes)
{
    set_slot_typed<api::slot_host_call_172>(&short_selection);
    Archi_plan plan(nullptr, 0, true);
    ASSERT_TRUE(plan.load_selection());
    ASSERT_EQ(plan.get_list().size(), 1u);
    EXPECT_EQ(plan.get_list()[0].guid, (api::Host_guid{7, 7}));
}

TEST_F(Drawing, RebuildsGoToTheirDispatchers)
{
    Archi_plan plan(nullptr, 0, true);
    // One database rebuild and two model rebuilds, so a call sent to the wrong dispatcher shows in
    // the counts.
    plan.rebuild_database();
    plan.rebuild();
    plan.rebuild();
    EXPECT_EQ(project().rebuild_database_count, 1u);
    EXPECT_EQ(project().rebuild_model_count, 2u);
    EXPECT_EQ(host().count_calls(api::slot_host_database_call, api::fourcc("RBDB")), 1u);
    EXPECT_EQ(host().count_calls(api::slot_host_automate_call, api::fourcc("RBLD")), 2u);
    EXPECT_TRUE(host().unhandled_codes().empty());
}

TEST(StringLess, SortsInUnsignedByteOrderWithPrefixesFirst)
{
    struct Case
    {
        std::string a, b;
        bool less;
    };
    // The last two cases need unsigned bytes: 0xE9 is 233 and sorts after z, 122, but as a signed
    // char it would be -23 and sort before.
    const Case cases[] = {{"a", "b", true},     {"b", "a", false},       {"ab", "abc", true},
                          {"abc", "ab", false}, {"same", "same", false}, {"", "a", true},
                          {"", "", false},      {"Z", "a", true},        {"z", "\xE9", true},
                          {"\xE9", "z", false}};
    for (const Case& c : cases)
        EXPECT_EQ(Archi_frame::string_less(c.a, c.b), c.less) << c.a << " < " << c.b;
}

} // namespace

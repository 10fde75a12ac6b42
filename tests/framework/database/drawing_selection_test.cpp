// The plan cursor with selections: a whole walk collected into a selection, a selection handed
// to the host as its selection, and the teamwork questions asked for all its elements at once.

#include "framework/database/plan.h"
#include "framework/database/select.h"

#include "plan_fixture.h"
#include "platform/api/slots.h"
#include "platform/gsroot/memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{

using Archi_frame::Archi_element;
using Archi_frame::Archi_plan;
using Archi_frame::Archi_select;
namespace api = platform::api;
using api::Host_guid;

// Reduces the host's selection and a framework selection to GUID lists, so that contents and order
// can be compared in one step.
class Plan_selection : public Plan_fixture
{
  protected:
    std::vector<Host_guid> host_selection()
    {
        std::vector<Host_guid> guids;
        for (const auto& reference : project().selection)
            guids.push_back(reference.guid);
        return guids;
    }
    // Every pick must hold an element, since the pointer is used unchecked; a selection with an
    // empty pick cannot be passed here.
    static std::vector<Host_guid> guids_of(const Archi_select& selection)
    {
        std::vector<Host_guid> guids;
        for (std::int32_t i = 0; i < selection.size(); ++i)
            guids.push_back(selection.at(i)->get_element()->get_guid());
        return guids;
    }
};

TEST_F(Plan_selection, SelectAllCollectsTheFilteredWalkWithoutSelectingInTheHost)
{
    place(2);
    place(1);
    const Host_guid second = place(2).guid;
    const Host_guid first = store().find(2, 1)->record.header.guid;
    Archi_plan plan(nullptr, 0, true);
    // Type 2 keeps the wall out of the walk, so the selection gets the two columns by rising
    // index.
    ASSERT_TRUE(plan.reset(0, 2, nullptr, 0));
    Archi_select selection(&plan);
    EXPECT_TRUE(plan.select_all(selection));
    EXPECT_EQ(guids_of(selection), (std::vector<Host_guid>{first, second}));
    EXPECT_TRUE(project().selection.empty());
    EXPECT_EQ(host().count_calls(api::slot_host_selection_change), 0u);
}

TEST_F(Plan_selection, SelectAllOfAnEmptyWalkAnswersFalse)
{
    Archi_plan plan(nullptr, 0, true);
    Archi_select selection(&plan);
    EXPECT_FALSE(plan.select_all(selection));
    EXPECT_EQ(selection.size(), 0);
}

TEST_F(Plan_selection, GetSelectionMakesTheSelectionsElementsTheHostSelection)
{
    const Host_guid a = place(2).guid;
    const Host_guid b = place(2).guid;
    const Host_guid c = place(2).guid;
    Archi_plan plan(nullptr, 0, true);
    Archi_select earlier(&plan);
    // The flag true selects the element in the host as well; with false, as below, only the
    // framework's selection grows. release() gives up the unique_ptr because the selection takes a
    // raw pointer.
    earlier.add_element(plan.element_by_guid(c, 2).release(), true);
    ASSERT_EQ(host_selection(), std::vector<Host_guid>{c});

    Archi_select selection(&plan);
    selection.add_element(plan.element_by_guid(a, 2).release(), false);
    selection.add_element(plan.element_by_guid(b, 2).release(), false);
    EXPECT_TRUE(plan.get_selection(&selection));
    // c, selected before, is gone: the host's selection is replaced and not added to.
    EXPECT_EQ(host_selection(), (std::vector<Host_guid>{a, b}));
    EXPECT_FALSE(plan.is_list_mode());
    EXPECT_EQ(plan.list_count(), 2) << "the next list operation reads the host afresh";
}

// Leaving list mode does not empty the host's selection: without emptying it the host kept
// what the list had been read from beside the selection's elements.
TEST_F(Plan_selection, GetSelectionInListModeReplacesTheSelectionTheListCameFrom)
{
    const Host_guid a = place(2).guid;
    const Host_guid b = place(2).guid;
    Archi_plan plan(nullptr, 0, true);
    Archi_select earlier(&plan);
    earlier.add_element(plan.element_by_guid(a, 2).release(), true);
    // Puts the cursor into list mode with a as its only entry, the state get_selection has to
    // undo.
    ASSERT_TRUE(plan.load_selection());
    ASSERT_TRUE(plan.is_list_mode());

    Archi_select selection(&plan);
    selection.add_element(plan.element_by_guid(b, 2).release(), false);
    EXPECT_TRUE(plan.get_selection(&selection));
    EXPECT_FALSE(plan.is_list_mode());
    EXPECT_EQ(host_selection(), std::vector<Host_guid>{b});
}

TEST_F(Plan_selection, GetSelectionRefusesAnotherDrawingsSelectionWithoutAHostCall)
{
    place(2);
    Archi_plan plan(nullptr, 0, true);
    Archi_plan other(nullptr, 0, true);
    // One selection belongs to another cursor and one to none; both hold an element of this
    // cursor, so the refusal can only rest on the owner.
    for (Archi_select* selection : {new Archi_select(&other), new Archi_select(nullptr)})
    {
        selection->add_element(plan.element_at(1, 2).release(), false);
        // Fetching the element may itself call the host, so the record is emptied just before the
        // call under test.
        host().clear_calls();
        EXPECT_FALSE(plan.get_selection(selection));
        EXPECT_TRUE(host().calls().empty());
        delete selection;
    }
    EXPECT_FALSE(plan.get_selection(nullptr));
}

// What the replaced slots were last asked. It lives at namespace scope because the functions put
// into the slots have no captures to keep it in.
std::vector<Host_guid> asked;
std::uint32_t asked_value = 0;

api::Host_result remember(const el::Guid_list* list)
{
    // The vector is sized first so that the copy has room; the list's count says how many GUIDs
    // are read from the handle.
    asked.assign(list->count, Host_guid{});
    std::memcpy(asked.data(), *list->guids, list->count * sizeof(Host_guid));
    // Succeeds for exactly two GUIDs, which lets a test get a refusal by taking one element away.
    return asked.size() == 2 ? 0 : api::err_bad_argument;
}

TEST_F(Plan_selection, TeamworkQuestionsAskOnceForEveryElementOfTheSelection)
{
    const Host_guid a = place(2).guid;
    const Host_guid b = place(2).guid;
    Archi_plan plan(nullptr, 0, true);
    Archi_select selection(&plan);
    EXPECT_FALSE(plan.exists_all(selection)) << "nothing to ask about";
    EXPECT_FALSE(plan.slot7_query_all(selection, 7));
    EXPECT_EQ(host().count_calls(api::slot_host_teamwork_290), 0u);

    Archi_element* first = plan.element_by_guid(a, 2).release();
    selection.add_element(first, false);
    selection.add_element(nullptr, false);
    selection.add_element(plan.element_by_guid(b, 2).release(), false);
    set_slot_typed<api::slot_host_teamwork_290>(&remember);
    EXPECT_TRUE(plan.exists_all(selection));
    EXPECT_EQ(asked, (std::vector<Host_guid>{a, b})) << "in index order, the empty pick left out";
    set_slot_typed<api::slot_host_teamwork_289>(
        [](const el::Guid_list* list, std::uint32_t value) -> api::Host_result
        {
            asked_value = value;
            return remember(list);
        });
    EXPECT_TRUE(plan.slot7_query_all(selection, 7));
    EXPECT_EQ(asked_value, 7u);
    // Taking out index 0 leaves the empty pick and b, so one GUID is sent and remember() answers
    // with an error.
    selection.remove_at(0, false);
    delete first; // remove_at never deletes the element
    EXPECT_FALSE(plan.exists_all(selection)) << "the host's refusal";
    EXPECT_FALSE(plan.slot7_query_all(selection, 7));
}

} // namespace

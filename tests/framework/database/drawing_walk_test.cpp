// The plan cursor's walks over the stand-in's element database: both directions, filtered, in
// list mode, with holes, count caching and screen filters.

#include "framework/database/plan.h"
#include "framework/elements/column.h"

#include "plan_fixture.h"
#include "platform/api/slots.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{

using Archi_frame::Archi_element;
using Archi_frame::Archi_plan;
using Archi_frame::Screen_elem;
namespace api = platform::api;

using Visit = std::pair<std::uint32_t, std::int32_t>; // type, index

// Gives each walk test the same six elements and collects walks as pairs of type and index, in the
// order visited.
class Walk : public Plan_fixture
{
  protected:
    // Walls, columns, a line, a camera and a group: the project of the walks.
    void SetUp() override
    {
        // The base is set up first, since placing needs what it prepares. The camera and the group
        // are placed before the line, so an expected order of 19, 26, 28 cannot come from the
        // order of placing.
        Plan_fixture::SetUp();
        place(1);
        place(2);
        place(2);
        place(26);
        place(28);
        place(19);
    }

    // Starts at first() and follows next() until it answers false, so it restarts the walk
    // wherever the cursor stood. A filter or list mode set on the plan stays in force.
    std::vector<Visit> forward(Archi_plan& plan)
    {
        std::vector<Visit> seen;
        for (bool on = plan.first(); on; on = plan.next())
            seen.emplace_back(plan.get_current_type(), plan.get_current_index());
        return seen;
    }
    std::vector<Visit> backward(Archi_plan& plan)
    {
        std::vector<Visit> seen;
        for (bool on = plan.last(); on; on = plan.previous())
            seen.emplace_back(plan.get_current_type(), plan.get_current_index());
        return seen;
    }
};

TEST_F(Walk, ForwardVisitsTypesInRingOrderAndSkipsThoseWithoutFactory)
{
    Archi_plan plan(nullptr, 0, false);
    EXPECT_EQ(plan.get_current_type(), 1u) << "the constructor stands on the first element";
    const std::vector<Visit> expected = {{1, 1}, {2, 1}, {2, 2}, {19, 1}, {26, 1}, {28, 1}};
    EXPECT_EQ(forward(plan), expected);
}

TEST_F(Walk, BackwardRunsFromTwentySevenDownAndGoesOnAtEachTypesLastIndex)
{
    Archi_plan plan(nullptr, 0, true);
    // Within type 2 the walk enters at index 2 and goes down to 1, so a type has to be entered at
    // its count and not at 1.
    const std::vector<Visit> expected = {{26, 1}, {19, 1}, {2, 2}, {2, 1}, {1, 1}};
    EXPECT_EQ(backward(plan), expected) << "type 28 lies above 27 and is never visited";
}

TEST_F(Walk, HolesLeftByDeletesAreSkippedAndCounted)
{
    // Removes the first of two columns before the plan exists. The count stays at 2, so a walk up
    // to the count meets the hole at index 1 and has to step over it.
    const auto doomed = store().find(2, 1)->record.header;
    ASSERT_EQ(store().remove(doomed), 0u);
    std::int32_t highest = 0;
    store().count(2, &highest);
    EXPECT_EQ(highest, 2) << "the count is the highest index";
    Archi_plan plan(nullptr, 0, true);
    const std::vector<Visit> expected = {{1, 1}, {2, 2}, {19, 1}, {26, 1}, {28, 1}};
    EXPECT_EQ(forward(plan), expected);
}

TEST_F(Walk, ATypeFilterKeepsTheWalkInItsTypeAndAnEmptyOneLeavesTheCursor)
{
    Archi_plan plan(nullptr, 0, true);
    // The second argument is the type to stay in, and a successful reset already stands on the
    // first match.
    ASSERT_TRUE(plan.reset(0, 2, nullptr, 0));
    EXPECT_EQ(plan.get_current_index(), 1);
    ASSERT_TRUE(plan.next());
    EXPECT_EQ(plan.get_current_index(), 2);
    EXPECT_FALSE(plan.next()) << "the walk does not leave type 2";
    EXPECT_FALSE(plan.reset(0, 9, nullptr, 0)) << "no roofs";
    EXPECT_EQ(plan.get_current_index(), 2) << "the cursor stays where it was";
}

TEST_F(Walk, GettingAnElementNarrowsTheWalkToItsType)
{
    Archi_plan plan(nullptr, 0, false);
    // The index comes first and the type second, so this is the first column. One step reaches the
    // second, and the next fails although the line, camera and group follow.
    ASSERT_TRUE(plan.seek_index(1, 2));
    EXPECT_EQ(plan.get_type_filter(), 2u);
    ASSERT_TRUE(plan.next());
    EXPECT_EQ(plan.get_current_record().header.type, 2u);
    EXPECT_FALSE(plan.next());
    const auto camera = store().find(26, 1)->record.header.guid;
    ASSERT_TRUE(plan.seek_guid(camera, 26));
    EXPECT_EQ(plan.get_type_filter(), 26u);
}

TEST_F(Walk, ListModeWalksTheSelectionInOrderWhateverTheTypesAndDoesNotWrap)
{
    // Pairs of element type and reference kind; the two numberings differ, as 26 goes with 52 and
    // 2 with 5. The order is not the ring's, so a walk by type would be caught.
    const std::pair<std::uint32_t, std::uint32_t> picks[] = {{26, 52}, {2, 5}, {1, 1}};
    for (const auto& [type, kind] : picks)
    {
        api::project::Part_reference reference;
        reference.kind = kind;
        reference.guid = store().find(type, 1)->record.header.guid;
        project().selection.push_back(reference);
    }
    Archi_plan plan(nullptr, 0, true);
    ASSERT_TRUE(plan.load_selection());
    EXPECT_EQ(plan.count(), 3);
    std::vector<std::uint32_t> types;
    for (bool on = plan.first(); on; on = plan.next())
    {
        types.push_back(plan.get_current_record().header.type);
        std::unique_ptr<Archi_element> element = plan.current_element();
        ASSERT_NE(element, nullptr);
        ASSERT_NE(element->get_part_reference(), nullptr) << "made with its list entry";
        EXPECT_EQ(element->get_part_reference()->guid, element->get_guid());
    }
    EXPECT_EQ(types, (std::vector<std::uint32_t>{26, 2, 1}));
    EXPECT_EQ(plan.list_count(), 3);
    plan.leave_list();
    EXPECT_EQ(plan.count(), 1) << "the database again: one wall";
}

TEST_F(Walk, CachedCountsAskTheHostOncePerTypeAndAZeroCountTurnsCachingOff)
{
    Archi_plan plan(nullptr, 0, true);
    ASSERT_TRUE(plan.reset(0, 2, nullptr, 0));
    // The reset may have asked for counts itself, so the calls are cleared to see only the one
    // made when caching is turned on.
    host().clear_calls();
    EXPECT_EQ(plan.cache_count_on(), 2);
    EXPECT_EQ(plan.count(), 2);
    EXPECT_EQ(plan.count(), 2);
    EXPECT_EQ(host().count_calls(api::slot_host_element_count), 1u);
    EXPECT_TRUE(plan.is_count_cached());
    plan.cache_count_off();
    EXPECT_FALSE(plan.is_count_cached());

    Archi_plan empty(nullptr, 0, true);
    EXPECT_EQ(empty.cache_count_on(), 0) << "type 0: nothing";
    EXPECT_FALSE(empty.is_count_cached());
}

// A filter holding members that need their destructors; it passes columns only.
class Column_filter : public Screen_elem
{
  public:
    // The log belongs to the test and has to outlive the filter, which writes to it while being
    // destroyed.
    explicit Column_filter(std::vector<std::string>* log) : log(log), name(64, 'c') {}
    ~Column_filter() override { log->push_back("destroyed " + name.substr(0, 1)); }
    bool test(Archi_element* element) override
    {
        seen.push_back(element != nullptr ? element->get_type() : 0);
        // A null element is refused, and the class made by the factory decides, not the type
        // number.
        return element != nullptr && dynamic_cast<Archi_frame::Archi_column*>(element) != nullptr;
    }

  private:
    std::vector<std::string>* log;
    std::string name;
    std::vector<std::uint32_t> seen;
};

TEST_F(Walk, TheCursorOwnsItsScreenFilterAndDestroysItWhenReplaced)
{
    std::vector<std::string> log;
    Archi_plan plan(nullptr, 0, true);
    // Type 0 leaves the walk open to all types; only the filter turns away the wall, so the cursor
    // comes to stand on the first column.
    ASSERT_TRUE(plan.reset(0, 0, std::make_unique<Column_filter>(&log), 0));
    EXPECT_EQ(plan.get_current_type(), 2u);
    ASSERT_TRUE(plan.next());
    EXPECT_EQ(plan.get_current_index(), 2);
    EXPECT_FALSE(plan.next()) << "nothing after the second column passes";
    EXPECT_TRUE(log.empty());
    plan.reset(0, 0, nullptr, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"destroyed c"}));
}

TEST_F(Walk, TheHostsFilterFlagsLeaveOutElementsOnHiddenLayers)
{
    project().add_attribute(2, "Site");
    const std::int16_t hidden = project().add_attribute(2, "Hidden", 0x1);
    place(2, hidden);
    Archi_plan plan(nullptr, 0, true);
    ASSERT_TRUE(plan.reset(6, 2, nullptr, 0));
    // reset() already stands on the first column, so the count starts at 1 and next() adds the
    // others: two with flags 6, three with flags 0.
    int n = 1;
    while (plan.next())
        ++n;
    EXPECT_EQ(n, 2);
    ASSERT_TRUE(plan.reset(0, 2, nullptr, 0));
    n = 1;
    while (plan.next())
        ++n;
    EXPECT_EQ(n, 3);
}

TEST_F(Walk, ElementsByIndexAndGuidComeWholeAndAppendToTheCallersList)
{
    Archi_plan plan(nullptr, 0, true);
    const auto column = store().find(2, 2)->record.header;
    std::unique_ptr<Archi_element> at = plan.element_at(2, 2);
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(at->get_guid(), column.guid) << "read whole, GUID included";
    EXPECT_EQ(plan.element_at(5, 2), nullptr);
    EXPECT_EQ(plan.element_by_guid(column.guid, 2)->get_index(), 2);
    EXPECT_EQ(plan.element_by_guid(column.guid, 1), nullptr) << "another type";
    EXPECT_EQ(plan.element_at(1, 19)->get_type(), 19u) << "lines come from their factory";
    Archi_frame::Element_list list;
    plan.append_at(list, 1, 2);
    plan.append_by_guid(list, column.guid, 2);
    // Index 9 does not exist; nothing is appended for it, not even a null entry, so the size stays
    // 2.
    plan.append_at(list, 9, 2);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1]->get_index(), 2);
}

} // namespace

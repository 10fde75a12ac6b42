// Selections and picks through the stand-in: who deletes which element object, mirroring into
// the host's selection, deleting from the project and cutting chosen picks.

#include "framework/database/pick.h"
#include "framework/database/select.h"

#include "platform/api/slots.h"
#include "select_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace
{

using Archi_frame::Archi_pick;
using Archi_frame::Archi_select;
namespace api = platform::api;

// Binds the tests below to the counting fixture under a suite name of their own. A test's local
// selection is destroyed before the fixture's deaths map, so destructors that run at the end of a
// test can still report to it.
class Select : public Select_fixture
{
};

TEST_F(Select, ClearingDeletesAnElementBehindAPickAndItsCopyOnce)
{
    Counted_element* element = make_element();
    {
        Archi_select selection;
        selection.add_element(element, false);
        // The copied pick holds the same element pointer as the first, and the copy is the one
        // marked shared. Both picks lead to one object, so clearing must delete through only one
        // of them.
        selection.add_reference(new Archi_pick(*selection.at(0)), false);
        EXPECT_TRUE(selection.at(1)->is_shared());
        // The picks and the element go here, and the selection's destructor then runs on an empty
        // list. The count after the block therefore covers both and would read 2 if either deleted
        // again.
        selection.clear(false);
        EXPECT_EQ(selection.size(), 0);
    }
    // The pointer is dangling by now and serves only as a key into the deaths map; it must not be
    // dereferenced.
    EXPECT_EQ(deaths_of(element), 1);
}

TEST_F(Select, AppendingAPickAndItsCopyStillDeletesTheElementOnce)
{
    Counted_element* element = make_element();
    Archi_select first;
    first.add_element(element, false);
    first.add_reference(new Archi_pick(*first.at(0)), false);
    Archi_select second;
    // Appending hands the elements over as well as listing them. Since the fresh picks carry no
    // shared mark, the second selection has to notice by itself that two of its picks hold one
    // element.
    second.append(first);
    ASSERT_EQ(second.size(), 2);
    EXPECT_FALSE(second.at(1)->is_shared()) << "append makes a fresh pick for each";
    first.clear(false);
    EXPECT_EQ(deaths_of(element), 0) << "the first selection gave its elements away";
    second.clear(false);
    EXPECT_EQ(deaths_of(element), 1);
}

TEST_F(Select, AddingOneElementTwiceDeletesItOnce)
{
    Counted_element* element = make_element();
    {
        Archi_select selection;
        EXPECT_TRUE(selection.add_element(element, false));
        // The second add is accepted and makes a second pick with the same pointer, neither being
        // a copy of the other. The destructor has to delete each distinct element once, not once
        // per pick.
        EXPECT_TRUE(selection.add_element(element, false));
    }
    EXPECT_EQ(deaths_of(element), 1);
}

TEST_F(Select, AReleasedSelectionDeletesItsPicksButNoElement)
{
    std::vector<Counted_element*> elements{make_element(), make_element()};
    {
        Archi_select selection;
        for (Counted_element* element : elements)
            selection.add_element(element, false);
        // Giving up ownership covers the elements only. The destructor still frees the picks, and
        // the loop after the block has to delete both elements or they would leak.
        selection.release_ownership();
        EXPECT_FALSE(selection.owns());
    }
    EXPECT_EQ(total_deaths(), 0);
    for (Counted_element* element : elements)
        delete element;
}

TEST_F(Select, RemovingAPickNeverDeletesItsElement)
{
    Counted_element* a = make_element();
    Counted_element* b = make_element();
    Archi_select selection;
    selection.add_element(a, false);
    selection.add_element(b, false);
    selection.add_element(b, false);
    // With three picks the valid indices are 0 to 2, so 3 is one past the end and -1 lies before
    // the start. Both are refused and nothing is removed.
    EXPECT_FALSE(selection.remove_at(3, false));
    EXPECT_FALSE(selection.remove_at(-1, false));
    // The picks are a, b, b. Removing one match for b leaves a, b, and removing index 0 then
    // leaves b alone.
    EXPECT_TRUE(selection.remove_matching(*b, false));
    EXPECT_EQ(selection.size(), 2) << "only the first matching pick goes";
    EXPECT_TRUE(selection.remove_at(0, false));
    EXPECT_EQ(selection.size(), 1);
    EXPECT_EQ(selection.at(0)->get_element(), b);
    EXPECT_EQ(total_deaths(), 0);
    // No pick holds a any more, so there is nothing to match. The removal gave a back to the test,
    // which deletes it, while b is still owned by the selection and goes with it.
    EXPECT_FALSE(selection.remove_matching(*a, false));
    delete a;
}

// Cutting chosen or unchosen picks deletes them and the element objects no kept pick holds.
struct Cut_case
{
    bool keep;                 // keep_chosen, else drop_chosen
    std::vector<int> elements; // the element (by number) behind each pick
    // Runs parallel to elements, one flag for each pick, so the two lists must have the same
    // length.
    std::vector<bool> chosen;
    std::vector<int> kept; // the elements of the picks that stay, in any order
    // Elements the cut destroys. One named neither here nor in kept, such as a number no pick
    // uses, is expected to stay alive too.
    std::vector<int> deleted;
};

// Runs one body over the table of cuts below, with each row giving the picks, their chosen flags
// and the expected survivors.
class Cut : public Select, public ::testing::WithParamInterface<Cut_case>
{
};

TEST_P(Cut, CutPicksGoWithTheElementsNoKeptPickHolds)
{
    const Cut_case& c = GetParam();
    // Four elements are made whatever the case uses, so the numbers in a case must lie between 0
    // and 3.
    std::vector<Counted_element*> elements;
    for (int i = 0; i < 4; ++i)
        elements.push_back(make_element());
    {
        Archi_select selection;
        for (std::size_t i = 0; i < c.elements.size(); ++i)
        {
            selection.add_element(elements[std::size_t(c.elements[i])], false);
            // Pick i is the one just added, because add_element puts new picks at the end.
            selection.at(std::int32_t(i))->set_chosen(c.chosen[i]);
        }
        c.keep ? selection.keep_chosen() : selection.drop_chosen();
        // A multiset ignores the order of the picks but counts repeats, so two kept picks on one
        // element would give its number twice.
        std::multiset<int> kept;
        for (std::int32_t i = 0; i < selection.size(); ++i)
            for (int e = 0; e < 4; ++e)
                if (selection.at(i)->get_element() == elements[std::size_t(e)])
                    kept.insert(e);
        EXPECT_EQ(kept, std::multiset<int>(c.kept.begin(), c.kept.end()));
        for (int e = 0; e < 4; ++e)
        {
            const bool gone = std::find(c.deleted.begin(), c.deleted.end(), e) != c.deleted.end();
            // Exactly one death is asked for, so an element deleted twice fails just as one left
            // alive does.
            EXPECT_EQ(deaths_of(elements[std::size_t(e)]), gone ? 1 : 0) << "element " << e;
        }
        // From here the test owns the survivors. Without the release the selection's destructor
        // would delete the kept ones and the loop below would skip them, leaving it only those no
        // pick held.
        selection.release_ownership();
    }
    for (int e = 0; e < 4; ++e)
        if (deaths_of(elements[std::size_t(e)]) == 0)
            delete elements[std::size_t(e)];
}

// In the second case only pick 1 is chosen and kept, so elements 0 and 2 die. In the last case
// keep_chosen finds nothing chosen, which empties the selection and deletes both elements.
INSTANTIATE_TEST_SUITE_P(
    Select, Cut,
    ::testing::Values(Cut_case{false, {0, 1, 2}, {false, true, true}, {0}, {1, 2}},
                      Cut_case{true, {0, 1, 2}, {false, true, false}, {1}, {0, 2}},
                      // The same element behind a cut and a kept pick stays.
                      Cut_case{false, {0, 0, 1}, {true, false, true}, {0}, {1}},
                      Cut_case{true, {3, 3, 3}, {true, false, false}, {3}, {}},
                      // Twice among the cut: deleted once.
                      Cut_case{false, {2, 2, 1}, {true, true, false}, {1}, {2}},
                      Cut_case{true, {0, 1}, {false, false}, {}, {0, 1}}));

TEST_F(Select, MirroringSelectsAndDeselectsTheElementsInTheHost)
{
    Archi_select selection;
    Counted_element* a = make_element();
    Counted_element* b = make_element();
    selection.add_element(a, false);
    selection.add_element(nullptr, false);
    selection.add_element(b, false);
    EXPECT_TRUE(selection.host_select());
    ASSERT_EQ(project().selection.size(), 2u) << "a pick without an element is left out";
    EXPECT_TRUE(Archi_frame::guid_equal(project().selection[0].guid, a->get_guid()));
    // The picks are a, none, b, so index 2 is b. Its removal also takes it out of the host's
    // selection and leaves a there.
    EXPECT_TRUE(selection.remove_at(2, true));
    ASSERT_EQ(project().selection.size(), 1u);
    EXPECT_TRUE(selection.host_deselect());
    EXPECT_TRUE(project().selection.empty());

    // The earlier removal did not delete b, so the same object can be added again, once more at
    // index 2.
    selection.add_element(b, true);
    EXPECT_EQ(project().selection.size(), 1u) << "add_element with select selects in the host";
    store().inject(api::slot_host_selection_change, api::err_bad_argument, 1);
    EXPECT_FALSE(selection.remove_at(2, true)) << "the host's answer to the deselection";
    EXPECT_EQ(selection.size(), 2) << "the pick goes even so";
    selection.clear(false);
    EXPECT_EQ(deaths_of(a), 1);
    // The failed deselection still took the pick out, so clear did not reach b and the test has to
    // delete it.
    delete b;
}

TEST_F(Select, DeselectingNothingLeavesTheHostSelectionAlone)
{
    Counted_element* a = make_element();
    Archi_select other;
    other.add_element(a, true);
    ASSERT_EQ(project().selection.size(), 1u);
    Archi_select empty;
    // An empty selection must not be taken as a request to deselect everything: the entry that
    // other made for a stays.
    EXPECT_TRUE(empty.host_deselect());
    EXPECT_EQ(project().selection.size(), 1u);
}

TEST_F(Select, ClearingWithTheHostFirstEmptiesTheHostSelectionEvenWhenEmpty)
{
    Counted_element* a = make_element();
    Archi_select other;
    other.add_element(a, true);
    // The local other still holds its pick when a is deleted below and is destroyed only after
    // that. It must give up ownership first or it would delete a second time.
    other.release_ownership();
    Archi_select empty;
    // Unlike host_deselect, clear with true empties the whole host selection, including entries
    // this selection never made.
    empty.clear(true);
    EXPECT_TRUE(project().selection.empty());
    delete a;
}

TEST_F(Select, DeleteAllRemovesTheElementsFromTheProjectAndClears)
{
    Archi_select selection;
    selection.add_element(make_element(), false);
    selection.add_element(make_element(), false);
    Counted_element* kept = make_element();
    ASSERT_EQ(live_count(), 3u);
    selection.delete_all();
    EXPECT_EQ(live_count(), 1u);
    EXPECT_EQ(selection.size(), 0);
    EXPECT_EQ(total_deaths(), 2);

    selection.add_element(kept, false);
    // The host now answers the delete call with an error, yet the object is deleted all the same.
    // The test must therefore not delete kept itself.
    store().inject(api::slot_host_element_call_128, api::err_bad_argument, 1);
    selection.delete_all();
    EXPECT_EQ(selection.size(), 0) << "the host's refusal is not looked at";
    EXPECT_EQ(deaths_of(kept), 1);
}

TEST_F(Select, ChoosingEveryPickAndAppendingKeepsTheOrder)
{
    std::vector<Counted_element*> elements{make_element(), make_element(), make_element()};
    Archi_select first;
    for (Counted_element* element : elements)
        first.add_element(element, false);
    first.set_all_chosen(true);
    for (std::int32_t i = 0; i < first.size(); ++i)
        EXPECT_TRUE(first.at(i)->is_chosen());
    Archi_select second;
    // append returns the selection it was called on, so calls can be chained. The elements now
    // belong to second.
    EXPECT_EQ(&second.append(first), &second);
    for (std::int32_t i = 0; i < second.size(); ++i)
        EXPECT_EQ(second.at(i)->get_element(), elements[std::size_t(i)]);
    // An index past the last pick gives a null pointer, so callers can test the result.
    EXPECT_EQ(second.at(3), nullptr);
}

} // namespace

// Section elements through the stand-in: the parent's cut in the current section or elevation
// window, found through the marker linked to it, and the current database left as it was on
// every path; the marker's link and the plan's look-up of the window's cut line.

#include "framework/app/application.h"
#include "framework/app/project_context.h"
#include "framework/database/plan.h"
#include "framework/elements/cut_plane.h"
#include "framework/elements/section_element.h"
#include "framework/geometry/box.h"
#include "framework/geometry/poly_collection.h"

#include "framework/database/plan_fixture.h"
#include "host/environment_store.h"
#include "host/model3d.h"
#include "platform/api/cut_plane_records.h"
#include "platform/api/fourcc.h"
#include "platform/api/slots.h"
#include "platform/gsroot/memory.h"
#include "support/model3d_elements.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace
{

using namespace Archi_frame;
namespace api = platform::api;

using Info = api::environment::Database_info;
using host::Environment_store;

// The section window the tests show, another section window, and an elevation window whose
// identifier has the section's bytes.
const Info section_window = Environment_store::database_of(2, 5, 41, 9);
const Info other_section = Environment_store::database_of(2, 5, 42, 9);
// Its kind is the one thing that differs from section_window. A look-up comparing identifiers
// alone would therefore also accept the section's marker, so the tests can tell whether the
// marker's type is taken into account.
const Info elevation_window = Environment_store::database_of(10, 5, 41, 9);

// A test builds a project with cut_slab() or with place_marker() and open_section_window(), makes
// the parent's section element with section_of(), and runs a query on it. The environment store
// logs each change of the current database, and the expect helpers check that log and the database
// left current. Members are public because the free functions and lambdas that set up the failure
// cases call them.
class Sections : public Plan_fixture
{
  public:
    using Host_fixture::host;
    using Plan_fixture::store;

    void TearDown() override
    {
        // The application is a single instance that outlives the test, so its project context has
        // to go before the base fixture is torn down; otherwise the next test could meet a context
        // that belongs to this one.
        Archi_application::instance().drop_context();
        Plan_fixture::TearDown();
    }
    host::Environment_store& environment() { return host::environment_store(host()); }

    // A marker of the type (25 cut plane, 33 elevation) linked to the window, with its cut line.
    api::Host_guid place_marker(const std::vector<el::Coord_2d>& line,
                                const Info& window = section_window, std::uint32_t type = 25,
                                std::uint8_t direction = 1)
    {
        el::Cut_plane_record part;
        part.header.type = type;
        part.header.has_memo = 1;
        part.direction = direction;
        part.point_count = static_cast<std::int16_t>(line.size());
        // The link is copied from byte 8 of the window's record onwards. The kind is not part of
        // it, which is why a section and an elevation marker can hold the same link.
        std::memcpy(part.linked_database, reinterpret_cast<const std::uint8_t*>(&window) + 8,
                    sizeof part.linked_database);
        el::Element_record record;
        std::memcpy(static_cast<void*>(&record), &part, sizeof part);
        el::Memo_record memo;
        // Unlike a roof's outline, a marker's line has no filler entry: its first point is at
        // index 0 and point_count is the full length.
        memo.coordinates = BMAllocateHandle(GSSize(line.size() * sizeof(el::Coord_2d)), 2, 0);
        std::memcpy(*memo.coordinates, line.data(), line.size() * sizeof(el::Coord_2d));
        EXPECT_EQ(store().create(record, &memo), 0u);
        // The store has its own copy once create() returns, so the handle is freed here.
        BMKillHandle(&memo.coordinates);
        return record.header.guid;
    }
    // The section element of the parent, as the section window holds it.
    Archi_section_element section_of(const api::Element_header& parent)
    {
        // The section element names its parent by type and GUID and holds no geometry of it, so
        // its queries have to find the parent in the floor plan. It is made without a drawing or a
        // memo.
        el::Section_element_record part;
        part.header.type = 29;
        part.parent_type = parent.type;
        part.parent_guid = parent.guid;
        el::Element_record record;
        std::memcpy(static_cast<void*>(&record), &part, sizeof part);
        EXPECT_EQ(store().create(record, nullptr), 0u);
        return Archi_section_element(record, nullptr, nullptr);
    }
    // A 4 x 4 slab from z 2 to 3, cut across by the section window's marker at x 2 (4 wide);
    // a marker of another section window, placed first, cuts its corner (2.83 wide), and the
    // elevation window's marker its diagonal (5.66 wide). The section window shown.
    api::Element_header cut_slab()
    {
        const el::Element_record slab =
            model3d_test::place_slab(host(), {model3d_test::square(0, 0, 4, 4)}, 3.0, 1.0);
        place_marker({{-1, 3}, {3, -1}}, other_section);
        // The first segment, at x = 2 from y = -1 to 5, crosses the slab. The second runs along y
        // = 5, beyond the slab's edge at 4, and adds nothing to the cut.
        place_marker({{2, -1}, {2, 5}, {6, 5}});
        // The line passes through the corners (0, 0) and (4, 4), so the cut is as wide as the
        // diagonal.
        place_marker({{-1, -1}, {5, 5}}, elevation_window, 33);
        open_section_window();
        return slab.header;
    }
    void open_section_window() { environment().show_window(section_window); }
    void expect_current(const Info& window)
    {
        // The whole record is compared, so a database of the right kind with another identifier
        // does not pass.
        EXPECT_EQ(std::memcmp(&environment().database, &window, sizeof window), 0)
            << "the window's database is current";
    }
    void expect_section_current() { expect_current(section_window); }
    std::size_t database_changes()
    {
        // The count runs from the last clear_calls(), whereas kinds_changed() empties its own log;
        // the two are reset separately.
        return host().count_calls(api::slot_host_database_call, api::fourcc("CDAT"));
    }
    // The changes of the current database since the last look, as kinds in order.
    std::vector<std::uint32_t> kinds_changed()
    {
        std::vector<std::uint32_t> kinds;
        for (const auto& change : environment().database_changes)
        {
            EXPECT_EQ(change.code, api::fourcc("CDAT"));
            kinds.push_back(change.info.type);
        }
        // Emptying the log makes each call report just the changes since the one before, so a test
        // can check several queries in turn.
        environment().database_changes.clear();
        return kinds;
    }
    // Every switch to the floor plan was followed by one back to the window's database.
    void expect_each_switch_undone(const Info& window)
    {
        // This also empties the log. A query that switched nothing passes as well, since an empty
        // list has no pair to check; a test that needs a switch to have happened must compare the
        // kinds itself.
        const std::vector<std::uint32_t> kinds = kinds_changed();
        // The loop reads entries in pairs, so an odd count has to stop the check before the last
        // index runs past the end.
        ASSERT_EQ(kinds.size() % 2, 0u);
        for (std::size_t i = 0; i < kinds.size(); i += 2)
        {
            EXPECT_EQ(kinds[i], 1u) << i;
            EXPECT_EQ(kinds[i + 1], window.type) << i + 1;
        }
        expect_current(window);
    }
};

using Changes = std::vector<std::uint32_t>;

TEST_F(Sections, TheCentreIsTheMiddleOfTheParentsCutAndTheSectionStaysCurrent)
{
    const api::Element_header slab = cut_slab();
    Archi_section_element section = section_of(slab);
    // The unlikely start value makes it plain that get_centre() wrote the point.
    Archi_point centre(-9, -9, -9);
    ASSERT_TRUE(section.get_centre(centre));
    // In the section's coordinates y is the height: the slab reaches from 2 to 3, so its middle is
    // 2.5.
    EXPECT_NEAR(centre.get_y(), 2.5, 1e-9) << "half way up the slab";
    expect_section_current();
    // The window's cut line is looked up in the floor plan, then the parent is cut there.
    EXPECT_EQ(kinds_changed(), (Changes{1, 2, 1, 2}));

    Archi_poly_collection polygons;
    ASSERT_TRUE(section.get_cut_polygons(polygons));
    ASSERT_EQ(polygons.size(), 1);
    // Axis 0 of the box runs along the cut line and axis 1 is the height, which gives 4 by 1 for
    // this slab.
    const Archi_box box = polygons.get_bounds();
    EXPECT_NEAR(box.get_max(0) - box.get_min(0), 4.0, 1e-9) << "across the slab";
    EXPECT_NEAR(box.get_max(1) - box.get_min(1), 1.0, 1e-9) << "its thickness";
    EXPECT_EQ(box.get_centre(), centre);
    expect_section_current();
    EXPECT_EQ(kinds_changed(), (Changes{1, 2, 1, 2}));
}

TEST_F(Sections, TheCutIsMadeByTheMarkerLinkedToTheWindowShown)
{
    struct Case
    {
        const Info& window;
        double width; // of the parent's cut
    };
    const api::Element_header slab = cut_slab();
    Archi_section_element section = section_of(slab);
    // The slab and the section element stay the same and just the window changes, so a different
    // width can come from the chosen marker alone. The widths are 4, 5.66 and 2.83.
    for (const Case& c : {Case{section_window, 4.0}, Case{elevation_window, 4.0 * std::sqrt(2.0)},
                          Case{other_section, 2.0 * std::sqrt(2.0)}})
    {
        SCOPED_TRACE(c.window.type * 100 + c.window.index);
        environment().show_window(c.window);
        Archi_poly_collection polygons;
        ASSERT_TRUE(section.get_cut_polygons(polygons));
        ASSERT_EQ(polygons.size(), 1);
        const Archi_box box = polygons.get_bounds();
        EXPECT_NEAR(box.get_max(0) - box.get_min(0), c.width, 1e-9);
        Archi_point centre;
        ASSERT_TRUE(section.get_centre(centre));
        // Both queries must use the same marker, or the centre and the polygons would belong to
        // different cuts.
        EXPECT_EQ(centre, box.get_centre());
        expect_each_switch_undone(c.window);
    }
}

TEST_F(Sections, WithoutASectionWindowNothingIsAskedOrChanged)
{
    const api::Element_header slab = cut_slab();
    Archi_section_element section = section_of(slab);
    // Window and database are both set back to the floor plan, so the query finds no section or
    // elevation window to work in.
    environment().window.type = 1;
    environment().database = host::Environment_store::floor_plan();
    // The set-up's own calls are forgotten here, so the count below belongs to get_centre().
    host().clear_calls();
    Archi_point centre(-9, -9, -9);
    EXPECT_FALSE(section.get_centre(centre));
    EXPECT_EQ(centre, Archi_point(-9, -9, -9));
    EXPECT_EQ(database_changes(), 0u);
    EXPECT_TRUE(environment().database_changes.empty());
}

// `parent` is a plain function pointer, so the set-up lambdas cannot capture anything and get the
// fixture as an argument.
struct Failure
{
    const char* what;
    api::Element_header (*parent)(Sections&); // sets the project up; the parent
};

class SectionFailures : public Sections, public testing::WithParamInterface<Failure>
{
};

TEST_P(SectionFailures, AnswerFalseWithTheOutputAsItWasAndTheSectionCurrentAgain)
{
    const api::Element_header parent = GetParam().parent(*this);
    Archi_section_element section = section_of(parent);
    Archi_point centre(-9, -9, -9);
    EXPECT_FALSE(section.get_centre(centre));
    EXPECT_EQ(centre, Archi_point(-9, -9, -9));
    // The collection starts with one unit square. A query that emptied it before finding out that
    // it fails would be caught by the size check.
    Archi_poly_collection polygons{
        Archi_polygon(Archi_box(Archi_point(0, 0, 0), Archi_point(1, 1, 0)))};
    EXPECT_FALSE(section.get_cut_polygons(polygons));
    EXPECT_EQ(polygons.size(), 1) << "the collection as it was";
    expect_section_current();
    // Some failures show up before any switch and others after one. The check accepts both, as
    // long as each change to the floor plan has its way back.
    expect_each_switch_undone(section_window);
}

// It places no marker and shows no window; the cases that call it add what they need.
api::Element_header plain_slab(Sections& t)
{
    return model3d_test::place_slab(t.host(), {model3d_test::square(0, 0, 4, 4)}, 3.0, 1.0).header;
}

// The cases are numbered in the test names because the texts in `what` contain spaces, which a
// test name may not have.
INSTANTIATE_TEST_SUITE_P(
    Sections, SectionFailures,
    testing::Values(Failure{"the parent deleted",
                            [](Sections& t)
                            {
                                const api::Element_header slab = t.cut_slab();
                                // The header returned still carries the removed slab's GUID, so
                                // the section element is left pointing at a parent that is gone.
                                EXPECT_EQ(t.store().remove(slab), 0u);
                                return slab;
                            }},
                    Failure{"no 3D model",
                            [](Sections& t)
                            {
                                const api::Element_header slab = t.cut_slab();
                                // The slab itself stays in the project with a fitting marker; the
                                // request for its 3D information is what gets refused.
                                host::model3d_store(t.host()).refuse_info(slab.guid,
                                                                          api::err_bad_argument);
                                return slab;
                            }},
                    Failure{"no marker for the window",
                            [](Sections& t)
                            {
                                const api::Element_header slab = plain_slab(t);
                                t.open_section_window();
                                return slab;
                            }},
                    Failure{"a marker of another window only",
                            [](Sections& t)
                            {
                                const api::Element_header slab = plain_slab(t);
                                t.place_marker({{2, -1}, {2, 5}}, other_section);
                                // The identifier fits the window shown but the type is that of an
                                // elevation marker, so this one must be passed over just like the
                                // other window's.
                                t.place_marker({{2, -1}, {2, 5}}, section_window, 33);
                                t.open_section_window();
                                return slab;
                            }},
                    Failure{"a cut line of one point",
                            [](Sections& t)
                            {
                                const api::Element_header slab = plain_slab(t);
                                // A single point gives no segment to cut along, so the marker is
                                // found but yields no cut.
                                t.place_marker({{2, -1}});
                                t.open_section_window();
                                return slab;
                            }}),
    [](const testing::TestParamInfo<Failure>& info) { return std::to_string(info.index); });

TEST_F(Sections, TheParentIsFoundInTheFloorPlanAndTheDatabaseIsPutBack)
{
    const api::Element_header slab = cut_slab();
    Archi_section_element section = section_of(slab);
    // Without this the calls made during the set-up would be counted with the two expected from
    // get_parent().
    host().clear_calls();
    std::unique_ptr<Archi_element> parent = section.get_parent();
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->get_guid(), slab.guid);
    EXPECT_EQ(database_changes(), 2u) << "to the floor plan and back";
    expect_section_current();
    ASSERT_EQ(environment().database_changes.size(), 2u);
    // The plan is asked for by its kind, with the rest of the record zero; comparing all bytes
    // shows that nothing from the window's record was left in it.
    const Info zeroed_plan = Environment_store::database_of(1, 0, 0);
    EXPECT_EQ(std::memcmp(&environment().database_changes[0].info, &zeroed_plan, sizeof(Info)), 0)
        << "the floor plan as a zeroed record of kind 1";
    // Reading the log here also clears it, so the second query below is checked by itself.
    EXPECT_EQ(kinds_changed(), (Changes{1, 2}));

    // With the parent gone the look-up still switches to the floor plan, finds nothing, and has to
    // switch back before it returns null.
    store().remove(slab);
    EXPECT_EQ(section.get_parent(), nullptr);
    expect_section_current();
    EXPECT_EQ(kinds_changed(), (Changes{1, 2}));
}

TEST_F(Sections, ANewSectionElementTakesTheDefaultsAndIsWrittenIntoTheDrawingGiven)
{
    Archi_section_element section;
    EXPECT_EQ(section.get_type(), 29u);
    EXPECT_EQ(section.get_record().parent_type, 1u);
    Archi_plan plan(nullptr, 0, true);
    // A default-made element belongs to no drawing, so create() without an argument has nowhere to
    // write and answers false.
    EXPECT_FALSE(section.create()) << "no drawing of its own";
    ASSERT_TRUE(section.create(&plan));
    ASSERT_TRUE(section.is_placed());
    // Offset 104 is the first field after the header, so this reads the parent type as the host
    // holds it and not from the object.
    EXPECT_EQ(get<std::uint32_t>(stored(section.get_guid()), 104), 1u) << "the parent's type";
}

TEST_F(Sections, ThePlanFindsTheCutLineOfTheMarkerLinkedToTheWindow)
{
    struct Case
    {
        const Info& window;
        Archi_point first;
        std::int32_t vertices;
    };
    cut_slab();
    // An elevation marker running against its window's direction: its line comes reversed.
    const Info reversed = Environment_store::database_of(10, 6, 50);
    // The direction is 0 here, where the other markers use the default 1. The points run from (0,
    // 0) to (1, 1), and the table expects (1, 1) as the first.
    place_marker({{0, 0}, {1, 0}, {1, 1}}, reversed, 33, 0);
    // One plan object answers for the four windows in turn, so a line kept from the previous
    // window would show up as a wrong first point or count.
    Archi_plan plan(nullptr, 0, true);
    for (const Case& c : {Case{section_window, Archi_point(2, -1, 0), 3},
                          Case{other_section, Archi_point(-1, 3, 0), 2},
                          Case{elevation_window, Archi_point(-1, -1, 0), 2},
                          Case{reversed, Archi_point(1, 1, 0), 3}})
    {
        SCOPED_TRACE(c.window.type * 100 + c.window.index);
        environment().show_window(c.window);
        const Archi_path* line = plan.get_window_cut_line();
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->vertex_count(), c.vertices);
        EXPECT_EQ(line->get_point(0), c.first);
        expect_each_switch_undone(c.window);
    }

    // A window no marker is linked to: none, and the window's database current again.
    const Info unlinked = Environment_store::database_of(2, 5, 43, 9);
    environment().show_window(unlinked);
    EXPECT_EQ(plan.get_window_cut_line(), nullptr);
    // Failing to find a marker must still undo the switch that the search made.
    expect_each_switch_undone(unlinked);
}

TEST_F(Sections, WithoutTheCurrentDatabaseTheFloorPlanIsNotMadeCurrent)
{
    // The database current before could not be made current again.
    const api::Element_header slab = cut_slab();
    Archi_section_element section = section_of(slab);
    // The request for the current database now fails. A query that switched anyway would not know
    // what to go back to, so it has to give up first.
    environment().refused[api::fourcc("GDAT")] = api::err_not_found;
    Archi_plan plan(nullptr, 0, true);
    EXPECT_EQ(plan.get_window_cut_line(), nullptr);
    Archi_point centre(-9, -9, -9);
    EXPECT_FALSE(section.get_centre(centre));
    EXPECT_EQ(section.get_parent(), nullptr);
    // The empty log shows that no switch was tried, not merely that one was undone.
    EXPECT_TRUE(environment().database_changes.empty());
    expect_section_current();
}

TEST_F(Sections, AMarkerIsLinkedToTheWindowWhoseIdentifierItHolds)
{
    const api::Host_guid section_marker = place_marker({{0, 0}, {1, 0}});
    const api::Host_guid other_marker = place_marker({{0, 0}, {1, 0}}, other_section);
    const api::Host_guid elevation_marker = place_marker({{0, 0}, {1, 0}}, elevation_window, 33);
    // Read by GUID while the section window's database is current: the floor plan's elements
    // are found whatever database is current.
    environment().show_window(section_window);
    Archi_plan plan(nullptr, 0, true);
    const auto marker = [&](const api::Host_guid& guid, std::uint32_t type)
    {
        std::unique_ptr<Archi_element> made = plan.element_by_guid(guid, type);
        EXPECT_NE(Archi_cut_plane::cast(made.get()), nullptr);
        // release() hands the object over from the base pointer to the new one, so it has a single
        // owner throughout.
        return std::unique_ptr<Archi_cut_plane>(Archi_cut_plane::cast(made.release()));
    };
    const std::unique_ptr<Archi_cut_plane> section = marker(section_marker, 25);
    const std::unique_ptr<Archi_cut_plane> other = marker(other_marker, 25);
    const std::unique_ptr<Archi_cut_plane> elevation = marker(elevation_marker, 33);
    ASSERT_TRUE(section && other && elevation);
    EXPECT_TRUE(environment().database_changes.empty());

    Info shown;
    ASSERT_TRUE(plan.get_window_info(shown));
    EXPECT_TRUE(section->is_linked_to(shown));
    EXPECT_FALSE(other->is_linked_to(shown));
    EXPECT_TRUE(elevation->is_linked_to(shown)) << "the kind is not compared";

    // The database each names becomes current as it is and is answered back.
    for (Archi_cut_plane* cut : {section.get(), other.get(), elevation.get()})
    {
        const Info info = cut->get_database_info();
        // The link holds no kind, and the section and elevation markers carry the same bytes, so
        // the 10 or 2 has to come from the type of the marker itself.
        EXPECT_EQ(info.type, cut == elevation.get() ? 10u : 2u);
        ASSERT_TRUE(plan.set_database(info));
        Info current;
        ASSERT_TRUE(plan.get_database_info(current));
        // The full records must match, so the kind supplied by the marker also has to be the one
        // in the record that became current.
        EXPECT_EQ(std::memcmp(&current, &info, sizeof info), 0);
        EXPECT_TRUE(cut->is_linked_to(current));
    }
    Info current;
    ASSERT_TRUE(plan.get_database_info(current));
    // set_database() does not put anything back: the last marker of the loop was the elevation
    // one, and its database is still current.
    EXPECT_EQ(std::memcmp(&current, &elevation_window, sizeof current), 0);
}

TEST_F(Sections, TheQueriesLeaveASwitchTheCallerMadeOnThePlanAsItWas)
{
    const api::Element_header slab = cut_slab();
    Archi_section_element section = section_of(slab);
    Archi_project_context* context = Archi_application::instance().get_context();
    ASSERT_NE(context, nullptr);
    // This is the plan of the application's own project context, not a separate object as in the
    // tests above, so the switch made next is one that the queries must respect.
    Archi_drawing* plan = context->get_plan();
    ASSERT_NE(plan, nullptr);
    // The caller works on the floor plan while the section window is in front.
    ASSERT_TRUE(plan->switch_to_plan());
    Archi_point centre;
    EXPECT_TRUE(section.get_centre(centre));
    Archi_poly_collection polygons;
    EXPECT_TRUE(section.get_cut_polygons(polygons));
    EXPECT_NE(section.get_parent(), nullptr);
    EXPECT_EQ(environment().database.type, 1u) << "the floor plan the caller made current";
    // The caller's switch can still be undone and leads to the section window, so the queries did
    // not overwrite the database the plan had remembered for it.
    ASSERT_TRUE(plan->restore_database());
    expect_section_current();
}

} // namespace

// The envelope data of the boundary objects through the stand-in: the edge step's profile,
// direction and flip, each matched object re-created once per mesh (a refusal keeping the old
// one), the corner values passed between neighbours with their links and watches, and the
// envelope's solid links with their report lines.

#include "framework/app/application.h"
#include "framework/base/exception.h"
#include "framework/database/mesh.h"
#include "framework/database/plan.h"
#include "framework/elements/object.h"
#include "framework/geometry/path.h"
#include "framework/geometry/path_point.h"
#include "framework/geometry/polygon.h"
#include "host/element_links.h"
#include "host/element_services_store.h"
#include "host/element_store.h"
#include "host/environment_store.h"
#include "host/library_file.h"
#include "host/library_parts.h"
#include "host/parameter_list.h"
#include "host/project_store.h"
#include "platform/api/element_records.h"
#include "platform/api/result_codes.h"
#include "platform/api/slots.h"
#include "support/host_fixture.h"
#include "tools/boundary/daylight_indicator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace
{

namespace api = platform::api;
namespace el = platform::api::element;
using api::Host_guid;
using Archi_frame::Archi_object;
using Archi_frame::Archi_path;
using Archi_frame::Archi_path_point;
using Archi_frame::Archi_point;
using Archi_frame::Archi_polygon;

constexpr double pi = std::numbers::pi;

// Each corner is given once and the side from the last point back to the first is implied: plot()
// ends at (4, 0) and still has its side to (0, 0).
Archi_polygon polygon_of(const std::vector<Archi_point>& points)
{
    Archi_path path;
    for (const Archi_point& p : points)
        path.add_vertex(Archi_path_point(p.get_x(), p.get_y(), p.get_z(), 0.0));
    return Archi_polygon(path);
}

// The tests place objects in the host's store, load them into a tool with tool_with, run the
// tool's steps and then read the store again. An object is re-created with a new GUID on the way,
// so GUIDs taken before a step may no longer be found after it.
class DaylightObjects : public Host_fixture
{
  protected:
    void SetUp() override
    {
        Host_fixture::SetUp();
        Archi_frame::Archi_application::instance().drop_context();
        std::vector<host::Project_part> parts;
        std::string error;
        ASSERT_TRUE(host::read_library_file("vellacor.libpart", parts, error)) << error;
        for (host::Project_part& part : parts)
        {
            // The names are compared before the part is handed on, because the move below may
            // leave its name empty.
            const bool boundary = part.name == u"Vellacor Boundary";
            const bool arrow = part.name == u"Vellacor North Arrow";
            const std::int32_t index = host::add_library_part(host(), std::move(part));
            if (boundary)
                boundary_part = index;
            if (arrow)
                arrow_part = index;
        }
        // An index above 0 proves that the part was found, and it keeps 0 free to mean "the usual
        // part" in boundary().
        ASSERT_GT(boundary_part, 0);
        project().add_attribute(2, "Plan");
        project().set_stories({{0, 0.0, "Ground"}, {1, 3.0, "First"}}, 0);
        terrain = place_line();
        plan = std::make_unique<Archi_frame::Archi_plan>(nullptr, 0, true);
    }
    void TearDown() override
    {
        // The tool's objects were read through the plan, so the tool goes first, then the plan,
        // then the context, and the host last.
        tool.reset();
        plan.reset();
        Archi_frame::Archi_application::instance().drop_context();
        Host_fixture::TearDown();
    }

    host::Project_store& project() { return host::project_store(host()); }
    host::Element_store& store() { return host::element_store(host()); }
    host::Element_links_store& links() { return host::element_links_store(host()); }

    // An element standing in for the terrain mesh that the links start from.
    Host_guid place_line()
    {
        el::Element_record record;
        record.header.type = 19;
        record.header.layer = 1;
        EXPECT_EQ(store().create(record, nullptr, false), 0u);
        // The GUID is read back from the record after the create call, which fills it in.
        return record.header.guid;
    }

    // A boundary object from (x, y) along the counter-clockwise direction, with its part's
    // defaults and the given setback values.
    Host_guid boundary(double x, double y, double angle, double length, bool mirrored = false,
                       double yard = 2.0, double day_angle = pi / 4, double height = 3.0,
                       std::int32_t part = 0)
    {
        // A default argument cannot name a member of the fixture, so 0 takes its place and is
        // exchanged for the real index here.
        if (part == 0)
            part = boundary_part;
        el::Element_record record;
        // The object record is a view of the same memory as the general record, so the fields set
        // through it are what the store receives, and both names reach one header.
        auto& object = reinterpret_cast<el::Object_record&>(record);
        object.header.type = 6;
        object.header.layer = 1;
        object.libpart_index = std::uint32_t(part);
        object.angle = angle;
        object.mirrored = mirrored ? 1 : 0;
        object.a = length;
        object.b = 1.0;
        object.x = x;
        object.y = y;
        // This is a copy of the part's defaults, so changing values for one object leaves the part
        // as it was for the next.
        std::vector<host::Host_parameter> list =
            host::environment_store(host()).part_parameters[part];
        // Names are looked up in the part's own list, so a part without these parameters, such as
        // the arrow, simply gets none of the values.
        for (host::Host_parameter& p : list)
        {
            if (p.name == "yard")
                p.number = yard;
            if (p.name == "dayAng")
                p.number = day_angle;
            if (p.name == "bHeight")
                p.number = height;
        }
        el::Memo_record handles;
        handles.parameters = host::make_parameter_handle(list);
        record.header.has_memo = 1;
        EXPECT_EQ(store().create(record, &handles, false), 0u);
        // The handle made above is still this helper's to free once the create call is done,
        // whether or not it succeeded.
        host::dispose_memo_record(handles);
        return record.header.guid;
    }

    // The tool with the boundary objects of these GUIDs as its boundary-object sequence.
    daylight_indicator& tool_with(const std::vector<Host_guid>& guids)
    {
        // A further call replaces the tool, so a reference from an earlier call must not be used
        // after it.
        tool = std::make_unique<daylight_indicator>();
        for (const Host_guid& guid : guids)
        {
            std::unique_ptr<Archi_frame::Archi_element> element = plan->element_by_guid(guid, 6);
            Archi_object* object = Archi_object::cast(element.get());
            EXPECT_NE(object, nullptr);
            // The expectation above does not stop the helper, so the null case has to be kept from
            // the dereference. The list should be complete before edges are matched, since the
            // matched objects are pointers to its entries.
            if (object != nullptr)
                tool->get_boundary_objects().push_back(*object);
        }
        tool->set_envelope_material(7);
        return *tool;
    }

    // An unknown GUID, an element without a memo and a memo without parameters all give an empty
    // list. The values are copied out before the memo is freed.
    std::vector<host::Host_parameter> parameters(const Host_guid& guid)
    {
        std::vector<host::Host_parameter> list;
        const host::Stored_element* element = store().find(guid);
        el::Memo_record memo;
        if (element != nullptr && element->memo.to(memo))
        {
            if (memo.parameters != nullptr)
                host::read_parameter_handle(memo.parameters, &list, nullptr);
            host::dispose_memo_record(memo);
        }
        return list;
    }
    // A single value comes back as a list of one, so callers can treat plain and array parameters
    // alike. A missing name fails the test and gives an empty list.
    std::vector<double> numbers(const Host_guid& guid, const std::string& name)
    {
        for (const host::Host_parameter& p : parameters(guid))
            if (p.name == name)
                return p.numbers.empty() ? std::vector<double>{p.number} : p.numbers;
        ADD_FAILURE() << "no parameter " << name;
        return {};
    }
    // For an array this is its first entry. The -1 marks a missing value, which numbers() has
    // already reported.
    double number(const Host_guid& guid, const std::string& name)
    {
        const std::vector<double> values = numbers(guid, name);
        return values.empty() ? -1.0 : values[0];
    }
    // The count runs from the last clear_calls, so a test clears the calls after placing its own
    // objects.
    std::size_t creates()
    {
        std::size_t n = 0;
        for (const host::Slot_call& call : host().calls())
            n += call.slot == api::slot_host_element_create ? 1 : 0;
        return n;
    }
    // Every link between the pair is listed, so comparing with a list of one value also shows that
    // there is no second link.
    std::vector<std::uint32_t> link_values(const Host_guid& source, const Host_guid& target)
    {
        std::vector<std::uint32_t> out;
        for (const host::Element_link& link : links().links)
            if (link.source == source && link.target == target)
                out.push_back(link.value);
        return out;
    }

    std::int32_t boundary_part = 0;
    std::int32_t arrow_part = 0;
    Host_guid terrain;
    std::unique_ptr<Archi_frame::Archi_plan> plan;
    // Declared after the plan, so that it is also destroyed before it if the fixture goes away
    // without a full tear-down.
    std::unique_ptr<daylight_indicator> tool;
};

void expect_near(const std::vector<double>& got, const std::vector<double>& want)
{
    // The sizes must agree before the loop, which reads both lists by the same index.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-9) << i;
}

// The square plot of side 10, clockwise, its bottom side crossed by a terrain edge at x = 4.
Archi_polygon plot()
{
    // The heights along the bottom fall evenly from 2 at x = 10 to 1 at x = 0, and the point at x
    // = 4 lies on that line: 1 + 4 / 10 = 1.4.
    return polygon_of({{0, 0, 1}, {0, 10, 4}, {10, 10, 3}, {10, 0, 2}, {4, 0, 1.4}});
}

TEST_F(DaylightObjects, EachEdgeWritesItsProfileAndEachObjectIsRecreatedOnce)
{
    // Bottom along +x, crossed once; right placed the other way round (from its top).
    const Host_guid bottom = boundary(0, 0, 0.0, 10);
    // Turned by 3 pi / 2 from (10, 10), an object of length 10 ends at (10, 0), which is the
    // direction the contour itself takes on this side.
    const Host_guid right = boundary(10, 10, 3 * pi / 2, 10);
    daylight_indicator& t = tool_with({bottom, right});
    Archi_polygon work = plot();
    // Placing the two objects may have left create calls in the record, and those must not be
    // counted with the tool's own.
    host().clear_calls();
    t.write_edge_data(work, 1, 0.25, terrain);

    ASSERT_EQ(t.get_matched_objects().size(), 2u);
    EXPECT_EQ(creates(), 2u) << "once per object, not once per edge";
    EXPECT_EQ(store().find(bottom), nullptr);
    EXPECT_EQ(store().find(right), nullptr);
    // Matched in the order of the contour's edges: the right side first.
    EXPECT_EQ(t.get_matched_objects()[0], &t.get_boundary_objects()[1]);
    // The old GUIDs are gone, so the new ones are taken from the tool's list, whose entries keep
    // their places.
    const Host_guid new_bottom = t.get_boundary_objects()[0].get_guid();
    const Host_guid new_right = t.get_boundary_objects()[1].get_guid();
    ASSERT_NE(store().find(new_bottom), nullptr);
    ASSERT_NE(store().find(new_right), nullptr);

    // The bottom runs with the contour's edges (10,0) -> (4,0) -> (0,0): against them.
    EXPECT_EQ(number(new_bottom, "flip"), 1.0);
    // Distances are measured along the contour from where it enters the side, not from the
    // object's placement point: 10 - 4 = 6 to the crossing and 10 to the far corner. Two contour
    // edges thus make one profile of three points.
    expect_near(numbers(new_bottom, "edge_distance"), {0, 6, 10});
    expect_near(numbers(new_bottom, "edge_height"), {2, 1.4, 1});
    EXPECT_NEAR(number(new_bottom, "edge_angle"), pi, 1e-9) << "the edge runs along -x";
    // The right side runs from (10,10) down, as the edge (10,10) -> (10,0) does.
    EXPECT_EQ(number(new_right, "flip"), 0.0);
    expect_near(numbers(new_right, "edge_distance"), {0, 10});
    expect_near(numbers(new_right, "edge_height"), {3, 2});
    EXPECT_NEAR(number(new_right, "edge_angle"), 3 * pi / 2, 1e-9);

    for (const Host_guid& guid : {new_bottom, new_right})
    {
        const auto& record = reinterpret_cast<const el::Object_record&>(store().find(guid)->record);
        EXPECT_EQ(record.header.story, 1);
        EXPECT_EQ(record.level, 0.25);
        EXPECT_EQ(record.material, 7);
        // The link runs from the terrain to the new object and carries the value 6, whereas links
        // between neighbouring objects carry 0.
        EXPECT_EQ(link_values(terrain, guid), std::vector<std::uint32_t>{6});
    }
    EXPECT_EQ(links().links.size(), 2u) << "one link per object, none stale";
}

TEST_F(DaylightObjects, ARefusedCreateKeepsTheOldObject)
{
    const Host_guid bottom = boundary(10, 0, pi, 10);
    daylight_indicator& t = tool_with({bottom});
    Archi_polygon work = plot();
    // The refusal is set for one call and only after the object has been placed, so it meets the
    // tool's attempt to re-create it.
    store().inject(api::slot_host_element_create, api::err_bad_argument, 1);
    t.write_edge_data(work, 0, 0.0, terrain);
    ASSERT_NE(store().find(bottom), nullptr) << "the boundary object is not lost";
    EXPECT_TRUE(links().links.empty());
    // The object still counts as matched and its entry still holds the old GUID, so the tool and
    // the store agree after the refusal.
    EXPECT_EQ(t.get_matched_objects()[0]->get_guid(), bottom);
}

TEST_F(DaylightObjects, FlipIsTheDirectionsFacingAwayNotTheirRoundedAngles)
{
    struct Case
    {
        double object_angle; // counter-clockwise rotation of the object
        double edge_angle;   // counter-clockwise direction of the edge
        bool flip;
    };
    // The first three pairs point almost the same way but lie close to the jump between 0 and 2 pi
    // or to a rounding border, where comparing angle values could go wrong. The last three are
    // plainly opposite or equal.
    const Case cases[] = {
        {0.0, std::atan2(0.0005, 10.0), false},    // an edge a hair above +x: polar 2 pi - 5e-5
        {0.0, 2 * pi - 6.279, false},              // polar 6.279 against 0
        {2 * pi - 0.0049, 2 * pi - 0.0051, false}, // polar 0.0049 and 0.0051
        {pi, 0.0, true},
        {pi / 2, 3 * pi / 2, true},
        {pi / 2, pi / 2, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.object_angle << " against " << c.edge_angle);
        // The object is matched along its own side, then flipped against the case's edge.
        const Host_guid guid = boundary(0, 0, c.object_angle, 10);
        daylight_indicator& t = tool_with({guid});
        const Archi_point end(10 * std::cos(c.object_angle), 10 * std::sin(c.object_angle), 0);
        // The third point is the end turned a quarter clockwise about the origin, (x, y) to (y,
        // -x). The triangle is therefore clockwise at any object angle, and its first side is the
        // object's own.
        const Archi_polygon work = polygon_of({{0, 0, 0}, end, {end.y, -end.x, 0}});
        // The match comes first because it chooses the current object, which set_flip then writes
        // to. The edge given to set_flip need not be the one that was matched.
        t.match_edge(work, work.get_segment(0), 0, work.get_edge(0, false), 0, 0.0, terrain);
        ASSERT_NE(t.get_current_object(), nullptr);
        const Archi_point b(10 * std::cos(c.edge_angle), 10 * std::sin(c.edge_angle), 0);
        t.set_flip(Archi_frame::Archi_arc_edge({0, 0, 0}, b, 0.0));
        EXPECT_EQ(t.get_current_object()->get_bool("flip"), c.flip);
    }
}

TEST_F(DaylightObjects, OverlapNeedsParallelSidesSharingAStretch)
{
    struct Case
    {
        Archi_point a1, a2, b1, b2;
        bool overlap;
    };
    // The sideways limit lies between 0.0009 and 0.002. Direction does not matter, as the reversed
    // segment shows, but a shared end or a single crossing point is not a stretch.
    const Case cases[] = {
        {{0, 0, 0}, {10, 0, 0}, {2, 0, 0}, {5, 0, 0}, true},
        {{0, 0, 0}, {10, 0, 0}, {2, 0.002, 0}, {5, 0.002, 0}, false}, // 0.002 apart
        {{0, 0, 0}, {10, 0, 0}, {2, 0.0009, 0}, {5, 0.0009, 0}, true},
        {{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {15, 0, 0}, false}, // touching ends only
        {{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {0, 0, 0}, true},   // the same segment
        {{0, 0, 0}, {10, 0, 0}, {5, -1, 0}, {5, 1, 0}, false},  // crossing
    };
    for (const Case& c : cases)
        EXPECT_EQ(daylight_indicator::side_overlaps_edge({c.a1, c.a2}, {c.b1, c.b2}), c.overlap)
            << c.b1.x << ", " << c.b1.y;
}

TEST_F(DaylightObjects, NeighboursPassTheirSetbacksAtTheCornerTheyShare)
{
    // The bottom from (0,0) to (10,0) and the right from (10,0) to (10,10) meet at (10,0).
    const Host_guid bottom = boundary(0, 0, 0.0, 10, false, 1.5, 0.5, 4.0);
    const Host_guid right = boundary(10, 0, pi / 2, 10, false, 2.5, 0.7, 6.0);
    daylight_indicator& t = tool_with({bottom, right});
    Archi_polygon work = polygon_of({{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}});
    t.write_edge_data(work, 0, 0.0, terrain);
    // The corner step follows the edge step because it works on the matched objects, and which end
    // is the start depends on the direction found there.
    t.write_corner_values(work);
    const Host_guid b = t.get_boundary_objects()[0].get_guid();
    const Host_guid r = t.get_boundary_objects()[1].get_guid();

    // The bottom runs against the clockwise contour, so (10,0), its A end, is its start.
    EXPECT_EQ(number(b, "flip"), 1.0);
    // The bottom receives the right side's yard of 2.5 and not its own 1.5. The exchange goes both
    // ways, so the right side's end below shows 1.5.
    EXPECT_EQ(number(b, "startYard"), 2.5);
    EXPECT_EQ(number(b, "startDayAng"), 0.7);
    EXPECT_EQ(number(b, "startHeight"), 6.0);
    EXPECT_NEAR(number(b, "startAngle"), pi / 2, 1e-9);
    // The left side of the plot has no object, so the corner at (0, 0) has no neighbour to take a
    // value from, and the end values there are zero.
    EXPECT_EQ(number(b, "endYard"), 0.0) << "nothing meets it at (0,0)";
    // The right runs against it too; its placement point (10,0) is its end.
    EXPECT_EQ(number(r, "endYard"), 1.5);
    EXPECT_EQ(number(r, "endDayAng"), 0.5);
    EXPECT_EQ(number(r, "endHeight"), 4.0);
    EXPECT_EQ(number(b, "Show3D"), 1.0);
    // A link goes each way, since each object holds values taken from the other.
    EXPECT_EQ(link_values(r, b), std::vector<std::uint32_t>{0});
    EXPECT_EQ(link_values(b, r), std::vector<std::uint32_t>{0});
    EXPECT_TRUE(host::element_services_store(host()).is_watched(b));
    EXPECT_TRUE(host::element_services_store(host()).is_watched(r));
}

TEST_F(DaylightObjects, CornersAreFoundByPlanPositionOnASteepSite)
{
    // The plot's corner (10, 0) stands 8 m above the objects' level, beside a short side to
    // (10.5, 0.6): in space the short side's far corner would seem nearer to both objects' ends
    // there, and the two objects would not be seen to meet.
    const Host_guid bottom = boundary(0, 0, 0.0, 10, false, 1.5, 0.5, 4.0);
    const Host_guid short_side =
        boundary(10, 0, std::atan2(0.6, 0.5), std::hypot(0.5, 0.6), false, 2.5, 0.7, 6.0);
    // The objects lie at height 0. From (10, 0, 0) the true corner is 8 away in space, while
    // (10.5, 0.6, 0) is only about 0.78 away. In plan the true corner is at distance 0 and wins.
    daylight_indicator& t = tool_with({bottom, short_side});
    Archi_polygon work =
        polygon_of({{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10.5, 0.6, 0}, {10, 0, 8}});
    t.write_edge_data(work, 0, 0.0, terrain);
    t.write_corner_values(work);
    const Host_guid b = t.get_boundary_objects()[0].get_guid();
    const Host_guid s = t.get_boundary_objects()[1].get_guid();
    EXPECT_EQ(number(b, "startYard"), 2.5) << "its A end (10, 0) is its start";
    EXPECT_EQ(number(s, "endYard"), 1.5) << "its placement point (10, 0) is its end";
    EXPECT_EQ(link_values(s, b), std::vector<std::uint32_t>{0});
}

TEST_F(DaylightObjects, AnObjectWithoutTheEnvelopeParametersThrows)
{
    const Host_guid arrow = boundary(0, 0, 0.0, 10, false, 2.0, pi / 4, 3.0, arrow_part);
    daylight_indicator& t = tool_with({arrow});
    Archi_polygon work = plot();
    // The exception comes before the object is re-created, so the old GUID can still be found
    // afterwards.
    EXPECT_THROW(t.write_edge_data(work, 0, 0.0, terrain), Archi_frame::Archi_except_param);
    EXPECT_NE(store().find(arrow), nullptr) << "nothing was written";
}

TEST_F(DaylightObjects, TheEnvelopeIsCutByEachObjectUntilALinkFails)
{
    const Host_guid bottom = boundary(0, 0, 0.0, 10);
    const Host_guid right = boundary(10, 0, pi / 2, 10);
    daylight_indicator& t = tool_with({bottom, right});
    Archi_polygon work = polygon_of({{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}});
    t.write_edge_data(work, 0, 0.0, terrain);
    Archi_frame::Archi_mesh envelope;
    envelope.set_polygon(work);
    // The mesh must exist before the cases are set up, as they use its database index and the
    // links are checked against its GUID.
    ASSERT_TRUE(envelope.create(plan.get()));

    struct Case
    {
        std::int32_t envelope;   // its database index
        api::Host_result answer; // of the first solid link
        std::size_t links;
        const char* report;
    };
    // The refusal is set for the first link alone, so the second object could still have been
    // linked. Zero links shows that the work ends at the first failure, with one report line. An
    // envelope that cannot be read gives neither links nor a report.
    const Case cases[] = {
        {envelope.get_index(), 0, 2, nullptr},
        {envelope.get_index(), api::err_solid_link_exists, 0,
         "Solid Link already exists between the elements"},
        {envelope.get_index(), api::err_bad_argument, 0,
         "ACAPI_Element_SolidLink_Create has failed"},
        {envelope.get_index() + 5, 0, 0, nullptr}, // the envelope cannot be read back
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.answer);
        links().solid_links.clear();
        // Report lines pile up over the cases, so each case is judged by how many were added to
        // this number.
        const std::size_t reports = host().report_lines().size();
        if (c.answer != 0)
            store().inject(api::slot_ACAPI_Element_SolidLink_Create, c.answer, 1);
        t.link_objects(c.envelope);
        // Whatever is left of the refusal is removed here, so that it cannot reach the next case.
        store().clear_injections();
        ASSERT_EQ(links().solid_links.size(), c.links);
        for (const host::Solid_link& link : links().solid_links)
        {
            EXPECT_EQ(link.target, envelope.get_guid());
            EXPECT_EQ(link.operation, 0x53535542u) << "'SSUB'";
            EXPECT_EQ(link.flags, 0u);
        }
        if (c.links == 2)
        {
            // The links follow the order in which the objects were matched, which need not be the
            // order of the tool's boundary list.
            EXPECT_EQ(links().solid_links[0].tool, t.get_matched_objects()[0]->get_guid());
            EXPECT_EQ(links().solid_links[1].tool, t.get_matched_objects()[1]->get_guid());
        }
        const auto& lines = host().report_lines();
        // With a report expected, this also makes sure that there is a last line to read below.
        ASSERT_EQ(lines.size(), reports + (c.report != nullptr ? 1 : 0)) << "one line at most";
        if (c.report != nullptr)
        {
            EXPECT_EQ(lines.back().text, c.report);
            EXPECT_EQ(lines.back().flag, 1u);
        }
    }
}

} // namespace

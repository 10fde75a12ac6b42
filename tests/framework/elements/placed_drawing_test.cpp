// Placed drawings through the stand-in: the record round trip, writes that leave the boundary
// alone and the one that sends it, the link the host reports (and frees on every path), the
// texts read within their fields, the boundary in the source's coordinates and the linked
// object.

#include "framework/elements/placed_drawing.h"

#include "framework/database/attribute_classes.h"
#include "framework/database/memo.h"
#include "framework/elements/object.h"

#include "host/drawing_links.h"
#include "outline_fixture.h"
#include "platform/gsroot/memory.h"
#include "platform/io/location.h"
#include "platform/io/location_count.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace
{

using namespace Archi_frame;
namespace api = platform::api;

// Shared by the sample link and the guid query that expects it back.
const api::Host_guid linked_guid{0x1111, 0x2222};

// Its texts differ from those of square_drawing, "Linked name" against "Own name" and "L-01"
// against "A-01", so an answer shows which of the two it came from. The value and flag are
// non-zero, to stand apart from the zero and false of a refused query.
host::Drawing_link sample_link()
{
    host::Drawing_link link;
    link.kind = 3;
    link.linked = linked_guid;
    link.path = "C:\\Drawings\\Ground floor.pln";
    link.name = "Linked name";
    link.code = "L-01";
    link.value = 42;
    link.flag = true;
    return link;
}

class PlacedDrawing : public Outline_fixture
{
  protected:
    // A 10 by 10 square, so a width of 10 later means the project's boundary was read. Its four
    // corners count as five points in a record, the first being repeated to close the outline.
    static host::Drawing_fixture square_drawing()
    {
        host::Drawing_fixture fixture;
        fixture.name = "Own name";
        fixture.code = "A-01";
        fixture.boundary = {{0.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}, {0.0, 10.0}};
        return fixture;
    }
    // A function that returns a value can't use the ASSERT macros, so a failed placement is noted
    // and the run goes on; the tests check the returned pointer before they use it.
    std::unique_ptr<Archi_placed_drawing> place(const host::Drawing_fixture& fixture)
    {
        const api::Element_header header = host::place_drawing(host(), fixture);
        EXPECT_NE(header.index, 0);
        return placed<Archi_placed_drawing>(header.guid);
    }
    // The stored boundary's coordinate bytes; none without a memo.
    std::optional<std::string> stored_coordinates(const api::Host_guid& guid)
    {
        // A GUID the store doesn't know and an element without coordinates give the same empty
        // answer.
        const host::Stored_element* element = store().find(guid);
        return element != nullptr ? element->memo.fields[0] : std::nullopt;
    }
    std::size_t link_queries()
    {
        // A running total: tests take it before a step and compare it afterwards.
        return host().count_calls(api::slot_host_database_call, api::fourcc("GDLN"));
    }
    static double width_of(const Archi_polygon& polygon)
    {
        return polygon.get_bounds().get_size(0);
    }
    // Five vertices, 4 wide: six points in a memo.
    static Archi_polygon pentagon()
    {
        // Differs from the square in both measures the tests use: x runs from -1 to 3, and the
        // closing point makes six points against the square's five. A rectangle would count five
        // as well and could not show whose counts were written.
        Archi_path path;
        // The first entry names std::pair so that the list has an element type; the bare braces
        // after it convert to that type.
        for (const auto& [x, y] :
             {std::pair{0.0, 0.0}, {3.0, 0.0}, {3.0, 2.0}, {0.0, 2.0}, {-1.0, 1.0}})
            path.add_vertex(Archi_path_point(x, y, 0, 0));
        return Archi_polygon(path);
    }
};

// The values set here differ from each other, so a getter that reads a neighbouring field gives a
// wrong number and not a lucky match.
TEST_F(PlacedDrawing, ItsFieldsRoundTripThroughTheHost)
{
    host::Drawing_fixture fixture = square_drawing();
    fixture.angle = 0.25;
    fixture.scale_1 = 2.0;
    fixture.scale_2 = 50.0;
    fixture.origin_x = 3.0;
    fixture.origin_y = 4.0;
    fixture.pen = 5;
    fixture.line_type = 6;
    fixture.reference = {7, 8};
    std::unique_ptr<Archi_placed_drawing> drawing = place(fixture);
    ASSERT_NE(drawing, nullptr);
    EXPECT_EQ(Archi_placed_drawing::record_size, 896u);
    EXPECT_EQ(drawing->get_name_text(), "Own name");
    EXPECT_EQ(drawing->get_code_text(), "A-01");
    EXPECT_EQ(drawing->get_angle(), 0.25);
    EXPECT_EQ(drawing->get_scale_1(), 2.0);
    EXPECT_EQ(drawing->get_scale_2(), 50.0);
    EXPECT_EQ(drawing->get_origin(), Archi_point(3.0, 4.0, 0.0));
    EXPECT_EQ(drawing->get_reference_guid(), (api::Host_guid{7, 8}));
    Archi_pen pen;
    pen.set_index(5);
    Archi_line_type line_type;
    line_type.set_index(6);
    EXPECT_TRUE(drawing->uses_pen(pen));
    EXPECT_TRUE(drawing->uses_line_type(line_type));
    EXPECT_FALSE(drawing->uses_pen(line_type));

    // Both indices change, 5 to 9 and 6 to 11, so the values found in the store can't be those the
    // drawing was placed with.
    pen.set_index(9);
    line_type.set_index(11);
    drawing->set_pen(pen);
    drawing->set_line_type(line_type);
    EXPECT_TRUE(drawing->is_modified());
    ASSERT_TRUE(drawing->store());
    EXPECT_FALSE(drawing->is_modified());
    // Reads the host's record by byte offset, without the class under test: the pen is at 694 and
    // the line type at 692.
    const el::Element_record after = stored(drawing->get_guid());
    EXPECT_EQ(get<std::int16_t>(after, 694), 9);
    EXPECT_EQ(get<std::int16_t>(after, 692), 11);
    // 656 holds scale_2 and 864 origin_y, neither of which was set on the object; a store that
    // built a fresh record would lose them.
    EXPECT_EQ(get<double>(after, 656), 50.0) << "the rest of the record goes back as it was";
    EXPECT_EQ(get<double>(after, 864), 4.0);

    std::unique_ptr<Archi_placed_drawing> again = placed<Archi_placed_drawing>(drawing->get_guid());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->get_record().pen, 9);
    EXPECT_EQ(again->get_record().line_type, 11);
}

// Two boundaries could wrongly reach the project here, the one the drawing holds and the one in
// the memo passed to store. The pen change gives store a real difference to write, so an unchanged
// boundary doesn't come from a store that did nothing.
TEST_F(PlacedDrawing, StoreLeavesTheStoredBoundaryAloneWhateverMemoIsHeld)
{
    std::unique_ptr<Archi_placed_drawing> drawing = place(square_drawing());
    ASSERT_NE(drawing, nullptr);
    const std::optional<std::string> before = stored_coordinates(drawing->get_guid());
    ASSERT_TRUE(before.has_value());
    ASSERT_TRUE(drawing->ensure_loaded());
    // From here the object holds a 3 by 2 outline while the project still has the 10 by 10 square.
    drawing->set_polygon(rectangle(3.0, 2.0));

    // A memo the caller hands over is not sent either; it stays the caller's.
    Archi_placed_drawing other;
    other.set_polygon(rectangle(7.0, 7.0));
    Memo_record offered;
    ASSERT_TRUE(other.export_memo(offered));
    Archi_pen pen;
    pen.set_index(4);
    drawing->set_pen(pen);
    EXPECT_TRUE(drawing->store(nullptr, &offered));
    // store must not have freed or kept the memo, as it is disposed of here.
    host_dispose_memo(offered);

    // The coordinates carry the proof: the rectangles and the square all count five points, so the
    // count below shows just that record and memo still agree.
    EXPECT_EQ(stored_coordinates(drawing->get_guid()), before);
    EXPECT_EQ(get<el::Polygon_counts>(stored(drawing->get_guid()), 792).points, 5);
    EXPECT_EQ(get<std::int16_t>(stored(drawing->get_guid()), 694), 4);
    EXPECT_EQ(stored(drawing->get_guid()).header.has_memo, 1);
    EXPECT_DOUBLE_EQ(width_of(*drawing->get_polygon()), 3.0) << "the held boundary stays held";
}

TEST_F(PlacedDrawing, CreateWritesTheRecordWithoutAMemo)
{
    Archi_placed_drawing drawing;
    EXPECT_EQ(drawing.get_record().header.type, 30u);
    EXPECT_EQ(drawing.get_record().pen, 0) << "no host defaults";
    // The object holds this boundary, but create doesn't send it, so the stored element has
    // neither coordinates nor a point count. The two must agree, as the refused copy below shows.
    drawing.set_polygon(rectangle(3.0, 2.0));
    ASSERT_TRUE(drawing.create(plan.get()));
    ASSERT_TRUE(drawing.is_placed());
    EXPECT_FALSE(stored_coordinates(drawing.get_guid()).has_value());
    EXPECT_EQ(get<el::Polygon_counts>(stored(drawing.get_guid()), 792).points, 0);

    // A copy of a drawing whose record counts a boundary cannot be created without its memo:
    // the host refuses it and nothing is added.
    std::unique_ptr<Archi_placed_drawing> placed_one = place(square_drawing());
    ASSERT_NE(placed_one, nullptr);
    Archi_placed_drawing copy(*placed_one);
    // Taken after the square is placed, so the comparison covers the failed create alone.
    const std::size_t elements = live_count();
    EXPECT_FALSE(copy.create());
    EXPECT_EQ(live_count(), elements);
}

// The counterpart of store: change_with_memo sends record and boundary together, so one call must
// bring over both the new pen and the new point count.
TEST_F(PlacedDrawing, ChangeWithMemoWritesTheRecordAndTheBoundary)
{
    std::unique_ptr<Archi_placed_drawing> drawing = place(square_drawing());
    ASSERT_NE(drawing, nullptr);
    ASSERT_TRUE(drawing->ensure_loaded());
    drawing->set_polygon(pentagon());
    Archi_pen pen;
    pen.set_index(8);
    drawing->set_pen(pen);
    ASSERT_TRUE(drawing->change_with_memo());
    const el::Element_record after = stored(drawing->get_guid());
    // Five vertices and the closing point; the square's record had 5.
    EXPECT_EQ(get<el::Polygon_counts>(after, 792).points, 6);
    EXPECT_EQ(get<std::int16_t>(after, 694), 8);

    // Read back through a fresh object, since the first one would answer with the pentagon it
    // holds whether or not it was written.
    std::unique_ptr<Archi_placed_drawing> again = placed<Archi_placed_drawing>(drawing->get_guid());
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again->get_polygon(), nullptr);
    EXPECT_DOUBLE_EQ(width_of(*again->get_polygon()), 4.0);

    // Nothing to write: a new drawing without a boundary has no memo and no project memo.
    Archi_placed_drawing empty;
    EXPECT_FALSE(empty.change_with_memo(plan.get()));
}

// The counts export_memo fills describe the held boundary, not the project's: a store after a
// boundary went no further than the export sends the project's counts with the project's memo.
TEST_F(PlacedDrawing, AStoreAfterAnUnwrittenBoundarySendsTheCountsOfTheStoredOne)
{
    std::unique_ptr<Archi_placed_drawing> drawing = place(square_drawing());
    ASSERT_NE(drawing, nullptr);
    const std::optional<std::string> before = stored_coordinates(drawing->get_guid());
    ASSERT_TRUE(drawing->ensure_loaded());
    drawing->set_polygon(pentagon());
    // Makes the host refuse the memo change in the next call. The error is used up by it, as the
    // change_with_memo at the end of the test goes through.
    store().inject(api::slot_host_element_change_memo, api::err_bad_argument, 1);
    EXPECT_FALSE(drawing->change_with_memo());
    Memo_record exported;
    // The export describes the pentagon, six points, while the project still holds five. Those
    // counts must not stay behind in the record that a copy or a store uses.
    ASSERT_TRUE(drawing->export_memo(exported));
    host_dispose_memo(exported);
    // The copy doesn't take over the held pentagon; it loads the project's memo, which needs the
    // project's five points to be read. With six in its record the two would not match.
    Archi_placed_drawing copy(*drawing);
    ASSERT_NE(copy.get_polygon(), nullptr) << "the project's memo read with the project's counts";
    EXPECT_DOUBLE_EQ(width_of(*copy.get_polygon()), 10.0);

    Archi_pen pen;
    pen.set_index(3);
    drawing->set_pen(pen);
    ASSERT_TRUE(drawing->store());
    const el::Element_record after = stored(drawing->get_guid());
    // Five, not the six of the held pentagon: the pen is written while the counts still fit the
    // untouched memo.
    EXPECT_EQ(get<el::Polygon_counts>(after, 792).points, 5);
    EXPECT_EQ(get<std::int16_t>(after, 694), 3);
    EXPECT_EQ(stored_coordinates(drawing->get_guid()), before);
    std::unique_ptr<Archi_placed_drawing> again = placed<Archi_placed_drawing>(drawing->get_guid());
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again->get_polygon(), nullptr) << "the record and memo still agree";
    EXPECT_DOUBLE_EQ(width_of(*again->get_polygon()), 10.0);

    // Written at last, the held boundary's counts are the project's from then on.
    ASSERT_TRUE(drawing->change_with_memo());
    // The plain store after the successful write matters: had the object kept the old counts, it
    // would now put 5 back beside a memo of six points.
    ASSERT_TRUE(drawing->store());
    EXPECT_EQ(get<el::Polygon_counts>(stored(drawing->get_guid()), 792).points, 6);
}

// Three sources are told apart by width: 3 is the boundary held by the object, 10 the one in the
// project, and a drawing without a GUID has none to load.
TEST_F(PlacedDrawing, ReadKeepsTheLoadedBoundaryAndACopyLoadsItsOwn)
{
    std::unique_ptr<Archi_placed_drawing> drawing = place(square_drawing());
    ASSERT_NE(drawing, nullptr);
    ASSERT_TRUE(drawing->ensure_loaded());
    drawing->set_polygon(rectangle(3.0, 2.0));
    // read takes the record from the host again but leaves the loaded boundary in place, so an
    // edit not yet written survives it.
    ASSERT_TRUE(drawing->read());
    EXPECT_TRUE(drawing->is_loaded());
    EXPECT_DOUBLE_EQ(width_of(*drawing->get_polygon()), 3.0);

    Archi_placed_drawing copy(*drawing);
    EXPECT_FALSE(copy.is_loaded());
    // The copy starts unloaded, and asking for the polygon loads it from the host by GUID.
    ASSERT_NE(copy.get_polygon(), nullptr);
    EXPECT_DOUBLE_EQ(width_of(*copy.get_polygon()), 10.0) << "the project's, not the held one";
    copy.clear_guid();
    // A second copy is needed because the first has already loaded its boundary, and clearing its
    // GUID would not show a load that fails. This one starts unloaded and has no GUID.
    Archi_placed_drawing unplaced(copy);
    EXPECT_FALSE(unplaced.ensure_loaded()) << "a copy not placed has no boundary to load";
}

// Every link query, on a drawing with a link, one without, and one never placed: the answer,
// and nothing of what the host made left behind (the location handed out by
// get_link_location is deleted by the query's caller here).
TEST_F(PlacedDrawing, EveryLinkQueryFreesWhatTheHostMadeOnEveryPath)
{
    host::Drawing_fixture linked = square_drawing();
    // Neither kind is 2, the kind for which the drawing's own text is used without asking the
    // host, so both text getters have to query the link.
    linked.name_kind = 0;
    linked.code_kind = 1;
    linked.link = sample_link();
    host::Drawing_fixture unlinked = linked;
    // The same drawing but for the link, so the host has nothing to report and the name and code
    // fall back to the drawing's own texts.
    unlinked.link.reset();
    std::unique_ptr<Archi_placed_drawing> with_link = place(linked);
    std::unique_ptr<Archi_placed_drawing> without_link = place(unlinked);
    ASSERT_NE(with_link, nullptr);
    ASSERT_NE(without_link, nullptr);
    // The linked drawing's record, never placed: no GUID to ask with.
    el::Element_record record;
    with_link->to_record(record);
    record.header.index = 0;
    record.header.guid = api::Host_guid{};
    const Archi_placed_drawing never_placed(record, plan.get(), nullptr);

    // answered tells each query below whether to expect the sample link's value or the getter's
    // fallback.
    struct Case
    {
        const Archi_placed_drawing* drawing;
        bool answered;
    };
    using Query = std::function<void(const Archi_placed_drawing&, bool)>;
    // Each entry checks one getter both ways. A refused query gives zero, the null GUID, false,
    // the drawing's own text, a null location or the empty path.
    const std::vector<std::pair<const char*, Query>> queries = {
        {"kind", [](const Archi_placed_drawing& d, bool ok)
         { EXPECT_EQ(d.get_link_kind(), ok ? 3u : 0u); }},
        {"guid", [](const Archi_placed_drawing& d, bool ok)
         { EXPECT_EQ(d.get_link_guid(), ok ? linked_guid : api::Host_guid{}); }},
        {"value", [](const Archi_placed_drawing& d, bool ok)
         { EXPECT_EQ(d.get_link_value(), ok ? 42u : 0u); }},
        {"flag", [](const Archi_placed_drawing& d, bool ok) { EXPECT_EQ(d.get_link_flag(), ok); }},
        {"name", [](const Archi_placed_drawing& d, bool ok)
         { EXPECT_EQ(d.get_name_text(), ok ? "Linked name" : "Own name"); }},
        {"code", [](const Archi_placed_drawing& d, bool ok)
         { EXPECT_EQ(d.get_code_text(), ok ? "L-01" : "A-01"); }},
        {"location",
         [](const Archi_placed_drawing& d, bool ok)
         {
             // Held by a local unique_ptr, so the location is gone when the lambda returns and
             // before the live counts are compared.
             std::unique_ptr<IO::Location> location = d.get_link_location();
             EXPECT_EQ(location != nullptr, ok);
             if (location != nullptr)
             {
                 // The folder "Drawings" and the file "Ground floor.pln"; the drive isn't counted
                 // as a local name.
                 EXPECT_EQ(location->GetLocalNameCount(), 2u);
             }
         }},
        {"path", [](const Archi_placed_drawing& d, bool ok)
         { EXPECT_EQ(d.get_link_path(), ok ? "C:\\Drawings\\Ground floor.pln" : ""); }},
    };
    // Three drawings by eight queries. Drawings without an answer run through the same leak
    // checks, since an early return is where a block is easily left behind.
    for (const Case& c :
         {Case{with_link.get(), true}, Case{without_link.get(), false}, Case{&never_placed, false}})
        for (const auto& [what, query] : queries)
        {
            SCOPED_TRACE(std::string(what) + (c.answered ? " answered" : " refused"));
            // Taken anew for each query, so a leak is reported under the name of the getter that
            // caused it.
            const std::int64_t blocks = BMLivePtrCount();
            const std::int64_t locations = IO::LiveLocationCount();
            const std::size_t asked = link_queries();
            query(*c.drawing, c.answered);
            // Exactly one query per getter, even for the drawing that was never placed: it too
            // asks the host and is refused.
            EXPECT_EQ(link_queries(), asked + 1);
            EXPECT_EQ(BMLivePtrCount(), blocks);
            EXPECT_EQ(IO::LiveLocationCount(), locations);
        }
}

// The text kinds are left as the fixture sets them, and the drawing has a link. So it is the kind
// that decides, not the absence of a linked text to use instead.
TEST_F(PlacedDrawing, OwnTextsOfKindTwoAreAnsweredWithoutAskingTheHost)
{
    host::Drawing_fixture fixture = square_drawing();
    fixture.link = sample_link();
    std::unique_ptr<Archi_placed_drawing> drawing = place(fixture);
    ASSERT_NE(drawing, nullptr);
    const std::size_t asked = link_queries();
    EXPECT_EQ(drawing->get_name_text(), "Own name");
    EXPECT_EQ(drawing->get_code_text(), "A-01");
    EXPECT_EQ(link_queries(), asked);
}

TEST_F(PlacedDrawing, TextsFillingTheirFieldsAreReadToTheFieldsEnd)
{
    // As long as the fields themselves: 264 characters for the drawing's code and 256 for the
    // other three texts. A text of this length leaves no room for a closing zero, so the reader
    // has to stop at the field's length.
    const std::string name(256, 'n');
    const std::string code(264, 'c');
    const std::string link_name(256, 'm');
    const std::string link_code(256, 'k');
    host::Drawing_fixture fixture = square_drawing();
    // The extra six characters make the text longer than its field, and none of them may come
    // back.
    fixture.name = name + "beyond";
    fixture.code = code + "beyond";
    std::unique_ptr<Archi_placed_drawing> own = place(fixture);
    // Changed after the first drawing is placed, so that one keeps its own texts while the second
    // takes both from the link.
    fixture.name_kind = 0;
    fixture.code_kind = 0;
    fixture.link = sample_link();
    fixture.link->name = link_name + "beyond";
    fixture.link->code = link_code + "beyond";
    std::unique_ptr<Archi_placed_drawing> linked = place(fixture);
    ASSERT_NE(own, nullptr);
    ASSERT_NE(linked, nullptr);
    // A reader that ran on would take the kinds, the next text or the value as characters.
    EXPECT_EQ(own->get_name_text(), name);
    EXPECT_EQ(own->get_code_text(), code);
    EXPECT_EQ(linked->get_name_text(), link_name);
    EXPECT_EQ(linked->get_code_text(), link_code);
}

TEST_F(PlacedDrawing, ALocationWithoutAPathTextGivesTheEmptyPath)
{
    // Grows in steps of seven characters to 303, and the file name brings it to 312, a path too
    // long to be given as text. The loop's second path is the empty one.
    std::string deep = "C:";
    while (deep.size() < 300)
        deep += "\\folder";
    deep += "\\plan.pln";
    for (const std::string& path : {deep, std::string()})
    {
        host::Drawing_fixture fixture = square_drawing();
        fixture.link = sample_link();
        fixture.link->path = path;
        std::unique_ptr<Archi_placed_drawing> drawing = place(fixture);
        ASSERT_NE(drawing, nullptr);
        std::unique_ptr<IO::Location> location = drawing->get_link_location();
        EXPECT_NE(location, nullptr) << "the query itself succeeds";
        // The failure lies in turning the location into text, after the query has succeeded; the
        // caller gets the same empty path as for a drawing without a link.
        EXPECT_EQ(drawing->get_link_path(), "");
    }
}

TEST_F(PlacedDrawing, TheSourcePolygonIsMovedTurnedAndScaledByTheScales)
{
    struct Case
    {
        double scale_1, scale_2;
        double width; // of the 10 x 10 square, 0 for the empty polygon
    };
    // The expected width is 10 divided by the size of the product of the scales: 2 x 0.5 leaves
    // 10, 100 x 1 gives 0.1, and -2 x 0.5 gives 10 again as a width has no sign. A product of zero
    // gives the empty polygon. In the last case neither scale is zero, but 1e-600 is too small for
    // a double and becomes 0, so it is the product that has to be tested.
    for (const Case& c :
         {Case{1.0, 1.0, 10.0}, Case{2.0, 0.5, 10.0}, Case{100.0, 1.0, 0.1}, Case{-2.0, 0.5, 10.0},
          Case{0.0, 1.0, 0.0}, Case{1.0, 0.0, 0.0}, Case{1e-300, 1e-300, 0.0}})
    {
        SCOPED_TRACE(std::to_string(c.scale_1) + " x " + std::to_string(c.scale_2));
        host::Drawing_fixture fixture = square_drawing();
        fixture.scale_1 = c.scale_1;
        fixture.scale_2 = c.scale_2;
        std::unique_ptr<Archi_placed_drawing> drawing = place(fixture);
        ASSERT_NE(drawing, nullptr);
        const Archi_polygon source = drawing->get_source_polygon();
        if (c.width == 0.0)
        {
            EXPECT_FALSE(source.is_valid());
            continue;
        }
        ASSERT_TRUE(source.is_valid());
        EXPECT_NEAR(width_of(source), c.width, 1e-12);
    }

    // Moved by minus the origin, then turned: the vertex (14, 20) of a 4 x 2 rectangle at
    // (10, 20) turned by a quarter turn lies at (0, -4).
    host::Drawing_fixture fixture = square_drawing();
    // With the origin taken off, the rectangle runs from (0, 0) to (4, 2). The turn sends (x, y)
    // to (y, -x), so x then spans 0 to 2 and y spans -4 to 0.
    fixture.boundary = {{10.0, 20.0}, {14.0, 20.0}, {14.0, 22.0}, {10.0, 22.0}};
    fixture.origin_x = 10.0;
    fixture.origin_y = 20.0;
    fixture.angle = std::numbers::pi / 2;
    std::unique_ptr<Archi_placed_drawing> turned = place(fixture);
    ASSERT_NE(turned, nullptr);
    const Archi_polygon source = turned->get_source_polygon();
    const Archi_box bounds = source.get_bounds();
    // The sizes show that width and depth changed places, but a turn the other way would give the
    // same. The minimum of -4 and maximum of 2 settle the direction, and that the move came before
    // the turn.
    EXPECT_NEAR(bounds.get_size(0), 2.0, 1e-12);
    EXPECT_NEAR(bounds.get_size(1), 4.0, 1e-12);
    EXPECT_NEAR(bounds.get_min(1), -4.0, 1e-12);
    EXPECT_NEAR(bounds.get_max(0), 2.0, 1e-12);

    // Without a boundary to load: the empty polygon.
    host::Drawing_fixture bare = square_drawing();
    bare.boundary.clear();
    std::unique_ptr<Archi_placed_drawing> without = place(bare);
    ASSERT_NE(without, nullptr);
    EXPECT_FALSE(without->get_source_polygon().is_valid());
}

TEST_F(PlacedDrawing, TheLinkedObjectIsTheObjectAtItsIndex)
{
    host::Drawing_fixture fixture = square_drawing();
    fixture.object_part = 12;
    std::unique_ptr<Archi_placed_drawing> drawing = place(fixture);
    ASSERT_NE(drawing, nullptr);
    std::unique_ptr<Archi_object> object = drawing->get_linked_object();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->get_record().libpart_index, 12u);
    EXPECT_EQ(object->get_index(), drawing->get_record().linked_object);

    // 0 and -1 can't be the index of a placed element, and 99 is one that no object has here. Each
    // gives null, not an object of some other index.
    for (const std::int32_t index : {0, -1, 99})
    {
        SCOPED_TRACE(index);
        host::Drawing_fixture other = square_drawing();
        other.linked_object = index;
        std::unique_ptr<Archi_placed_drawing> unlinked = place(other);
        ASSERT_NE(unlinked, nullptr);
        EXPECT_EQ(unlinked->get_linked_object(), nullptr);
    }
}

} // namespace

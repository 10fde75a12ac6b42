// The mesh element through the stand-in: a new mesh from the defaults, its memo as the host
// stores it, placed meshes read back with their level heights, failed loads that keep what the
// mesh held, the attribute fields and the identifier text.

#include "framework/database/mesh.h"

#include "framework/database/attribute_classes.h"
#include "framework/database/attribute_comp_wall.h"
#include "framework/database/attribute_material.h"
#include "framework/database/memo.h"
#include "framework/database/plan.h"
#include "framework/elements/column.h"
#include "framework/geometry/poly_collection.h"

#include "plan_fixture.h"
#include "support/attribute_setters.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{

using Archi_frame::Archi_mesh;
using Archi_frame::Archi_path;
using Archi_frame::Archi_path_point;
using Archi_frame::Archi_point;
using Archi_frame::Archi_polygon;
namespace api = platform::api;

// The plan lives only between the base fixture's SetUp and TearDown. A test builds a mesh, writes
// it through this plan, then checks either the raw bytes in the store or a second mesh read back
// by guid.
class Mesh : public Plan_fixture
{
  protected:
    void SetUp() override
    {
        Plan_fixture::SetUp();
        plan = std::make_unique<Archi_frame::Archi_plan>(nullptr, 0, true);
    }
    void TearDown() override
    {
        plan.reset();
        Plan_fixture::TearDown();
    }

    // The points come without repeating the first one. The closing point appears only in the
    // written memo, so four corners here are four vertices in the mesh and five points at the
    // host.
    static Archi_polygon outline(const std::vector<Archi_point>& points)
    {
        Archi_path path;
        for (const Archi_point& p : points)
            path.add_vertex(Archi_path_point(p.get_x(), p.get_y(), p.get_z(), 0.0));
        return Archi_polygon(path);
    }
    static Archi_polygon square(double side = 10.0)
    {
        return outline({{0, 0, 0}, {side, 0, 0}, {side, side, 0}, {0, side, 0}});
    }

    // An absent field and an empty one both give an empty vector, so a test that must tell them
    // apart checks the field itself. The bytes are copied because the string's buffer need not be
    // aligned for T.
    template <class T> static std::vector<T> entries(const std::optional<std::string>& field)
    {
        std::vector<T> out;
        if (field)
        {
            out.resize(field->size() / sizeof(T));
            std::memcpy(out.data(), field->data(), out.size() * sizeof(T));
        }
        return out;
    }
    // The lookup is dereferenced unchecked, so the guid must belong to an element in the store.
    // The reference points into the stored element and is no snapshot of it.
    const host::Stored_memo& stored_memo(const api::Host_guid& guid)
    {
        return store().find(guid)->memo;
    }

    // A placed mesh read back through the cursor.
    std::unique_ptr<Archi_mesh> placed(const api::Host_guid& guid)
    {
        std::unique_ptr<Archi_frame::Archi_element> element = plan->element_by_guid(guid, 10);
        Archi_mesh* mesh = Archi_mesh::cast(element.get());
        // Ownership moves only once the cast has succeeded. On a failed cast the unique_ptr still
        // holds the element and frees it on return.
        if (mesh == nullptr)
            return nullptr;
        element.release();
        return std::unique_ptr<Archi_mesh>(mesh);
    }

    std::unique_ptr<Archi_frame::Archi_plan> plan;
};

TEST_F(Mesh, ANewSquareMeshIsWrittenWithClosedIdsAndHeightsAndNoLevelHandles)
{
    el::Element_record defaults;
    defaults.header.type = 10;
    put<double>(defaults, offsetof(el::Mesh_record, value_144), 2.5);
    // The defaults must be in the store before the mesh is constructed, because the constructor
    // takes them. The 2.5 can then be followed into the new mesh's record and on into the stored
    // one.
    store().set_default(10, 0, defaults, host::Stored_memo{});

    Archi_mesh mesh;
    EXPECT_FALSE(mesh.is_loaded()) << "a new mesh is not loaded";
    EXPECT_EQ(mesh.get_record().value_144, 2.5) << "the defaults' mesh record is taken";
    mesh.set_polygon(square());
    ASSERT_TRUE(mesh.create(plan.get()));
    ASSERT_TRUE(mesh.is_placed());

    const host::Stored_memo& memo = stored_memo(mesh.get_guid());
    EXPECT_EQ(entries<el::Coord_2d>(memo.fields[0]).size(), 6u) << "entry 0 and five points";
    // Entry 0 holds the highest id in use, 4. The corners are numbered 1 to 4, and the closing
    // fifth point repeats id 1 because it is the same vertex.
    EXPECT_EQ(entries<std::uint32_t>(memo.fields[3]),
              (std::vector<std::uint32_t>{4, 1, 2, 3, 4, 1}));
    EXPECT_EQ(entries<double>(memo.fields[7]), std::vector<double>(6, 0.0));
    EXPECT_EQ(entries<std::int32_t>(memo.fields[1]), (std::vector<std::int32_t>{0, 5}));
    EXPECT_FALSE(memo.fields[8]) << "no level points";
    EXPECT_FALSE(memo.fields[9]) << "no level ends";
    const el::Element_record record = stored(mesh.get_guid());
    EXPECT_EQ(get<std::int32_t>(record, offsetof(el::Mesh_record, level_points)), 0);
    EXPECT_EQ(get<std::int32_t>(record, offsetof(el::Mesh_record, level_lines)), 0);
    EXPECT_EQ(get<std::int32_t>(record, offsetof(el::Mesh_record, counts)), 5);
    EXPECT_EQ(get<double>(record, offsetof(el::Mesh_record, value_144)), 2.5);
}

TEST_F(Mesh, DefaultsWithLevelPointsGiveANewMeshWithoutLevelsNoLevelCounts)
{
    // The defaults' memo is not taken over, so their level counts describe nothing sent.
    el::Element_record defaults;
    defaults.header.type = 10;
    put<std::int32_t>(defaults, offsetof(el::Mesh_record, level_points), 2);
    put<std::int32_t>(defaults, offsetof(el::Mesh_record, level_lines), 2);
    defaults.header.has_memo = 1;
    host::Stored_memo memo;
    const el::Mesh_level_point points[2] = {{1, 1, 1, 1, 0}, {2, 2, 2, 2, 0}};
    const std::uint32_t ends[2] = {1, 2};
    memo.fields[8] = std::string(reinterpret_cast<const char*>(points), sizeof points);
    memo.fields[9] = std::string(reinterpret_cast<const char*>(ends), sizeof ends);
    store().set_default(10, 0, defaults, memo);

    Archi_mesh mesh;
    // The count of 2 does arrive in the new mesh's record, so create has to replace it. Left in
    // place, it would promise two level points beside a memo that has none.
    EXPECT_EQ(mesh.get_record().level_points, 2);
    mesh.set_polygon(square());
    ASSERT_TRUE(mesh.create(plan.get())) << "the host takes it";
    const el::Element_record record = stored(mesh.get_guid());
    EXPECT_EQ(get<std::int32_t>(record, offsetof(el::Mesh_record, level_points)), 0);
    EXPECT_EQ(get<std::int32_t>(record, offsetof(el::Mesh_record, level_lines)), 0);
}

TEST_F(Mesh, LevelLinesGoIntoTheMemoWithTheirCountsIdsAndEnds)
{
    struct Case
    {
        std::vector<std::int32_t> lines; // vertices per line
        std::int32_t points;
        // The number of each line's last point, counted on across the lines and without an entry
        // 0. Lines of 4 and 2 vertices end at 4 and 4 + 2 = 6; three single points end at 1, 2 and
        // 3.
        std::vector<std::uint32_t> ends;
    };
    // Handed over, the level lines leave the mesh once written, and come back from the host.
    for (const bool hand_over : {false, true})
        for (const Case& c : {Case{{1, 1, 1}, 3, {1, 2, 3}}, Case{{4, 2}, 6, {4, 6}}})
        {
            SCOPED_TRACE(hand_over);
            Archi_mesh mesh;
            mesh.set_polygon(square(20));
            double x = 1;
            for (std::int32_t count : c.lines)
            {
                if (count == 1)
                {
                    // A level point is held as a level line of one vertex, which is why three of
                    // them bring both the point count and the line count to 3.
                    mesh.add_level_point(Archi_point(x, 1, 0.5));
                    x += 1;
                    continue;
                }
                Archi_path line;
                for (std::int32_t i = 0; i < count; ++i, x += 1)
                    line.add_vertex(Archi_path_point(x, 2, 0.25 * i, 0.0));
                mesh.add_level_line(line);
            }
            ASSERT_TRUE(hand_over ? mesh.create_handing_over(plan.get()) : mesh.create(plan.get()));
            EXPECT_EQ(mesh.get_level_line_count(), hand_over ? 0 : std::int32_t(c.lines.size()));
            const el::Element_record record = stored(mesh.get_guid());
            EXPECT_EQ(get<std::int32_t>(record, offsetof(el::Mesh_record, level_points)), c.points);
            EXPECT_EQ(get<std::int32_t>(record, offsetof(el::Mesh_record, level_lines)),
                      std::int32_t(c.lines.size()));
            const auto points =
                entries<el::Mesh_level_point>(stored_memo(mesh.get_guid()).fields[8]);
            ASSERT_EQ(points.size(), std::size_t(c.points));
            // Ids run on from 1 through the whole memo and do not start again at a new line, so
            // the second line of the 4 and 2 case has ids 5 and 6.
            for (std::size_t i = 0; i < points.size(); ++i)
                EXPECT_EQ(points[i].id, i + 1);
            EXPECT_EQ(entries<std::uint32_t>(stored_memo(mesh.get_guid()).fields[9]), c.ends);
            ASSERT_TRUE(mesh.read());
            // After handing over, the mesh has no lines left, so a first line found here can come
            // only from the host's memo.
            ASSERT_NE(mesh.get_level_line(0), nullptr);
            EXPECT_EQ(mesh.get_level_line_count(), std::int32_t(c.lines.size()));
        }
}

TEST_F(Mesh, AnOutlineVertexTakesTheHeightOfTheFirstLevelPointWithinAMillionth)
{
    struct Case
    {
        std::vector<Archi_point> levels;
        double height; // of the vertex at (10.0000004, 5, 1)
    };
    // The vertex is 0.0000004 away from x = 10, inside the tolerance, and takes 3.5. From
    // 10.000002 it is 0.0000016 away and keeps its own height of 1. In the third case the second
    // level point matches exactly, yet the first one within reach wins, not the nearest.
    const Case cases[] = {
        {{{10, 5, 3.5}}, 3.5},
        {{{10.000002, 5, 3.5}}, 1.0},
        {{{10, 5, 3.5}, {10.0000004, 5, 7.0}}, 3.5}, // the first in memo order
        {{}, 1.0},
    };
    for (const Case& c : cases)
    {
        Archi_mesh mesh;
        mesh.set_polygon(outline({{0, 0, 0}, {10.0000004, 5, 1}, {0, 10, 0}}));
        for (const Archi_point& p : c.levels)
            mesh.add_level_point(p);
        ASSERT_TRUE(mesh.create(plan.get()));
        auto read = placed(mesh.get_guid());
        ASSERT_NE(read, nullptr);
        const Archi_polygon* polygon = read->get_polygon();
        ASSERT_NE(polygon, nullptr);
        EXPECT_EQ(polygon->get_vertex(1).get_z(), c.height);
        EXPECT_EQ(read->get_level_line_count(), std::int32_t(c.levels.size()));
    }
}

// The vertices have height 2, and the level point at (10, 0) lies on the second one with height 4.
// A result of 0 therefore shows that neither height is used once the heights field is absent.
TEST_F(Mesh, AMemoWithoutHeightsReadsEveryVertexAtZeroEvenOnALevelPoint)
{
    Archi_mesh mesh;
    mesh.set_polygon(outline({{0, 0, 2}, {10, 0, 2}, {5, 8, 2}}));
    mesh.add_level_point(Archi_point(10, 0, 4));
    ASSERT_TRUE(mesh.create(plan.get()));
    host::Stored_element element = *store().find(mesh.get_guid());
    element.memo.fields[7].reset();
    el::Memo_record memo;
    ASSERT_TRUE(element.memo.to(memo));
    el::Element_record record = element.record;
    // With the guid cleared, the host gives the copy a guid of its own and writes it into the
    // record, where the read below picks it up.
    record.header.guid = api::Host_guid{};
    ASSERT_EQ(store().create(record, &memo), 0u);
    host::dispose_memo_record(memo);

    auto read = placed(record.header.guid);
    ASSERT_NE(read, nullptr);
    const Archi_polygon* polygon = read->get_polygon();
    ASSERT_NE(polygon, nullptr);
    for (std::int32_t i = 0; i < polygon->vertex_count(0); ++i)
        EXPECT_EQ(polygon->get_vertex(i).get_z(), 0.0) << "vertex " << i;
}

TEST_F(Mesh, ReadingAPlacedMeshAgainYieldsItsLevelLinesOnce)
{
    Archi_mesh mesh;
    mesh.set_polygon(square());
    mesh.add_level_point(Archi_point(5, 5, 1));
    mesh.add_level_point(Archi_point(6, 5, 1));
    ASSERT_TRUE(mesh.create(plan.get()));
    auto read = placed(mesh.get_guid());
    ASSERT_NE(read, nullptr);
    // Asking for a line makes sure the lines are loaded before the second read. A load that
    // appended to them instead of replacing them would then report four.
    ASSERT_NE(read->get_level_line(0), nullptr);
    ASSERT_TRUE(read->read());
    EXPECT_FALSE(read->is_loaded());
    ASSERT_NE(read->get_polygon(), nullptr);
    EXPECT_EQ(read->get_level_line_count(), 2);
    ASSERT_TRUE(read->load_from_host());
    EXPECT_EQ(read->get_level_line_count(), 2);
}

TEST_F(Mesh, AMeshThatIsNotPlacedIsNeverReadFromTheHost)
{
    Archi_mesh mesh;
    mesh.set_polygon(square());
    mesh.add_level_point(Archi_point(1, 1, 1));
    // With this host call taken away, a load that went through it could not succeed. Both calls
    // still answer true, since a mesh that is not placed has nothing to fetch, and what was set by
    // hand stays.
    set_slot(api::slot_host_element_call_116, nullptr);
    EXPECT_TRUE(mesh.reload());
    EXPECT_TRUE(mesh.load_from_host());
    EXPECT_EQ(mesh.get_level_line_count(), 1);
    ASSERT_NE(mesh.get_polygon(), nullptr);
    EXPECT_EQ(mesh.get_polygon()->vertex_count(0), 4);
}

TEST_F(Mesh, AMemoShorterThanTheCountsFailsTheLoadAndKeepsOutlineAndLevelLines)
{
    Archi_mesh mesh;
    mesh.set_polygon(square());
    mesh.add_level_point(Archi_point(5, 5, 1));
    ASSERT_TRUE(mesh.create(plan.get()));
    auto read = placed(mesh.get_guid());
    ASSERT_NE(read, nullptr);
    ASSERT_NE(read->get_polygon(), nullptr);
    ASSERT_EQ(read->get_level_line_count(), 1);

    struct Case
    {
        std::int32_t points;
        std::int32_t lines;
    };
    // More level points than the handle holds, more lines than it has ends.
    for (const Case& c : {Case{2, 1}, Case{1, 2}})
    {
        // The counts change in the mesh's own record while the host's memo still has one level
        // point and one end. A 2 in either place asks for more than its handle holds.
        read->get_record().level_points = c.points;
        read->get_record().level_lines = c.lines;
        EXPECT_FALSE(read->load_from_host());
        EXPECT_FALSE(read->is_loaded());
        EXPECT_EQ(read->get_level_line_count(), 1);
        // The failure leaves the mesh marked as not loaded, and get_polygon would then try the
        // load again. Setting the flag by hand shows the outline still held; it is cleared again
        // for the next case.
        read->set_loaded(true);
        ASSERT_NE(read->get_polygon(), nullptr);
        EXPECT_EQ(read->get_polygon()->vertex_count(0), 4);
        read->set_loaded(false);
    }
}

TEST_F(Mesh, AnOutlineThatCannotBeLoadedAnswersFalseAndLeavesTheOutputAlone)
{
    Archi_mesh made;
    made.set_polygon(square());
    ASSERT_TRUE(made.create(plan.get()));
    auto mesh = placed(made.get_guid());
    ASSERT_NE(mesh, nullptr);
    // This has to come before anything asks for the outline, since a loaded one would be answered
    // as it is. The memo has 6 coordinate entries, where 50 points need 51.
    mesh->get_record().counts.points = 50; // more than the coordinates hold
    double width = -1;
    EXPECT_FALSE(mesh->get_width(width));
    EXPECT_FALSE(mesh->get_depth(width));
    EXPECT_EQ(width, -1);
    Archi_point centre(7, 7, 7);
    EXPECT_FALSE(mesh->get_centre(centre));
    EXPECT_EQ(centre.get_x(), 7);
    Archi_frame::Archi_poly_collection polygons;
    // The answer is true although the outline cannot be loaded; nothing is added to the
    // collection, so a caller has to look at its size.
    EXPECT_TRUE(mesh->get_polygons(polygons));
    EXPECT_EQ(polygons.size(), 0);
}

TEST_F(Mesh, TheOutlineGivesWidthDepthCentreAndAPolygonCopy)
{
    Archi_mesh mesh;
    // Width is 12 - 2 = 10 and depth is 5 - 1 = 4. The centre lies at (2 + 12) / 2 = 7 and (1 + 5)
    // / 2 = 3. The mesh need not be placed for this.
    mesh.set_polygon(outline({{2, 1, 0}, {12, 1, 0}, {12, 5, 0}, {2, 5, 0}}));
    double width = 0;
    double depth = 0;
    Archi_point centre;
    ASSERT_TRUE(mesh.get_width(width));
    ASSERT_TRUE(mesh.get_depth(depth));
    ASSERT_TRUE(mesh.get_centre(centre));
    EXPECT_EQ(width, 10);
    EXPECT_EQ(depth, 4);
    EXPECT_EQ(centre.get_x(), 7);
    EXPECT_EQ(centre.get_y(), 3);
    Archi_frame::Archi_poly_collection polygons;
    EXPECT_TRUE(mesh.get_polygons(polygons));
    EXPECT_EQ(polygons.size(), 1);
}

TEST_F(Mesh, ThePlanCursorMakesMeshesAndCastFindsThem)
{
    Archi_mesh mesh;
    mesh.set_polygon(square());
    ASSERT_TRUE(mesh.create(plan.get()));
    auto read = placed(mesh.get_guid());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->get_type(), 10u);
    Archi_frame::Archi_column column(false);
    // Another element type and a null pointer both give null, which the placed helper relies on
    // when a guid yields no mesh.
    EXPECT_EQ(Archi_mesh::cast(&column), nullptr);
    EXPECT_EQ(Archi_mesh::cast(nullptr), nullptr);
}

TEST_F(Mesh, StoringAPlacedMeshChangesItInPlaceWithItsNewOutline)
{
    Archi_mesh mesh;
    mesh.set_polygon(square());
    ASSERT_TRUE(mesh.create(plan.get()));
    auto read = placed(mesh.get_guid());
    ASSERT_NE(read, nullptr);
    read->set_polygon(square(30));
    read->add_level_point(Archi_point(3, 3, 3));
    read->set_level(1.25);
    ASSERT_TRUE(read->store());
    EXPECT_EQ(read->get_guid(), mesh.get_guid());
    EXPECT_EQ(live_count(), 1u);
    const el::Element_record record = stored(mesh.get_guid());
    EXPECT_EQ(get<double>(record, offsetof(el::Mesh_record, level)), 1.25);
    EXPECT_EQ(get<std::int32_t>(record, offsetof(el::Mesh_record, level_points)), 1);
    // Entry 0 is no point and entry 1 is the corner at the origin, so entry 2 is the corner at
    // (side, 0), which had x = 10 before.
    EXPECT_EQ(entries<el::Coord_2d>(stored_memo(mesh.get_guid()).fields[0])[2].x, 30);
}

TEST_F(Mesh, ACopyHasItsOwnOutlineLevelLinesAndRecord)
{
    Archi_mesh mesh;
    mesh.set_polygon(square());
    mesh.add_level_point(Archi_point(1, 1, 1));
    mesh.set_level(0.5);
    Archi_mesh copy(mesh);
    EXPECT_TRUE(copy.is_loaded());
    // This writes through the pointer into the copy's own line. If the lines were shared, the
    // original's height of 1 would turn into 9.
    copy.get_level_line(0)->get_vertex(0).z = 9;
    copy.add_level_point(Archi_point(2, 2, 2));
    copy.set_level(1.5);
    EXPECT_EQ(mesh.get_level_line_count(), 1);
    EXPECT_EQ(mesh.get_level_line(0)->get_vertex(0).get_z(), 1);
    EXPECT_EQ(mesh.get_level(), 0.5);
    mesh = copy;
    // Assignment replaces the one line the mesh had; appending would give 3.
    EXPECT_EQ(mesh.get_level_line_count(), 2);
    EXPECT_EQ(mesh.get_level(), 1.5);
    ASSERT_TRUE(copy.create(plan.get()));
    EXPECT_FALSE(mesh.is_placed()) << "the assigned mesh is not the created one";
}

TEST_F(Mesh, AMeshWithoutAnOutlineIsNotCreated)
{
    Archi_mesh mesh;
    mesh.add_level_point(Archi_point(1, 1, 1));
    EXPECT_FALSE(mesh.create(plan.get()));
    EXPECT_FALSE(mesh.is_placed());
    EXPECT_EQ(live_count(), 0u);
}

TEST_F(Mesh, TheIdentifierKeepsFifteenCharacters)
{
    Archi_mesh mesh;
    // Of twenty characters the last five are cut, which leaves index 15 for the terminating zero.
    // The shorter text set afterwards must end at its own zero, or the tail of the longer one
    // would show behind it.
    mesh.set_id_string("ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(mesh.get_id_string(), "ABCDEFGHIJKLMNO");
    EXPECT_EQ(mesh.get_record().identifier[15], 0);
    EXPECT_TRUE(mesh.is_modified());
    mesh.set_id_string("short");
    EXPECT_EQ(mesh.get_id_string(), "short");
}

TEST_F(Mesh, ACompositeGoesIntoTheFillFieldNegated)
{
    Archi_mesh mesh;
    Archi_frame::Archi_comp_wall composite;
    composite.set_index(3);
    Archi_frame::Archi_fill_type fill;
    fill.set_index(3);
    mesh.set_comp_wall(composite);
    // Composites and fills share this field, and the sign tells them apart. Both have index 3
    // here, so a comparison that ignored the sign would take the composite for the fill.
    EXPECT_EQ(mesh.get_record().fill, -3);
    EXPECT_EQ(mesh.get_attribute_index(0), -3);
    EXPECT_TRUE(mesh.uses_comp_wall(composite));
    EXPECT_FALSE(mesh.uses_fill(fill));
    mesh.set_attribute(&fill);
    EXPECT_TRUE(mesh.uses_attribute(&fill));
}

TEST_F(Mesh, EachAttributeSlotWritesItsOwnField)
{
    // Both fill setters carry 110 because they write the same field; the other numbers differ from
    // one another.
    const test_support::Attribute_setter<Archi_mesh> cases[] = {
        {&Archi_mesh::set_material_1, 118}, {&Archi_mesh::set_material_2, 120},
        {&Archi_mesh::set_material_3, 122}, {&Archi_mesh::set_fill_1, 110},
        {&Archi_mesh::set_fill_2, 110},     {&Archi_mesh::set_line_type_1, 108},
        {&Archi_mesh::set_pen_1, 104},      {&Archi_mesh::set_pen_2, 106},
        {&Archi_mesh::set_pen_3, 112},      {&Archi_mesh::set_pen_4, 114},
        {&Archi_mesh::set_pen_5, 116},
    };
    Archi_frame::Archi_pen pen;
    pen.set_index(9);
    test_support::expect_setters_write_their_fields<Archi_mesh>(cases, pen, 9);
    Archi_mesh mesh;
    // The setters without a number in their name pick one field: set_pen writes pen5 and
    // set_material writes material_side.
    mesh.set_pen(pen);
    EXPECT_TRUE(mesh.uses_pen(pen));
    EXPECT_EQ(mesh.get_record().pen5, 9);
    Archi_frame::Archi_material material;
    material.set_index(4);
    mesh.set_material(material);
    EXPECT_EQ(mesh.get_record().material_side, 4);
    EXPECT_TRUE(mesh.uses_material(material));
}

} // namespace

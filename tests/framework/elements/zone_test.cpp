// Zones driven through the stand-in: made from a zone stamp, created with an outline and
// parameters, read back with outline, parameters and gables together.

#include "framework/elements/zone.h"

#include "framework/geometry/poly_collection.h"
#include "library_part_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace
{

using namespace Archi_frame;

// Adds one stamp part before each test. The tests build their zones from that part, or from a
// record that names its index.
class Zone : public Library_part_fixture
{
  protected:
    void SetUp() override
    {
        // The base fixture is set up first, as the part is added to what it prepares.
        Library_part_fixture::SetUp();
        // Two parameters, a scalar and then a text: this is why the tests expect a count of 2 and
        // look for the note at index 1.
        stamp = add_part("Basic Zone Stamp", 6, "{F0000000-0000-4000-8000-000000000006}-{1}",
                         zone_id, {scalar("Existing", 13, 1.0), text("note", u"site")});
    }

    // Puts just the part's index into the record. The result can be null, so callers assert it
    // before use.
    std::unique_ptr<Archi_zone> prototype()
    {
        platform::api::project::Libpart_record part;
        part.index = stamp;
        return Archi_zone::make_from_part(part, 0);
    }

    // Six corners, not closed by hand. The box is 6 by 5 and its centre (3, 2.5) lies in the
    // notch, outside the outline, so a centre taken from anything but the box would show.
    static Archi_polygon l_shape()
    {
        Archi_polygon outline;
        for (const auto& [x, y] :
             {std::pair{0.0, 0.0}, {6.0, 0.0}, {6.0, 2.0}, {2.0, 2.0}, {2.0, 5.0}, {0.0, 5.0}})
            outline.add_point(Archi_point(x, y, 0.0));
        return outline;
    }

    std::int32_t stamp = 0;
};

TEST_F(Zone, WithoutAnOutlineItIsNotLoadedAndCannotBeCreated)
{
    auto zone = prototype();
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->get_type(), 17u);
    EXPECT_EQ(zone->get_record().stamp_index, std::uint32_t(stamp));
    EXPECT_EQ(zone->get_header().has_memo, 1);
    EXPECT_FALSE(zone->ensure_loaded());
    EXPECT_FALSE(zone->reload());
    Memo_record memo;
    EXPECT_FALSE(zone->export_memo(memo));
    EXPECT_FALSE(zone->create(plan()));
    // A refused create must leave no element behind.
    EXPECT_TRUE(store().all().empty());
    Archi_poly_collection polygons;
    // A missing outline is no error here: the call succeeds and adds nothing, while the width,
    // which needs an outline, is refused.
    EXPECT_TRUE(zone->get_polygons(polygons));
    EXPECT_EQ(polygons.size(), 0);
    double width = 0.0;
    EXPECT_FALSE(zone->get_width(width));
}

TEST_F(Zone, CreatedWithAnOutlineAndParametersAndReadBack)
{
    auto zone = prototype();
    ASSERT_NE(zone, nullptr);
    zone->set_polygon(l_shape());
    ASSERT_TRUE(zone->ensure_loaded());
    // The part's defaults came with the outline.
    EXPECT_EQ(zone->count(), 2);
    ASSERT_TRUE(zone->set_string("note", u"plot"));
    // Eighteen characters go in and fifteen come back. The check of identifier[15] below shows
    // that the next byte in the stored record is the closing zero.
    zone->set_id_string("Z-0123456789ABCDEF");
    EXPECT_EQ(zone->get_id_string(), "Z-0123456789ABC");
    ASSERT_TRUE(zone->create(plan()));
    ASSERT_TRUE(zone->is_placed());

    const host::Stored_element* stored = store().find(zone->get_guid());
    ASSERT_NE(stored, nullptr);
    const auto& record = reinterpret_cast<const el::Zone_record&>(stored->record);
    EXPECT_EQ(record.counts.points, 7); // six corners and the closing repeat
    EXPECT_EQ(record.counts.contours, 1);
    EXPECT_EQ(record.identifier[15], 0);
    const auto parameters = stored_parameters(zone->get_guid());
    ASSERT_EQ(parameters.size(), 2u);
    EXPECT_EQ(parameters[1].text, u"plot");

    // Built from the stored record alone, so the outline and parameters it answers must come from
    // the host and not from the first object.
    Archi_zone again(stored->record, plan());
    double width = 0.0;
    double depth = 0.0;
    ASSERT_TRUE(again.get_width(width));
    ASSERT_TRUE(again.get_depth(depth));
    EXPECT_DOUBLE_EQ(width, 6.0); // the bounding box, not an edge
    EXPECT_DOUBLE_EQ(depth, 5.0);
    Archi_point centre;
    ASSERT_TRUE(again.get_centre(centre));
    EXPECT_DOUBLE_EQ(centre.get_x(), 3.0);
    EXPECT_DOUBLE_EQ(centre.get_y(), 2.5);
    EXPECT_EQ(again.get_string("note"), u"plot");
    Archi_poly_collection polygons;
    EXPECT_TRUE(again.get_polygons(polygons));
    EXPECT_EQ(polygons.size(), 1);

    // Stored in place.
    again.set_id_string("Z-2");
    // The same guid and a single element in the store show an update and not a second zone. The
    // note must survive although only the id was changed.
    ASSERT_TRUE(again.store());
    EXPECT_TRUE(guid_equal(again.get_guid(), zone->get_guid()));
    EXPECT_EQ(store().all().size(), 1u);
    EXPECT_EQ(again.get_id_string(), "Z-2");
    EXPECT_EQ(stored_parameters(zone->get_guid())[1].text, u"plot");

    // A copy of the placed, loaded zone exports the outline unchanged.
    Archi_zone copy(again);
    Memo_record memo;
    ASSERT_TRUE(copy.export_memo(memo));
    // Eight entries for seven counted points, because the host's coordinate arrays start at index
    // 1.
    EXPECT_EQ(BMGetHandleSize(memo.coordinates), GSSize(8 * sizeof(el::Coord_2d)));
    host_dispose_memo(memo);
}

TEST_F(Zone, NameNumberCategoryAndAStoreInPlace)
{
    el::Element_record record;
    auto& zone_record = reinterpret_cast<el::Zone_record&>(record);
    zone_record.header.type = 17;
    std::strcpy(zone_record.name, "Plot");
    std::strcpy(zone_record.number, "1");
    zone_record.category = 2;
    zone_record.stamp_index = std::uint32_t(stamp);
    // Goes straight to the store without a memo, which gives a placed zone that has no outline.
    ASSERT_EQ(store().create(record, nullptr, false), 0u);

    Archi_zone zone(record, plan());
    // Name, number and category are answered from the record, so they work even though this zone
    // cannot load.
    EXPECT_EQ(zone.get_name(), "Plot");
    EXPECT_EQ(zone.get_number(), "1");
    EXPECT_EQ(zone.get_category(), 2);
    // A placed zone whose memo has no outline does not load, and adds no polygon.
    EXPECT_FALSE(zone.ensure_loaded());
    Archi_poly_collection polygons;
    EXPECT_TRUE(zone.get_polygons(polygons));
    EXPECT_EQ(polygons.size(), 0);
}

} // namespace

// Lamps from a light part, the plan cursor and their copies; hotspots written without a memo.

#include "elements_fixture.h"

#include "framework/database/attribute_classes.h"
#include "framework/elements/hotspot.h"
#include "framework/elements/lamp.h"

#include "framework/base/host_api_project.h"

namespace
{

using namespace Archi_frame;
namespace el = platform::api::element;
namespace api = platform::api;

using Lamp = Elements_fixture;
using Hotspot = Elements_fixture;

// The part decides the class: the light part gives an Archi_lamp of element type 7, the bench an
// Archi_object of type 6 that is not a lamp.
TEST_F(Lamp, ALightPartMakesALampAndAnObjectPartAPlainObject)
{
    std::unique_ptr<Archi_element> lamp =
        Archi_lib_part::create_from_index(std::uint32_t(part("Wall Lamp")), 0);
    auto* as_lamp = dynamic_cast<Archi_lamp*>(lamp.get());
    ASSERT_NE(as_lamp, nullptr);
    EXPECT_EQ(as_lamp->get_type(), 7u);
    EXPECT_EQ(as_lamp->get_libpart_index(), std::uint32_t(part("Wall Lamp")));
    EXPECT_EQ(as_lamp->get_record().libpart_index, std::uint32_t(part("Wall Lamp")));
    EXPECT_EQ(as_lamp->get_header().has_memo, 1);
    EXPECT_FALSE(as_lamp->is_placed());
    EXPECT_FALSE(as_lamp->is_loaded()) << "the part's defaults load on first use";
    // Reading a parameter triggers the load, so the flag has to be checked before this line. 60.0
    // is the part's own default.
    EXPECT_DOUBLE_EQ(as_lamp->get_real("gs_light_intensity"), 60.0);

    std::unique_ptr<Archi_element> bench =
        Archi_lib_part::create_from_index(std::uint32_t(part("Garden Bench")), 0);
    ASSERT_NE(Archi_object::cast(bench.get()), nullptr);
    EXPECT_EQ(dynamic_cast<Archi_lamp*>(bench.get()), nullptr);
    EXPECT_EQ(bench->get_type(), 6u);
}

TEST_F(Lamp, ARefusedVariationMakesNoLampAndAllocatesNothing)
{
    platform::api::project::Libpart_record record;
    record.index = part("Wall Lamp");
    ASSERT_EQ(host_libpart_get(&record), api::err_ok);
    // Variations count from zero, so lamp_variations - 1 is the last one accepted and
    // lamp_variations the first refused. This lamp is destroyed at the end of the statement,
    // before the handles are counted.
    ASSERT_NE(Archi_lamp::make_from_part(record, host::lamp_variations - 1), nullptr);
    const std::int64_t handles = BMLiveHandleCount();
    EXPECT_EQ(Archi_lamp::make_from_part(record, host::lamp_variations), nullptr);
    EXPECT_EQ(BMLiveHandleCount(), handles);
}

TEST_F(Lamp, APlacedLampReadThroughThePlanIsALampAndAnObject)
{
    std::unique_ptr<Archi_element> made =
        Archi_lib_part::create_from_index(std::uint32_t(part("Wall Lamp")), 0);
    // The reference form of the cast throws if the element is no lamp, so no null check is needed.
    auto& lamp = dynamic_cast<Archi_lamp&>(*made);
    // Set before create so that 45.0 reaches the project; reading back 60.0 would mean the part's
    // defaults were used.
    ASSERT_TRUE(lamp.set_real("gs_light_intensity", 45.0));
    ASSERT_TRUE(lamp.create(plan()));
    std::unique_ptr<Archi_element> read = plan()->element_by_guid(lamp.get_guid(), 7);
    auto* placed = dynamic_cast<Archi_lamp*>(read.get());
    ASSERT_NE(placed, nullptr);
    ASSERT_NE(Archi_object::cast(read.get()), nullptr);
    EXPECT_DOUBLE_EQ(placed->get_real("gs_light_intensity"), 45.0);

    // A copy reads the project's parameters, not those changed on the copied lamp.
    ASSERT_TRUE(placed->set_real("gs_light_intensity", 10.0));
    // The 10.0 was never stored. The lamp's copy starts unloaded and fetches 45.0 from the project
    // on first use, whereas copying the same lamp as an Archi_object keeps the loaded flag.
    Archi_lamp copy(*placed);
    EXPECT_FALSE(copy.is_loaded());
    EXPECT_DOUBLE_EQ(copy.get_real("gs_light_intensity"), 45.0);
    Archi_object object_copy(*placed);
    EXPECT_TRUE(object_copy.is_loaded()) << "an object's copy keeps the flag";
}

TEST_F(Hotspot, CentreAndPen)
{
    el::Element_record record;
    // A typed view of the same storage: writing through it fills the general record that the
    // constructor takes.
    auto& fields = reinterpret_cast<el::Hotspot_record&>(record);
    fields.header.type = 24;
    fields.x = 2.5;
    fields.y = -1.0;
    Archi_hotspot hotspot(record, nullptr, nullptr);
    // Starts with z at 4.0 to show that a hotspot's centre overwrites all three coordinates,
    // setting z to 0.0.
    Archi_point centre(0.0, 0.0, 4.0);
    ASSERT_TRUE(hotspot.get_centre(centre));
    EXPECT_EQ(centre, Archi_point(2.5, -1.0, 0.0));
    Archi_pen pen;
    pen.set_index(12);
    hotspot.set_pen(pen);
    EXPECT_EQ(hotspot.get_record().pen, 12);
    EXPECT_TRUE(hotspot.uses_pen(pen));
    pen.set_index(11);
    EXPECT_FALSE(hotspot.uses_pen(pen));
    // Writes the same pen field as set_pen, so 11 replaces 12.
    hotspot.set_hotspot_pen(pen);
    EXPECT_EQ(hotspot.get_record().pen, 11);
}

TEST_F(Hotspot, AStoredHotspotPassesNoMemoRecordEvenWhenItsHeaderClaimedOne)
{
    el::Element_record record;
    auto& fields = reinterpret_cast<el::Hotspot_record&>(record);
    fields.header.type = 24;
    fields.header.layer = 1;
    fields.header.has_memo = 1;
    fields.x = 1.0;
    // Stored without a memo although the header says there is one. Storing the element again must
    // succeed, clear the flag to 0 and leave the memo empty.
    ASSERT_EQ(store().create(record, nullptr, false), 0u);
    std::unique_ptr<Archi_element> read = plan()->element_by_guid(record.header.guid, 24);
    ASSERT_NE(read, nullptr);
    ASSERT_TRUE(read->store()) << "a hotspot has no memo to wait for";
    EXPECT_EQ(stored(record.header.guid).header.has_memo, 0);
    EXPECT_TRUE(store().find(record.header.guid)->memo.empty());
}

} // namespace

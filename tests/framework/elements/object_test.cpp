// Library-part objects driven through the stand-in: found by name and made with the host's
// defaults, placed, stored in two passes, read back with their parameters, moved.

#include "framework/elements/object.h"

#include "framework/base/host_api.h"
#include "framework/libpart/lib_part.h"
#include "library_part_fixture.h"

#include "platform/api/fourcc.h"
#include "platform/api/slots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace
{

using namespace Archi_frame;
namespace api = platform::api;

class Object : public Library_part_fixture
{
  protected:
    // The part has to be in the project before a test asks for it by name, and it can be added
    // once the base set-up has run.
    void SetUp() override
    {
        Library_part_fixture::SetUp();
        boundary = add_boundary();
    }

    // Returns a new, unplaced object of the boundary part that the caller owns. A failed cast is
    // recorded as a test failure and gives null. Until release() the element belongs to made, so
    // the early return does not leak it.
    std::unique_ptr<Archi_object> prototype()
    {
        std::unique_ptr<Archi_element> made =
            Archi_lib_part::create_from_name("Vellacor Boundary", nullptr, 0);
        Archi_object* object = Archi_object::cast(made.get());
        EXPECT_NE(object, nullptr);
        if (object == nullptr)
            return nullptr;
        made.release();
        return std::unique_ptr<Archi_object>(object);
    }

    std::int32_t boundary = 0;
};

TEST_F(Object, FoundByNameItIsANewObjectOfThePartWithTheHostDefaults)
{
    el::Element_record defaults;
    defaults.header.type = 6;
    reinterpret_cast<el::Object_record&>(defaults).angle = 1.0;
    reinterpret_cast<el::Object_record&>(defaults).mirrored = 1;
    reinterpret_cast<el::Object_record&>(defaults).pen = 7;
    // Set before the prototype is made, because making it reads the host's defaults for type 6,
    // variation 0. Angle and mirror get values other than zero so that their reset can be seen,
    // and the pen shows that the rest is carried over.
    store().set_default(6, 0, defaults);

    auto object = prototype();
    ASSERT_NE(object, nullptr);
    EXPECT_FALSE(object->is_placed());
    EXPECT_EQ(object->get_libpart_index(), std::uint32_t(boundary));
    EXPECT_EQ(object->get_record().libpart_index, std::uint32_t(boundary));
    // The flag is set although the parameters are not yet loaded: an object of a part has a memo
    // from the start.
    EXPECT_EQ(object->get_header().has_memo, 1);
    // Angle and mirror are reset; the other defaults stay.
    EXPECT_EQ(object->get_angle(), 0.0);
    EXPECT_FALSE(object->is_mirrored());
    EXPECT_EQ(object->get_record().pen, 7);
    EXPECT_TRUE(object->is_modified());
    // Has to stand before count(), which loads the parameters and would make this true.
    EXPECT_FALSE(object->is_loaded());
    // The first use of the memo loads the part's own defaults.
    EXPECT_EQ(object->count(), 3);
    EXPECT_DOUBLE_EQ(object->get_length("zzyzx"), 2.5);
    EXPECT_EQ(object->get_part_name(), "Vellacor Boundary");
}

TEST_F(Object, AMissingPartOrOneTheHostCannotReadIsNull)
{
    EXPECT_EQ(Archi_lib_part::create_from_name("Missing Part", nullptr, 0), nullptr);
    // Part names are matched with their case, so the lower-case spelling finds nothing.
    EXPECT_EQ(Archi_lib_part::create_from_name("vellacor boundary", nullptr, 0), nullptr);
    // No default settings for the variation.
    EXPECT_EQ(Archi_lib_part::create_from_name("Vellacor Boundary", nullptr, 7), nullptr);
    // Found by name, but its record cannot be read.
    set_slot(api::slot_host_libpart_get, nullptr);
    EXPECT_EQ(Archi_lib_part::create_from_name("Vellacor Boundary", nullptr, 0), nullptr);
}

TEST_F(Object, CreatedFromACopyItIsPlacedWithTheParametersTheToolSet)
{
    auto proto = prototype();
    ASSERT_NE(proto, nullptr);
    // The copy takes all the changes below. The prototype is checked again later to show that the
    // two share no parameters.
    Archi_object object(*proto);
    object.set_position(Archi_point(3.0, 4.0, 0.5));
    object.set_angle(std::numbers::pi / 2);
    object.set_a_factor(12.0);
    // Changes the first parameter before the object is placed. It must survive the creation and
    // not fall back to the part's 2.5.
    ASSERT_TRUE(object.set_length("zzyzx", 4.0));
    ASSERT_TRUE(object.create());
    EXPECT_TRUE(object.is_placed());
    EXPECT_FALSE(object.is_modified());

    const host::Stored_element* stored = store().find(object.get_guid());
    ASSERT_NE(stored, nullptr);
    const auto& record = reinterpret_cast<const el::Object_record&>(stored->record);
    EXPECT_EQ(record.x, 3.0);
    EXPECT_EQ(record.y, 4.0);
    EXPECT_EQ(record.level, 0.5);
    EXPECT_EQ(record.a, 12.0);
    EXPECT_EQ(record.libpart_index, std::uint32_t(boundary));
    const auto parameters = stored_parameters(object.get_guid());
    ASSERT_EQ(parameters.size(), 3u);
    EXPECT_EQ(parameters[0].name, "zzyzx");
    EXPECT_EQ(parameters[0].number, 4.0);
    // The prototype is untouched.
    EXPECT_FALSE(proto->is_placed());
    EXPECT_DOUBLE_EQ(proto->get_length("zzyzx"), 2.5);

    // Read back with its parameters.
    Element_record found;
    // Type 6 is the object type, and the last argument asks for the parameters as well.
    ASSERT_TRUE(plan()->load_by_guid(found, object.get_guid(), 6, true));
    std::unique_ptr<Archi_element> read = Archi_object::make(found, plan(), nullptr);
    Archi_object* again = Archi_object::cast(read.get());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->get_position().get_x(), 3.0);
    EXPECT_EQ(again->get_angle(), std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(again->get_length("zzyzx"), 4.0);
    EXPECT_EQ(again->get_string("label"), u"edge");
    // The object rebuilt from the host must equal the one that placed it, which also covers fields
    // not compared one by one here.
    EXPECT_TRUE(again->equals(object));
}

TEST_F(Object, StoreChangesAPlacedObjectInPlaceAndANewOneIsCreated)
{
    auto proto = prototype();
    ASSERT_NE(proto, nullptr);
    Archi_object object(*proto);
    object.set_position(Archi_point(1.0, 1.0, 0.0));
    ASSERT_TRUE(object.create());
    // Kept to show that the later store changes this element and does not replace it: the guid
    // stays and the store still holds one element.
    const Host_guid guid = object.get_guid();

    object.set_position(Archi_point(5.0, 6.0, 0.0));
    ASSERT_TRUE(object.set_length("zzyzx", 9.0));
    ASSERT_TRUE(object.store());
    EXPECT_TRUE(guid_equal(object.get_guid(), guid));
    const auto& record = reinterpret_cast<const el::Object_record&>(store().find(guid)->record);
    EXPECT_EQ(record.x, 5.0);
    EXPECT_EQ(stored_parameters(guid)[0].number, 9.0);
    EXPECT_EQ(store().all().size(), 1u);

    // A store of an unplaced object creates it and ends with the host's parameters.
    Archi_object fresh(*proto);
    fresh.set_position(Archi_point(8.0, 0.0, 0.0));
    // Copied before fresh is given a drawing, so this one has none and cannot be stored.
    Archi_object drawingless(fresh);
    ASSERT_FALSE(drawingless.store()); // no drawing yet
    ASSERT_TRUE(fresh.create_once(plan()));
    // Creating gave the object its drawing and removing takes the element out of the project
    // again. The object still knows its drawing, so store() can place it anew without being told
    // where.
    ASSERT_TRUE(fresh.remove());
    ASSERT_TRUE(fresh.store());
    EXPECT_TRUE(fresh.is_placed());
    // The first object and the one placed again.
    EXPECT_EQ(store().all().size(), 2u);
    EXPECT_EQ(fresh.count(), 3);
}

TEST_F(Object, WhenTheHostCannotAnswerThePlacedParametersTheFirstWriteStands)
{
    auto proto = prototype();
    ASSERT_NE(proto, nullptr);
    Archi_object object(*proto);
    ASSERT_TRUE(object.set_length("zzyzx", 6.0));
    // Refuses the request for an object's placed parameters. The element can still be written, so
    // the failure comes after the first write.
    environment().refused[api::fourcc("OPAR")] = api::err_not_found;
    // False does not mean that nothing happened: the object is placed and holds a guid. A caller
    // that answers by creating again would get a second element.
    EXPECT_FALSE(object.create(plan()));
    // Placed once with the tool's parameters, not the part's defaults.
    ASSERT_TRUE(object.is_placed());
    EXPECT_EQ(stored_parameters(object.get_guid())[0].number, 6.0);
    EXPECT_DOUBLE_EQ(object.get_length("zzyzx"), 6.0);

    ASSERT_TRUE(object.set_length("zzyzx", 7.0));
    // The same holds for a change: the call fails, yet the new 7.0 has reached the host and also
    // stays in the object.
    EXPECT_FALSE(object.store());
    EXPECT_EQ(stored_parameters(object.get_guid())[0].number, 7.0);
    EXPECT_DOUBLE_EQ(object.get_length("zzyzx"), 7.0);

    // Asked on its own, a refused read goes back to the part's defaults.
    EXPECT_TRUE(object.reload_parameters());
    EXPECT_DOUBLE_EQ(object.get_length("zzyzx"), 2.5);
}

TEST_F(Object, ReadTakesTheRecordBackButNotTheParameters)
{
    el::Memo_record memo = memo_of(boundary_parameters());
    const el::Element_record placed = place_object(boundary, 2.0, 2.0, 0.0, 5.0, memo);
    Archi_object object(placed, plan());
    // A change held in the object alone. It must survive the read below.
    ASSERT_TRUE(object.set_length("zzyzx", 7.0));
    el::Element_record moved = placed;
    reinterpret_cast<el::Object_record&>(moved).x = 9.0;
    el::Element_mask all;
    // All bits set marks every field as changed, so the host takes over the whole record.
    std::memset(all.bytes, 0xFF, sizeof all.bytes);
    ASSERT_EQ(store().change(placed.header, moved, nullptr, all), 0u);

    ASSERT_TRUE(object.read());
    EXPECT_EQ(object.get_position().get_x(), 9.0);
    // The record now agrees with the host, so the flag is cleared even though the parameter change
    // was never stored. Whoever needs that change must store it before calling read().
    EXPECT_FALSE(object.is_modified());
    EXPECT_DOUBLE_EQ(object.get_length("zzyzx"), 7.0);
}

TEST_F(Object, MoveToDragsThePlacedObject)
{
    el::Memo_record memo = memo_of(boundary_parameters());
    const el::Element_record placed = place_object(boundary, 2.0, 3.0, 0.0, 5.0, memo);
    Archi_object object(placed, plan());
    // The target is a position and not a distance: from (2, 3) the object travels by (2, 4) to end
    // at (4, 7). Both the object and the stored record must follow.
    ASSERT_TRUE(object.move_to(Archi_point(4.0, 7.0, 0.0)));
    EXPECT_EQ(object.get_position().get_x(), 4.0);
    EXPECT_EQ(object.get_position().get_y(), 7.0);
    const auto& record =
        reinterpret_cast<const el::Object_record&>(store().find(object.get_guid())->record);
    EXPECT_EQ(record.x, 4.0);
    EXPECT_EQ(record.y, 7.0);

    Archi_object unplaced(*prototype());
    // Without an element in the host there is nothing to drag.
    EXPECT_FALSE(unplaced.move_to(Archi_point(1.0, 1.0, 0.0)));
}

} // namespace

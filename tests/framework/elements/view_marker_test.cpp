// Worksheet and detail markers, one table of tests for the twins: the defaults, writes with
// and without the boundary's memo, a copy that reads the project's boundary, the marker object
// placed with them, and the identity of the drawing window the host opens for each.

#include "framework/elements/detail.h"
#include "framework/elements/object.h"
#include "framework/elements/worksheet.h"

#include "framework/database/attribute_classes.h"

#include "host/environment_store.h"
#include "outline_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{

using namespace Archi_frame;
namespace api = platform::api;

// Each test body runs once per marker class, with TypeParam naming the class. Because the fixture
// is a template, bodies reach its members through this->, and its member templates through
// this->template.
template <class Marker> class ViewMarker : public Outline_fixture
{
  protected:
    // A placed marker whose record says its boundary has no points, without a memo.
    api::Host_guid place_without_boundary()
    {
        // The record goes straight to the store, since the marker class refuses to create a new
        // marker that has no boundary.
        el::Element_record record;
        record.header.type = Marker::element_type;
        record.header.layer = 1;
        EXPECT_EQ(store().create(record, nullptr), 0u);
        return record.header.guid;
    }
    bool stored_with_memo(const api::Host_guid& guid)
    {
        // Looks at what the store holds and not at what the marker object believes. A guid the
        // store does not know gives false, just like an element without a memo.
        const host::Stored_element* element = store().find(guid);
        return element != nullptr && element->memo.fields[0].has_value();
    }
};

using Markers = testing::Types<Archi_worksheet, Archi_detail>;
TYPED_TEST_SUITE(ViewMarker, Markers);

TYPED_TEST(ViewMarker, ANewMarkerTakesTheDefaultsAndIsWrittenWithItsBoundary)
{
    TypeParam marker;
    // The twins differ in their default pen: 6 for element type 35, whose database kind is 12, and
    // 5 for the other.
    EXPECT_EQ(marker.get_record().pen, TypeParam::element_type == 35 ? 6 : 5);
    EXPECT_FALSE(marker.create(this->plan.get())) << "no boundary: no memo to be had";
    EXPECT_EQ(this->live_count(), 0u);
    marker.set_polygon(this->rectangle(4.0, 3.0));
    ASSERT_TRUE(marker.create(this->plan.get()));
    ASSERT_TRUE(marker.is_placed());
    EXPECT_TRUE(this->stored_with_memo(marker.get_guid()));
    // A rectangle has four corners, and the first is repeated to close the contour, hence five
    // points. The count must agree between the stored record and the marker's own record after
    // create.
    EXPECT_EQ(this->template get<std::int32_t>(this->stored(marker.get_guid()), 1216), 5);
    EXPECT_EQ(marker.get_record().counts.points, 5);
}

TYPED_TEST(ViewMarker, ABoundaryWithoutPointsIsWrittenWithoutAMemo)
{
    const api::Host_guid guid = this->place_without_boundary();
    std::unique_ptr<TypeParam> marker = this->template placed<TypeParam>(guid);
    ASSERT_NE(marker, nullptr);
    // Calling create on a marker that is already placed makes a second element under a new guid. A
    // marker read from a record without points may be written without a memo, whereas the new
    // marker in the test above fails for want of a boundary.
    ASSERT_TRUE(marker->create());
    EXPECT_NE(marker->get_guid(), guid);
    EXPECT_FALSE(this->stored_with_memo(marker->get_guid()));
    EXPECT_EQ(this->stored(marker->get_guid()).header.has_memo, 0);
}

TYPED_TEST(ViewMarker, ACopyReadsTheProjectsBoundaryAndReadKeepsTheLoadedOne)
{
    TypeParam marker;
    marker.set_polygon(this->rectangle(4.0, 3.0));
    ASSERT_TRUE(marker.create(this->plan.get()));
    std::unique_ptr<TypeParam> placed = this->template placed<TypeParam>(marker.get_guid());
    ASSERT_NE(placed, nullptr);
    // The 9 by 9 boundary is set on this object only and never stored, so the project still holds
    // the 4 by 3 one. That makes the two tellable apart by width.
    placed->set_polygon(this->rectangle(9.0, 9.0));
    TypeParam copy(*placed);
    EXPECT_FALSE(copy.is_loaded());
    // The copy did not take over the loaded boundary. Storing it must therefore leave the
    // project's boundary alone, and get_polygon then finds a width of 4, not 9.
    ASSERT_TRUE(copy.store());
    const Archi_polygon* boundary = copy.get_polygon();
    ASSERT_NE(boundary, nullptr);
    EXPECT_DOUBLE_EQ(boundary->get_bounds().get_size(0), 4.0);

    // Reading the marker again keeps a boundary that is already loaded, even one not stored.
    // Archi_text behaves the other way: its read drops unsaved content.
    ASSERT_TRUE(placed->read());
    EXPECT_TRUE(placed->is_loaded());
    EXPECT_DOUBLE_EQ(placed->get_polygon()->get_bounds().get_size(0), 9.0);
}

TYPED_TEST(ViewMarker, TheMarkerObjectIsPlacedWithIt)
{
    TypeParam marker;
    marker.set_polygon(this->rectangle(2.0, 2.0));
    el::Element_record object_record;
    object_record.header.type = 6;
    Archi_object object(object_record, this->plan.get(), nullptr);
    ASSERT_TRUE(marker.create_with_marker(this->plan.get(), object));
    EXPECT_TRUE(marker.is_placed());
    EXPECT_TRUE(this->stored_with_memo(marker.get_guid()));
    EXPECT_EQ(this->store().guids_of_type(TypeParam::element_type).size(), 1u);
    EXPECT_EQ(this->store().guids_of_type(6).size(), 1u);

    TypeParam empty;
    // The boundary is missing, so the call fails and the project keeps the single marker placed
    // above. The same `object` can be passed again after a successful placement.
    EXPECT_FALSE(empty.create_with_marker(this->plan.get(), object));
    EXPECT_EQ(this->store().guids_of_type(TypeParam::element_type).size(), 1u);
}

TYPED_TEST(ViewMarker, ItsOwnDatabaseIsKnownByBytesTenToFifteen)
{
    el::Element_record record;
    record.header.type = TypeParam::element_type;
    // The identifier fills eight bytes of the record from 1176: two for id_8, two for id_10 and
    // four for index. Three different values show that none of them lands in another's field.
    this->template put<std::int16_t>(record, 1176, 7);
    this->template put<std::int16_t>(record, 1178, 8);
    this->template put<std::int32_t>(record, 1180, 9);
    const TypeParam marker(record, this->plan.get(), nullptr);
    const Database_info info = marker.get_database_info();
    EXPECT_EQ(info.type, TypeParam::element_type == 35 ? 12u : 3u);
    EXPECT_EQ(info.id_8, 7);
    EXPECT_EQ(info.id_10, 8);
    EXPECT_EQ(info.index, 9);
    EXPECT_TRUE(marker.is_own_database(info));

    // Each variant starts again from `info`, so a result depends on the changed fields alone. Type
    // and id_8 may differ without harm, while a change in id_10 or index makes it another
    // database.
    Database_info other = info;
    other.type = 1;
    other.id_8 = 99;
    EXPECT_TRUE(marker.is_own_database(other));
    other = info;
    other.id_10 = 99;
    EXPECT_FALSE(marker.is_own_database(other));
    other = info;
    other.index = 99;
    EXPECT_FALSE(marker.is_own_database(other));
}

TYPED_TEST(ViewMarker, ThePenAndLineTypeFieldsTakeTheirAttributes)
{
    el::Element_record record;
    record.header.type = TypeParam::element_type;
    TypeParam marker(record, this->plan.get(), nullptr);
    Archi_pen pen;
    // The two indices differ, so a setter that wrote into the other attribute's field would show
    // in the record.
    pen.set_index(3);
    Archi_line_type line_type;
    line_type.set_index(4);
    marker.set_pen(pen);
    marker.set_line_type(line_type);
    EXPECT_TRUE(marker.is_modified());
    EXPECT_EQ(marker.get_record().pen, 3);
    EXPECT_EQ(marker.get_record().line_type, 4);
    EXPECT_TRUE(marker.uses_pen(pen));
    EXPECT_TRUE(marker.uses_line_type(line_type));
    EXPECT_FALSE(marker.uses_pen(line_type));
}

TYPED_TEST(ViewMarker, EachPlacedWithItsObjectOwnsADatabaseTheHostMakesCurrent)
{
    el::Element_record object_record;
    object_record.header.type = 6;
    Archi_object object(object_record, this->plan.get(), nullptr);
    TypeParam first;
    first.set_polygon(this->rectangle(2.0, 2.0));
    // The copy is made before either marker is placed and then gets a boundary of its own, so the
    // two creates below make two separate elements with two databases.
    TypeParam second(first);
    second.set_polygon(this->rectangle(3.0, 3.0));
    ASSERT_TRUE(first.create_with_marker(this->plan.get(), object));
    ASSERT_TRUE(second.create_with_marker(this->plan.get(), object));

    const Database_info own = first.get_database_info();
    EXPECT_EQ(own.type, TypeParam::database_kind);
    EXPECT_NE(own.index, 0) << "the host named the database in the record";
    EXPECT_FALSE(first.is_own_database(second.get_database_info()));
    // The host keeps the identifier: the marker read back from it knows its database.
    std::unique_ptr<TypeParam> placed = this->template placed<TypeParam>(first.get_guid());
    ASSERT_NE(placed, nullptr);
    EXPECT_TRUE(placed->is_own_database(own));

    // Made current, the host answers it; only the identifier's bytes 10 to 15 count.
    struct Case
    {
        std::uint32_t kind;
        std::int16_t id_8;
    };
    host::Environment_store& environment = host::environment_store(this->host());
    // The cases keep id_10 and index and vary the rest: unchanged, the other twin's kind, and id_8
    // moved by 7. All three must still be recognised as the first marker's database and never as
    // the second's.
    for (const Case c : {Case{own.type, own.id_8}, Case{own.type == 12 ? 3u : 12u, own.id_8},
                         Case{own.type, std::int16_t(own.id_8 + 7)}})
    {
        // Kind and id_8 are folded into one number for the failure message: kind 12 with id_8 7
        // shows as 12007.
        SCOPED_TRACE(c.kind * 1000 + c.id_8);
        Database_info made = own;
        made.type = c.kind;
        made.id_8 = c.id_8;
        ASSERT_TRUE(this->plan->set_database(made));
        Database_info current;
        ASSERT_TRUE(this->plan->get_database_info(current));
        EXPECT_EQ(current.type, c.kind);
        EXPECT_TRUE(first.is_own_database(current));
        EXPECT_TRUE(placed->is_own_database(current));
        EXPECT_FALSE(second.is_own_database(current));
    }
    ASSERT_TRUE(this->plan->set_database(second.get_database_info()));
    // Checked in the host's own state, so that the switch is known to have reached the host and
    // not just the plan object.
    EXPECT_EQ(environment.database.index, second.get_database_info().index);

    // The host lists them among the databases of their kind, and none among the other kind's.
    std::vector<std::uint64_t> own_kind, other_kind;
    const bool worksheet = TypeParam::database_kind == 12;
    ASSERT_TRUE(worksheet ? this->plan->get_worksheet_databases(own_kind)
                          : this->plan->get_detail_databases(own_kind));
    // The query for the other kind must succeed with an empty list; finding no database is not a
    // failure.
    ASSERT_TRUE(worksheet ? this->plan->get_detail_databases(other_kind)
                          : this->plan->get_worksheet_databases(other_kind));
    const auto id_of = [](const Database_info& info)
    {
        std::uint64_t id = 0;
        // Takes bytes 8 to 15 of the info, that is id_8, id_10 and index together, as the single
        // number the lists hold. memcpy avoids reading a 64-bit value through a pointer of another
        // type.
        std::memcpy(&id, reinterpret_cast<const std::uint8_t*>(&info) + 8, sizeof id);
        return id;
    };
    // The comparison is exact, so the lists must name the databases in the order in which the
    // markers were placed.
    EXPECT_EQ(own_kind,
              (std::vector<std::uint64_t>{id_of(own), id_of(second.get_database_info())}));
    EXPECT_TRUE(other_kind.empty());
}

} // namespace

// Columns and beams: their fields, attributes and own setters, the gables kept through read,
// and the factories.

#include "elements_fixture.h"

#include "framework/database/attribute_classes.h"
#include "framework/database/attribute_material.h"
#include "framework/elements/beam.h"
#include "framework/elements/column.h"

namespace
{

using namespace Archi_frame;
namespace el = platform::api::element;

// Gables travel as raw 88-byte blocks in one memo handle, so these helpers build such a handle
// with a recognisable byte per gable and read the marks back from what the host stored. The tests
// compare marks rather than whole blocks. The record tests instead lay a column or beam struct
// over an Element_record and check values or byte offsets.
class Column_beam : public Elements_fixture
{
  protected:
    // A memo record whose gable handle holds `count` gables, gable i filled with `mark + i`.
    static el::Memo_record gables(std::size_t count, std::uint8_t mark, std::size_t extra = 0)
    {
        // The extra bytes stay zero behind the last whole gable: count 2 with extra 40 gives 216
        // bytes, which is two gables and a 40-byte tail.
        std::string bytes(count * 88 + extra, '\0');
        for (std::size_t i = 0; i < count; ++i)
            std::fill(bytes.begin() + i * 88, bytes.begin() + (i + 1) * 88, char(mark + i));
        el::Memo_record memo;
        // The record owns the new handle, so a test that builds one passes it to
        // dispose_memo_record once the element has read it.
        memo.gables = handle_of(bytes);
        return memo;
    }
    // The gables the host keeps for the element, each by its first byte.
    std::vector<int> stored_gables(const platform::api::Host_guid& guid)
    {
        std::vector<int> marks;
        const std::optional<std::string> bytes = stored_field(guid, 40);
        // A missing field and a 0-byte handle both give an empty list here, and a tail shorter
        // than 88 bytes adds no mark. A test that must tell missing from empty asks stored_field
        // directly.
        if (bytes)
            for (std::size_t i = 0; i + 88 <= bytes->size(); i += 88)
                marks.push_back(static_cast<unsigned char>((*bytes)[i]));
        return marks;
    }
    template <class T> static std::vector<int> marks_of(const T& element)
    {
        std::vector<int> marks;
        for (const auto& gable : element.get_gables())
            marks.push_back(gable[0]);
        return marks;
    }
};

TEST_F(Column_beam, ANewColumnIsCreatedWithTheDefaultsAndAZeroByteGableHandle)
{
    Archi_column column;
    ASSERT_TRUE(column.create(plan()));
    double width = 0.0;
    ASSERT_TRUE(column.get_width(width));
    EXPECT_DOUBLE_EQ(width, 0.3);
    // The raw field is read because stored_gables would return the same empty list whether or not
    // a handle had been sent.
    const std::optional<std::string> held = stored_field(column.get_guid(), 40);
    ASSERT_TRUE(held.has_value()) << "a gable handle goes along";
    EXPECT_TRUE(held->empty()) << "a 0-byte handle when there are none";
}

TEST_F(Column_beam, ReadKeepsGablesChangedInMemoryAndTheNextStoreWritesThem)
{
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<Archi_element>()> make;
    };
    // Both classes run through the same steps, held as Archi_element and reached as
    // Archi_gable_memo by a cross cast, since the gable calls are made through that second base.
    for (const Case& c : {Case{"column", [] { return std::make_unique<Archi_column>(); }},
                          Case{"beam", [] { return std::make_unique<Archi_beam>(); }}})
    {
        std::unique_ptr<Archi_element> made = c.make();
        auto* gable_memo = dynamic_cast<Archi_gable_memo*>(made.get());
        el::Memo_record two = gables(2, 10, 40);
        gable_memo->read_memo(two);
        // The record is released before the element is created, so the element must hold its own
        // copy of the gables by now.
        host::dispose_memo_record(two);
        // The failed store must leave the gables in memory, because the create that follows has to
        // send them.
        ASSERT_TRUE(made->store() == false) << "no drawing yet";
        // Type 2 is the column and the other case here is the beam. The cast is needed to call
        // create on the concrete class.
        ASSERT_TRUE(made->get_type() == 2 ? static_cast<Archi_column&>(*made).create(plan())
                                          : static_cast<Archi_beam&>(*made).create(plan()));
        EXPECT_EQ(stored_gables(made->get_guid()), (std::vector<int>{10, 11}))
            << c.name << ": whole gables only, the partial one dropped";

        // This is a second object for the same element, fetched from the drawing, so its gables
        // come from the host and not from the object that was created.
        std::unique_ptr<Archi_element> placed =
            plan()->element_by_guid(made->get_guid(), made->get_type());
        auto* memo = dynamic_cast<Archi_gable_memo*>(placed.get());
        ASSERT_NE(memo, nullptr) << c.name;
        // Loading first matters: the two stored gables are in memory before three others replace
        // them, so a later count of 3 can't come from the host.
        ASSERT_TRUE(memo->ensure_loaded());
        EXPECT_EQ(memo->get_gables().size(), 2u);
        el::Memo_record three = gables(3, 50);
        memo->read_memo(three);
        host::dispose_memo_record(three);
        // The host still holds two gables at this point. If read fetched the memo again, the count
        // would fall from 3 to 2 and the new gables would be lost before the store.
        ASSERT_TRUE(placed->read());
        EXPECT_TRUE(memo->is_loaded()) << c.name;
        EXPECT_EQ(memo->get_gables().size(), 3u) << c.name << ": kept through read";
        ASSERT_TRUE(placed->store());
        EXPECT_EQ(stored_gables(made->get_guid()), (std::vector<int>{50, 51, 52})) << c.name;

        // A copy reads the stored gables again, not the copied object's.
        el::Memo_record one = gables(1, 90);
        // Memory now holds one gable marked 90 while the host holds 50, 51 and 52, so the stored
        // marks show which set the copy used.
        memo->read_memo(one);
        host::dispose_memo_record(one);
        // The first branch is wrapped explicitly because unique_ptrs to a column and to a beam
        // have no common type for the conditional. The second then converts to the base pointer.
        std::unique_ptr<Archi_element> copy =
            placed->get_type() == 2
                ? std::unique_ptr<Archi_element>(
                      std::make_unique<Archi_column>(static_cast<Archi_column&>(*placed)))
                : std::make_unique<Archi_beam>(static_cast<Archi_beam&>(*placed));
        ASSERT_TRUE(copy->store());
        EXPECT_EQ(stored_gables(made->get_guid()), (std::vector<int>{50, 51, 52})) << c.name;
    }
}

TEST_F(Column_beam, ColumnFieldsAndItsAttributeBySelector)
{
    el::Element_record record;
    auto& fields = reinterpret_cast<el::Column_record&>(record);
    fields.header.type = 2;
    fields.fill1 = 1;
    fields.fill2 = 2;
    fields.x = 2.5;
    fields.y = -1.0;
    fields.width = 0.4;
    fields.depth = 0.6;
    fields.height = 2.8;
    Archi_column column(record, plan(), nullptr);
    // The 9s make an untouched coordinate visible. A column sets z to 0, unlike the beam further
    // down, which leaves z alone.
    Archi_point centre(9.0, 9.0, 9.0);
    ASSERT_TRUE(column.get_centre(centre));
    EXPECT_EQ(centre, Archi_point(2.5, -1.0, 0.0));
    double value = 0.0;
    column.get_depth(value);
    EXPECT_DOUBLE_EQ(value, 0.6);
    column.get_height(value);
    EXPECT_DOUBLE_EQ(value, 2.8);
    // Selector 0 reads fill1 and selector 1 reads fill2. get_attribute uses the same selectors and
    // returns the fill with that index, so 1 gives "Solid" and 2 gives "Hatch".
    EXPECT_EQ(column.get_attribute_index(0), 1);
    EXPECT_EQ(column.get_attribute_index(1), 2);
    Archi_attribute* fill = column.get_attribute(1);
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->get_type(), 4u);
    EXPECT_EQ(fill->get_name(), "Hatch");
    ASSERT_NE(column.get_attribute(0), nullptr);
    EXPECT_EQ(column.get_attribute(0)->get_name(), "Solid");
}

TEST_F(Column_beam, OwnSettersWriteTheirOneField)
{
    // One pen serves for fill, line type and material setters too: they accept the base class and
    // store its index, whatever kind of attribute it is.
    Archi_pen pen;
    pen.set_index(6);
    using Column_setter = void (Archi_column::*)(const Archi_attribute&);
    struct Column_case
    {
        Column_setter setter;
        std::size_t offset;
    };
    // The plain and the structure setter of a fill share one field, 106 for the first fill and 114
    // for the second. The other setters have a field each.
    for (const Column_case& c : {Column_case{&Archi_column::set_fill_1_attribute, 106},
                                 Column_case{&Archi_column::set_fill_1_structure_attribute, 106},
                                 Column_case{&Archi_column::set_fill_2_attribute, 114},
                                 Column_case{&Archi_column::set_fill_2_structure_attribute, 114},
                                 Column_case{&Archi_column::set_column_line_type_attribute, 122},
                                 Column_case{&Archi_column::set_column_material_attribute, 124},
                                 Column_case{&Archi_column::set_column_pen_attribute_1, 104},
                                 Column_case{&Archi_column::set_column_pen_attribute_2, 108},
                                 Column_case{&Archi_column::set_column_pen_attribute_3, 110},
                                 Column_case{&Archi_column::set_column_pen_attribute_4, 112},
                                 Column_case{&Archi_column::set_column_pen_attribute_5, 116},
                                 Column_case{&Archi_column::set_column_pen_attribute_6, 118}})
    {
        Archi_column column(false);
        (column.*c.setter)(pen);
        EXPECT_TRUE(column.is_modified());
        // Walking the record in two-byte steps catches a write to a neighbouring field as well as
        // a missing one. For offset 106, the value there must be 6 while 104, 108 and the rest
        // stay 0. Bytes below 104 are not checked.
        for (std::size_t offset = 104; offset < 328; offset += 2)
            EXPECT_EQ(column.field<std::int16_t>(offset), offset == c.offset ? 6 : 0) << offset;
    }
    using Beam_setter = void (Archi_beam::*)(const Archi_attribute&);
    struct Beam_case
    {
        Beam_setter setter;
        std::size_t offset;
    };
    // The fourteen offsets are all different and fill the even positions from 104 to 130, so no
    // two beam setters share a field.
    for (const Beam_case& c :
         {Beam_case{&Archi_beam::set_fill_field, 118}, Beam_case{&Archi_beam::set_line_type_1, 106},
          Beam_case{&Archi_beam::set_line_type_2, 110},
          Beam_case{&Archi_beam::set_line_type_3, 130}, Beam_case{&Archi_beam::set_material_1, 126},
          Beam_case{&Archi_beam::set_material_2, 122}, Beam_case{&Archi_beam::set_material_3, 128},
          Beam_case{&Archi_beam::set_material_4, 120}, Beam_case{&Archi_beam::set_material_5, 124},
          Beam_case{&Archi_beam::set_pen_1, 104}, Beam_case{&Archi_beam::set_other_attribute, 108},
          Beam_case{&Archi_beam::set_pen_2, 112}, Beam_case{&Archi_beam::set_pen_3, 114},
          Beam_case{&Archi_beam::set_pen_4, 116}})
    {
        Archi_beam beam(false);
        (beam.*c.setter)(pen);
        EXPECT_TRUE(beam.is_modified());
        for (std::size_t offset = 104; offset < 336; offset += 2)
            EXPECT_EQ(beam.field<std::int16_t>(offset), offset == c.offset ? 6 : 0) << offset;
    }
}

TEST_F(Column_beam, BeamLengthMidpointAndTheFieldNoKindTouches)
{
    el::Element_record record;
    auto& fields = reinterpret_cast<el::Beam_record&>(record);
    fields.header.type = 3;
    // The start point is left at zero, so the beam runs from (0, 0) to (3, 4): its length is the
    // root of 9 + 16, which is 5, and its midpoint is (1.5, 2).
    fields.end_x = 3.0;
    fields.end_y = 4.0;
    fields.other = 7;
    Archi_beam beam(record, plan(), nullptr);
    double length = 0.0;
    // For a beam, get_width gives the length between its end points.
    ASSERT_TRUE(beam.get_width(length));
    EXPECT_DOUBLE_EQ(length, 5.0);
    Archi_point centre(0.0, 0.0, 8.0);
    ASSERT_TRUE(beam.get_centre(centre));
    EXPECT_EQ(centre, Archi_point(1.5, 2.0, 8.0)) << "z left as it was";
    EXPECT_EQ(beam.get_attribute(0), nullptr);
    EXPECT_EQ(beam.get_attribute_index(0), 0);

    Archi_pen pen;
    // The index equals the value placed in `other`, so a uses_ method that looked at that field
    // would answer true.
    pen.set_index(7);
    EXPECT_FALSE(beam.uses_pen(pen)) << "the field at 108 is no pen";
    Archi_line_type line_type;
    line_type.set_index(7);
    EXPECT_FALSE(beam.uses_line_type(line_type));
    Archi_material material;
    material.set_index(7);
    EXPECT_FALSE(beam.uses_material(material));
    beam.set_material(material);
    EXPECT_EQ(beam.field<std::int16_t>(108), 7) << "the setters by kind leave it";
    beam.set_pen(pen);
    beam.set_line_type(line_type);
    EXPECT_EQ(beam.get_record().other, 7);
}

TEST_F(Column_beam, TheFactoriesMakeTheirClassForAnyRecord)
{
    el::Element_record record;
    // Type 19 is neither the column's 2 nor the beam's 3, which shows that make does not look at
    // the type. Choosing the class by type is left to factory_of.
    record.header.type = 19;
    EXPECT_NE(dynamic_cast<Archi_beam*>(Archi_beam::make(record, plan(), nullptr).get()), nullptr);
    EXPECT_NE(dynamic_cast<Archi_column*>(Archi_column::make(record, plan(), nullptr).get()),
              nullptr);
    EXPECT_EQ(Archi_drawing::factory_of(3), &Archi_beam::make);
    EXPECT_EQ(Archi_drawing::factory_of(2), &Archi_column::make);
}

} // namespace

// What columns, beams, lamps, hotspots, texts and labels share, one row per class: new from
// the host's defaults, create / read / store / remove through the host, the record size kept,
// the identifier text, the attribute tests and setters over each class's fields, and the memo
// state after a copy and a read.

#include "element_attributes.h"
#include "elements_fixture.h"

#include "framework/database/attribute_classes.h"
#include "framework/database/attribute_comp_wall.h"
#include "framework/database/attribute_material.h"
#include "framework/elements/beam.h"
#include "framework/elements/column.h"
#include "framework/elements/hotspot.h"
#include "framework/elements/label.h"
#include "framework/elements/lamp.h"
#include "framework/elements/text.h"
#include "framework/libpart/lib_part.h"

#include <functional>
#include <typeinfo>

namespace
{

using namespace Archi_frame;
namespace el = platform::api::element;

using Bytes = std::vector<std::uint8_t>;

// The cast to a reference throws std::bad_cast when the element is not a T, so a row set up with
// the wrong class fails instead of reading another object's bytes. sizeof uses the type that T's
// get_record() returns, which is why the length of the result can be checked against Row::size.
template <class T> Bytes bytes_of(const Archi_element& element)
{
    const auto& record = dynamic_cast<const T&>(element).get_record();
    const auto* begin = reinterpret_cast<const std::uint8_t*>(&record);
    return Bytes(begin, begin + sizeof record);
}

template <class T> bool create_in(Archi_element& element, Archi_drawing* drawing)
{
    return dynamic_cast<T&>(element).create(drawing);
}

// Copying through T's own copy constructor keeps the derived fields and the memo part; the tests
// hold base pointers, from which the class to copy is not known at compile time.
template <class T> std::unique_ptr<Archi_element> copy_of(const Archi_element& element)
{
    return std::make_unique<T>(dynamic_cast<const T&>(element));
}

// memcpy reads the field without alignment or aliasing trouble. The caller must keep offset + 2
// within the vector.
std::int16_t at16(const Bytes& bytes, std::size_t offset)
{
    std::int16_t value = 0;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// Offsets count in bytes from the start of the whole record, header included, so the first field
// of a class part is at 104. Each offset names a 16-bit field.
struct Kind
{
    std::uint32_t attribute_type;
    std::vector<std::size_t> offsets;
};

// The tests compare this with `none` alone; the other values tell a reader of the table which kind
// of memo a class has.
enum class Memo_kind
{
    none,
    gables,
    parameters,
    text
};

// The functions hide the concrete class, so one test body serves the whole table. The rows are
// filled by position: a member added or moved here must be added or moved in each row below too.
struct Row
{
    const char* name;
    std::uint32_t type;
    std::size_t size;
    std::function<std::unique_ptr<Archi_element>(Elements_fixture&)> make_new;
    std::function<bool(Archi_element&, Archi_drawing*)> create;
    std::function<Bytes(const Archi_element&)> bytes;
    std::function<std::unique_ptr<Archi_element>(const Archi_element&)> copy;
    bool has_identifier;
    std::vector<Kind> kinds;
    Memo_kind memo;
    // Expected is_loaded() of a copy taken from an element whose memo was loaded.
    bool copy_keeps_loaded;
    // Expected is_loaded() after read() on an element whose memo was loaded before.
    bool read_keeps_loaded;
};

// GoogleTest finds this overload by its name and argument type and prints the row's name in
// messages, in place of a dump of the struct's bytes.
void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.name;
}

class Elements_family : public Elements_fixture, public ::testing::WithParamInterface<Row>
{
};

TEST_P(Elements_family, RoundTripsThroughTheHostKeepingItsRecordPart)
{
    const Row& row = GetParam();
    std::unique_ptr<Archi_element> element = row.make_new(*this);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->get_type(), row.type);
    EXPECT_FALSE(element->is_placed());
    EXPECT_EQ(row.bytes(*element).size(), row.size);
    EXPECT_EQ(element->get_layer(), store().default_layer) << "the host's default header";

    ASSERT_TRUE(row.create(*element, plan()));
    ASSERT_TRUE(element->is_placed());
    EXPECT_FALSE(element->is_modified());
    const el::Element_record& held = stored(element->get_guid());
    const auto* held_bytes = reinterpret_cast<const std::uint8_t*>(&held);
    const Bytes mine = row.bytes(*element);
    // The comparison starts at 104, so differences in the header do not count here. For a hotspot
    // it covers bytes 104 to 143.
    EXPECT_TRUE(std::equal(mine.begin() + 104, mine.end(), held_bytes + 104))
        << "the host holds the record part";
    EXPECT_TRUE(std::all_of(held_bytes + row.size, held_bytes + el::element_record_size,
                            [](std::uint8_t b) { return b == 0; }))
        << "nothing past the record part is sent";
    EXPECT_EQ(held.header.has_memo != 0, row.memo != Memo_kind::none);

    // Read back through the plan cursor: the same class.
    std::unique_ptr<Archi_element> read = plan()->element_by_guid(element->get_guid(), row.type);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(typeid(*read), typeid(*element));
    // Here the whole record is compared, header included, since both objects describe the same
    // placed element.
    EXPECT_EQ(row.bytes(*read), row.bytes(*element));

    if (row.has_identifier)
    {
        // Twenty letters go in and the first fifteen, A to O, come back: the identifier is cut,
        // not refused.
        read->set_id_string("ABCDEFGHIJKLMNOPQRST");
        EXPECT_EQ(read->get_id_string(), "ABCDEFGHIJKLMNO");
        EXPECT_TRUE(read->is_modified());
    }
    // Type 1 is the pen kind. Each row lists offset 104 among its pens, which is why the checks
    // below can look for 9 there whatever the class.
    auto pen = attribute_of(1, 9);
    read->set_attribute(pen.get());
    ASSERT_TRUE(read->store());
    EXPECT_FALSE(read->is_modified());
    EXPECT_EQ(stored(element->get_guid()).header.index, element->get_index()) << "in place";
    const Bytes after = row.bytes(*read);
    EXPECT_EQ(at16(after, 104), 9);
    // One byte is read from a 16-bit field, so this expects the low byte first, as on a
    // little-endian machine.
    EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(&stored(element->get_guid()))[104], 9);
    if (row.has_identifier)
    {
        // `element` is a second object for the same placed element and still holds the old
        // identifier. Reading it again shows that the text stored through `read` reached the host.
        ASSERT_TRUE(element->read());
        EXPECT_EQ(element->get_id_string(), "ABCDEFGHIJKLMNO");
    }

    ASSERT_TRUE(read->remove());
    EXPECT_FALSE(read->is_placed());
    EXPECT_EQ(store().find(element->get_guid()), nullptr);
    // `element` was not told of the removal made through `read`, so it still asks the host for its
    // GUID, and the read has to report the failure.
    EXPECT_FALSE(element->read()) << "gone from the project";
}

TEST_P(Elements_family, AttributeTestsAndSettersCoverExactlyTheClassFields)
{
    const Row& row = GetParam();
    // The factory builds an element straight from a record, with no drawing and no memo, so single
    // fields can be set by offset without placing anything in the host.
    const Element_factory factory = Archi_drawing::factory_of(row.type);
    ASSERT_NE(factory, nullptr);
    for (const Kind& kind : row.kinds)
    {
        const std::uint16_t index = 7;
        auto attribute = attribute_of(kind.attribute_type, index);
        // The expected field content comes from the attribute and not from `index`, so a kind that
        // is stored with another sign needs no case of its own. The column row lists kinds 4 and 5
        // at the same offsets, 106 and 114.
        const std::int16_t value = attribute->signed_index();
        // A record holding the value in no field, then in each field alone.
        el::Element_record record;
        record.header.type = row.type;
        std::unique_ptr<Archi_element> none = factory(record, nullptr, nullptr);
        EXPECT_FALSE(none->uses_attribute(attribute.get())) << row.name << kind.attribute_type;
        for (const std::size_t offset : kind.offsets)
        {
            // A fresh record for each offset leaves one field holding the value; reusing the
            // record would let an earlier field answer for a later one that the class forgets to
            // test.
            el::Element_record one;
            one.header.type = row.type;
            std::memcpy(reinterpret_cast<std::uint8_t*>(&one) + offset, &value, sizeof value);
            EXPECT_TRUE(factory(one, nullptr, nullptr)->uses_attribute(attribute.get()))
                << row.name << " kind " << kind.attribute_type << " @" << offset;
        }
        // The setter writes every field of the kind and nothing else.
        const Bytes before = row.bytes(*none);
        none->set_attribute(attribute.get());
        EXPECT_TRUE(none->is_modified());
        const Bytes after = row.bytes(*none);
        // The class part is walked in steps of one 16-bit field, and fields outside the list must
        // equal the snapshot taken before the setter. For a hotspot that is 20 fields, with 104
        // turning to 7 and the other 19 unchanged.
        for (std::size_t offset = 104; offset < row.size; offset += 2)
        {
            const bool listed =
                std::find(kind.offsets.begin(), kind.offsets.end(), offset) != kind.offsets.end();
            EXPECT_EQ(at16(after, offset), listed ? value : at16(before, offset))
                << row.name << " kind " << kind.attribute_type << " @" << offset;
        }
    }
}

TEST_P(Elements_family, MemoStateAfterCopyAndRead)
{
    const Row& row = GetParam();
    std::unique_ptr<Archi_element> element = row.make_new(*this);
    ASSERT_TRUE(row.create(*element, plan()));
    // The element is fetched anew because the one just created may already have its memo in
    // memory; the checks need one that has not loaded it yet.
    std::unique_ptr<Archi_element> placed = plan()->element_by_guid(element->get_guid(), row.type);
    ASSERT_NE(placed, nullptr);
    // The cast goes sideways from the element base to the memo base, and gives null for a class
    // that has no such base.
    auto* memo = dynamic_cast<Archi_memo*>(placed.get());
    if (row.memo == Memo_kind::none)
    {
        EXPECT_EQ(memo, nullptr) << "no memo part";
        return;
    }
    ASSERT_NE(memo, nullptr);
    EXPECT_FALSE(memo->is_loaded()) << "read from the project, loaded on first use";
    // The memo must be loaded before the copy and the read, or there would be no loaded state for
    // them to keep or drop.
    ASSERT_TRUE(memo->ensure_loaded());
    std::unique_ptr<Archi_element> copy = row.copy(*placed);
    EXPECT_EQ(dynamic_cast<Archi_memo*>(copy.get())->is_loaded(), row.copy_keeps_loaded);
    ASSERT_TRUE(placed->read());
    // `memo` points into `placed`, which read() refreshes in place, so the pointer is still good
    // here. Columns, beams and lamps keep the loaded memo; texts and labels drop it.
    EXPECT_EQ(memo->is_loaded(), row.read_keeps_loaded);
    EXPECT_FALSE(placed->is_modified());
}

// The text is set before the row's create call, so there is content for the memo that the round
// trip expects the host to hold.
std::unique_ptr<Archi_element> new_text(Elements_fixture&)
{
    auto text = std::make_unique<Archi_text>();
    text->set_text("Note");
    return text;
}

std::unique_ptr<Archi_element> new_label(Elements_fixture&)
{
    auto label = std::make_unique<Archi_label>();
    label->set_text("Tag");
    return label;
}

class Lamp_maker : public Elements_fixture
{
  public:
    using Elements_fixture::part;
};

// The lamp comes from a library part, looked up by name and passed on as an index, and is handed
// back as a base pointer. The row's create and copy functions cast it to Archi_lamp, so a part
// that gave another class would fail there.
std::unique_ptr<Archi_element> new_lamp(Elements_fixture& fixture)
{
    return Archi_lib_part::create_from_index(
        std::uint32_t(static_cast<Lamp_maker&>(fixture).part("Wall Lamp")), 0);
}

bool create_lamp(Archi_element& element, Archi_drawing* drawing)
{
    return dynamic_cast<Archi_lamp&>(element).create(drawing);
}

// The record is read through Archi_object, so the 328 in the lamp's row is the size of the record
// that class returns.
Bytes lamp_bytes(const Archi_element& element)
{
    return bytes_of<Archi_object>(element);
}

const Kind pens(std::vector<std::size_t> offsets)
{
    return Kind{1, std::move(offsets)};
}

// The last two flags of a row are the expected memo states after a copy and after a read, in that
// order. The hotspot has no memo, so its test returns before they are looked at. A new class needs
// one more row and no new test code.
INSTANTIATE_TEST_SUITE_P(
    Classes, Elements_family,
    ::testing::Values(Row{"column",
                          2,
                          328,
                          [](Elements_fixture&) -> std::unique_ptr<Archi_element>
                          { return std::make_unique<Archi_column>(); },
                          &create_in<Archi_column>,
                          &bytes_of<Archi_column>,
                          &copy_of<Archi_column>,
                          true,
                          {pens({104, 108, 110, 112, 116, 118}), Kind{4, {106, 114}},
                           Kind{5, {106, 114}}, Kind{3, {122}}, Kind{6, {124}}},
                          Memo_kind::gables,
                          false,
                          true},
                      Row{"beam",
                          3,
                          336,
                          [](Elements_fixture&) -> std::unique_ptr<Archi_element>
                          { return std::make_unique<Archi_beam>(); },
                          &create_in<Archi_beam>,
                          &bytes_of<Archi_beam>,
                          &copy_of<Archi_beam>,
                          true,
                          {pens({104, 112, 114, 116}), Kind{3, {106, 110, 130}},
                           Kind{6, {120, 122, 124, 126, 128}}, Kind{4, {118}}},
                          Memo_kind::gables,
                          false,
                          true},
                      Row{"lamp",
                          7,
                          328,
                          &new_lamp,
                          &create_lamp,
                          &lamp_bytes,
                          &copy_of<Archi_lamp>,
                          true,
                          {pens({104, 112, 114, 116}), Kind{3, {106}}, Kind{6, {108}},
                           Kind{4, {110}}},
                          Memo_kind::parameters,
                          false,
                          true},
                      Row{"hotspot",
                          24,
                          144,
                          [](Elements_fixture&) -> std::unique_ptr<Archi_element>
                          { return std::make_unique<Archi_hotspot>(); },
                          &create_in<Archi_hotspot>,
                          &bytes_of<Archi_hotspot>,
                          &copy_of<Archi_hotspot>,
                          false,
                          {pens({104})},
                          Memo_kind::none,
                          false,
                          false},
                      Row{"text",
                          15,
                          272,
                          &new_text,
                          &create_in<Archi_text>,
                          &bytes_of<Archi_text>,
                          &copy_of<Archi_text>,
                          false,
                          {pens({104}), Kind{10, {108}}},
                          Memo_kind::text,
                          false,
                          false},
                      Row{"label",
                          16,
                          544,
                          &new_label,
                          &create_in<Archi_label>,
                          &bytes_of<Archi_label>,
                          &copy_of<Archi_label>,
                          false,
                          {pens({104, 384, 398}), Kind{10, {108}}},
                          Memo_kind::text,
                          true,
                          false}),
    [](const ::testing::TestParamInfo<Row>& info)
    {
        // The row's name becomes part of the test's name, so it has to be unique and made of
        // letters and digits: "column" gives "Column". The cast to unsigned char is needed because
        // toupper is undefined for negative values.
        std::string name = info.param.name;
        name[0] = char(std::toupper(static_cast<unsigned char>(name[0])));
        return name;
    });

} // namespace

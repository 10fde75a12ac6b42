// The host's attribute pickers: user items set up through 'SUCC', and a material picker's own
// list filled through the user-control library's callback.

#include "lists_fixture.h"

#include "framework/ui/pickers.h"
#include "host/project_store.h"
#include "host/slots_pickers.h"
#include "platform/api/fourcc.h"
#include "platform/api/slots.h"
#include "platform/uc/uc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace
{

using lists_test::Lists_fixture;
using lists_test::second_user_item;
using lists_test::user_item;
namespace picker = Archi_frame::picker;

class PickersTest : public Lists_fixture
{
  protected:
    void TearDown() override
    {
        // Resets the user-control library before the base class closes the dialog and removes its
        // resource module.
        UC_reset();
        Lists_fixture::TearDown();
    }

    host::Project_store& project() { return host::project_store(host()); }
    host::Picker_store& pickers() { return host::picker_store(host()); }

    // Five materials, the fifth with a colour, a fill and a texture; two fills.
    void add_materials()
    {
        // Indices are given from 1 in order of adding, so Glass is 1 and Copper 5, and "Brick
        // Fill" is fill 2. The tests name materials by these numbers.
        for (const char* name : {"Glass", "Brick", "Wood", "Stone", "Copper"})
            project().add_attribute(picker::attribute_material, name);
        project().add_attribute(picker::attribute_fill, "Empty Fill");
        project().add_attribute(picker::attribute_fill, "Brick Fill");
        host::Fill_details fill;
        fill.kind = 1;
        // Eight different bytes, 1 to 8, so that a pattern copied in the wrong order or cut short
        // would show.
        for (std::uint8_t i = 0; i < 8; ++i)
            fill.pattern[i] = static_cast<std::uint8_t>(i + 1);
        pickers().set_fill(2, fill);
        host::Material_details copper;
        copper.colour[0] = 1.0;
        copper.colour[1] = 0.5;
        copper.colour[2] = 0.0;
        copper.flags = picker::material_has_texture;
        copper.fill = 2;
        copper.texture = "C:\\Textures\\copper.jpg";
        pickers().set_material(5, copper);
    }
};

TEST_F(PickersTest, EachOperationSetsItsControlType)
{
    using Dialog = lists_test::Lists_dialog;
    // For the calls taking a flag, setting it gives the odd one of a pair of types, such as 11
    // against 10. Kinds and indices follow no formula, for example kind 0 gives 5 and kind 1 gives
    // 2, so the table spells them out. Kinds 9 and -1 and index 4 have no type of their own and
    // give 0.
    struct Case
    {
        const char* what;
        std::function<void(Dialog&)> call;
        std::uint32_t type;
    } cases[] = {
        {"0_1 set", [](Dialog& d) { d.set_user_control_0_1(user_item, true); }, 1},
        {"0_1 clear", [](Dialog& d) { d.set_user_control_0_1(user_item, false); }, 0},
        {"material set", [](Dialog& d) { d.set_material_control(user_item, true); }, 11},
        {"material clear", [](Dialog& d) { d.set_material_control(user_item, false); }, 10},
        {"layer", [](Dialog& d) { d.set_layer_control(user_item); }, 12},
        {"zone category", [](Dialog& d) { d.set_zone_category_control(user_item); }, 13},
        {"14_15 set", [](Dialog& d) { d.set_user_control_14_15(user_item, true); }, 15},
        {"14_15 clear", [](Dialog& d) { d.set_user_control_14_15(user_item, false); }, 14},
        {"kind 0", [](Dialog& d) { d.set_user_control_by_kind(user_item, 0); }, 5},
        {"kind 1", [](Dialog& d) { d.set_user_control_by_kind(user_item, 1); }, 2},
        {"kind 2", [](Dialog& d) { d.set_user_control_by_kind(user_item, 2); }, 6},
        {"kind 3", [](Dialog& d) { d.set_user_control_by_kind(user_item, 3); }, 8},
        {"kind 4", [](Dialog& d) { d.set_user_control_by_kind(user_item, 4); }, 7},
        {"kind 5", [](Dialog& d) { d.set_user_control_by_kind(user_item, 5); }, 3},
        {"kind 6", [](Dialog& d) { d.set_user_control_by_kind(user_item, 6); }, 4},
        {"kind 7", [](Dialog& d) { d.set_user_control_by_kind(user_item, 7); }, 9},
        {"kind 9", [](Dialog& d) { d.set_user_control_by_kind(user_item, 9); }, 0},
        {"kind -1", [](Dialog& d) { d.set_user_control_by_kind(user_item, -1); }, 0},
        {"index 0", [](Dialog& d) { d.set_user_control_by_index(user_item, 0); }, 20},
        {"index 1", [](Dialog& d) { d.set_user_control_by_index(user_item, 1); }, 17},
        {"index 2", [](Dialog& d) { d.set_user_control_by_index(user_item, 2); }, 19},
        {"index 3", [](Dialog& d) { d.set_user_control_by_index(user_item, 3); }, 18},
        {"index 4", [](Dialog& d) { d.set_user_control_by_index(user_item, 4); }, 0},
    };
    for (const Case& c : cases)
    {
        // Empties the record of setups, so that exactly one entry per case can be required and
        // setups[0] is the current one.
        pickers().setups.clear();
        c.call(dialog);
        ASSERT_EQ(pickers().setups.size(), 1u) << c.what;
        const host::User_control_setup_seen& seen = pickers().setups[0];
        EXPECT_EQ(seen.control_type, c.type) << c.what;
        EXPECT_EQ(seen.dialog_id, id) << c.what;
        EXPECT_EQ(seen.item, user_item) << c.what;
        EXPECT_TRUE(seen.accepted) << c.what;
        EXPECT_EQ(DG_user_control_type(id, user_item), c.type) << c.what;
    }
    // The host's own call count is not reset between cases, so it must equal the size of the
    // table: one call for each operation, with none repeated or skipped.
    EXPECT_EQ(
        host().count_calls(platform::api::slot_host_interface_call, platform::api::fourcc("SUCC")),
        std::size(cases));
}

TEST_F(PickersTest, APickerShowsAnAttributeThatExists)
{
    project().add_attribute(2, "Deleted layer");
    project().add_attribute(2, "Walls");
    project().add_attribute(2, "Slabs");
    // Deleting an attribute does not renumber the others. Walls and Slabs stay 2 and 3, and the
    // picker starts on 2, the first that still exists, rather than on 1.
    project().delete_attribute(2, 1);
    dialog.set_layer_control(user_item);
    EXPECT_EQ(DG_user_control_choices(id, user_item), (std::vector<std::int32_t>{2, 3}));
    EXPECT_EQ(dialog.get_item_long(user_item), 2);
    user.act(id, DG_user_action::set_value_of(user_item, 3));
    EXPECT_EQ(dialog.get_item_long(user_item), 3);
    // An item that is no user item stays what it is; the call is not checked.
    dialog.set_layer_control(lists_test::static_text);
    // The host refuses the setup for a static text, but the dialog does not pass this on. A caller
    // who needs to know must check the item's kind beforehand.
    EXPECT_FALSE(pickers().setups.back().accepted);
    EXPECT_EQ(DG_user_control_type(id, lists_test::static_text), -1);
}

TEST_F(PickersTest, TheMaterialListHoldsTheGivenMaterials)
{
    add_materials();
    dialog.set_material_control(user_item, false);
    // Index 0 is no material of the project. It yields an entry of its own named "GENERAL", ahead
    // of the real material 5.
    dialog.set_material_list(user_item, {0, 5});
    UC_material_list list;
    ASSERT_TRUE(UC_read_material_list(id, user_item, list));
    // The first entry's size includes the 176 bytes before the entries; a further entry adds 3336,
    // giving 6848 for two.
    EXPECT_EQ(list.size_asked, 3512u + 3336u);
    EXPECT_EQ(list.magic, 128u);
    EXPECT_EQ(list.word_4, 0u);
    EXPECT_EQ(list.header_text, "MISSING");
    ASSERT_EQ(list.entries.size(), 2u);

    const UC_material_entry& general = list.entries[0];
    EXPECT_EQ(general.name, "GENERAL");
    EXPECT_EQ(general.flags, 0x80010000u);
    EXPECT_EQ(general.index, 0);

    const UC_material_entry& copper = list.entries[1];
    EXPECT_EQ(copper.name, "Copper");
    EXPECT_EQ(copper.fill_name, "Brick Fill");
    // Just the file name of the texture's path is kept, the part after the last backslash.
    EXPECT_EQ(copper.texture_name, "copper.jpg");
    // Components are scaled by 255 and cut, not rounded: 0.5 gives 127.5 and so 127.
    EXPECT_EQ((std::vector<int>{copper.red, copper.green, copper.blue}),
              (std::vector<int>{255, 127, 0}));
    EXPECT_EQ(copper.pattern[0], 1);
    EXPECT_EQ(copper.pattern[7], 8);
    // The first term is what a material without fill or texture gets, as Brick does in the next
    // test. The other two terms share no bits with it or with each other, so adding them equals
    // combining them: 0x800F0000.
    EXPECT_EQ(copper.flags, 0x80050000u + 0x80000u + 0x20000u);
    EXPECT_EQ(copper.index, 5);
    EXPECT_EQ(copper.index_again, 5);
    dialog.release_material_list(user_item);
    EXPECT_EQ(UC_material_array(id, user_item), nullptr);
}

TEST_F(PickersTest, MaterialsThatCannotBeReadAreLeftOut)
{
    add_materials();
    project().delete_attribute(picker::attribute_material, 3);
    // Material 3 has been deleted and 99 was never added, so two of the four indices can be read.
    // The size is still asked for four, 176 + 4 * 3336 = 13520 bytes, and part of the buffer stays
    // unused.
    dialog.set_material_list(user_item, {3, 2, 99, 4});
    UC_material_list list;
    ASSERT_TRUE(UC_read_material_list(id, user_item, list));
    // The size is asked for every index given ...
    EXPECT_EQ(list.size_asked, picker::material_list_size(4));
    // ... and the entries that cannot be read give their space to the next.
    ASSERT_EQ(list.entries.size(), 2u);
    EXPECT_EQ(list.entries[0].name, "Brick");
    EXPECT_EQ(list.entries[0].flags, 0x80050000u);
    EXPECT_EQ(list.entries[0].fill_name, "");
    EXPECT_EQ(list.entries[0].texture_name, "");
    EXPECT_EQ(list.entries[1].name, "Stone");
    // The index is the material's number in the project, not its place in the list: Stone is the
    // second entry but keeps 4. The picker's value would otherwise name the wrong material.
    EXPECT_EQ(list.entries[1].index, 4);

    // No indices: every material the host can read.
    dialog.set_material_list(user_item, {});
    ASSERT_TRUE(UC_read_material_list(id, user_item, list));
    std::vector<std::string> names;
    for (const UC_material_entry& entry : list.entries)
        names.push_back(entry.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Glass", "Brick", "Stone", "Copper"}));
    dialog.release_material_list(user_item);
}

TEST_F(PickersTest, ABufferTooSmallIsLeftUntouched)
{
    add_materials();
    dialog.set_material_list(second_user_item, {1, 2});
    UC_material_list list;
    // The last argument changes the size of the buffer offered, here to one byte less than asked.
    // The read itself succeeds, but nothing is written: the magic stays 0 and there are no
    // entries.
    ASSERT_TRUE(UC_read_material_list(id, second_user_item, list, -1));
    EXPECT_EQ(list.size_asked, picker::material_list_size(2));
    EXPECT_EQ(list.magic, 0u);
    EXPECT_TRUE(list.entries.empty());
    // A larger one is filled as usual.
    ASSERT_TRUE(UC_read_material_list(id, second_user_item, list, 100));
    EXPECT_EQ(list.entries.size(), 2u);
    dialog.release_material_list(second_user_item);
}

TEST_F(PickersTest, AFillOfKindThreeGivesNoPattern)
{
    add_materials();
    host::Fill_details plain;
    plain.kind = 3;
    // A pattern byte that is not zero, so the zero expected in the entry shows that the fill was
    // passed over and not merely empty.
    plain.pattern[0] = 0xFF;
    pickers().set_fill(1, plain);
    host::Material_details glass;
    glass.fill = 1;
    pickers().set_material(1, glass);
    dialog.set_material_list(user_item, {1});
    UC_material_list list;
    ASSERT_TRUE(UC_read_material_list(id, user_item, list));
    ASSERT_EQ(list.entries.size(), 1u);
    EXPECT_EQ(list.entries[0].fill_name, "");
    EXPECT_EQ(list.entries[0].pattern[0], 0);
    // The same flags as a material with no fill at all. Name, pattern and flags must agree that
    // there is none.
    EXPECT_EQ(list.entries[0].flags, 0x80050000u);
    dialog.release_material_list(user_item);
}

TEST_F(PickersTest, ASecondListReplacesTheFirstWithoutLosingIt)
{
    // No materials are added in this test, so the count of 1 read below comes from the number of
    // indices given and not from materials found.
    dialog.set_material_list(user_item, {1, 2, 3});
    dialog.set_material_list(user_item, {4});
    ASSERT_NE(UC_material_array(id, user_item), nullptr);
    std::uint32_t count = 0;
    // The array begins with its entry count. It is copied out with memcpy, which does not depend
    // on the block's type or alignment.
    std::memcpy(&count, UC_material_array(id, user_item), sizeof count);
    EXPECT_EQ(count, 1u);
    dialog.release_material_list(user_item);
    // Two lists were set but one release leaves no array behind, so the first must have been freed
    // when the second took its place.
    EXPECT_EQ(UC_material_array_count(), 0u);
    // Releasing again finds nothing to free.
    dialog.release_material_list(user_item);
    // The fixture's teardown finds no pointer block alive.
}

TEST(MaterialList, SizesFollowTheEntryCount)
{
    // The size is 176 + 3336 * n, so three entries take 176 + 10008 = 10184 bytes and none leaves
    // the 176 on their own.
    EXPECT_EQ(picker::material_list_size(1), 3512u);
    EXPECT_EQ(picker::material_list_size(3), 10184u);
    EXPECT_EQ(picker::material_list_size(0), 176u);
}

TEST(MaterialList, ColourComponentsBecomeBytesWithinTheirRange)
{
    // 0.999 * 255 is 254.745 and is cut to 254. Values outside 0 to 1 are held at the nearest end
    // and NaN becomes 0. This must happen before the conversion, because converting a double that
    // does not fit the integer type is undefined in C++.
    struct Case
    {
        double component;
        int byte;
    } cases[] = {
        {1.0, 255},
        {0.5, 127},
        {0.0, 0},
        {0.999, 254},
        {1.5, 255},
        {-0.2, 0},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {1e300, 255},
        {-1e300, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(picker::colour_to_byte(c.component), c.byte) << c.component;
    const double colour[3] = {1.0, 0.5, 0.0};
    std::uint8_t bytes[3] = {};
    picker::colour_to_bytes(colour, bytes);
    EXPECT_EQ((std::vector<int>{bytes[0], bytes[1], bytes[2]}), (std::vector<int>{255, 127, 0}));
}

TEST(MaterialList, TheTextsEndBeforeTheColour)
{
    // With its terminator this name takes exactly 256 bytes, which is why the fill's name is
    // looked for at offset 256. The 3000-byte texture is too long for the room left and must be
    // cut, still ending in a zero byte.
    const std::string name(255, 'm');
    const std::string texture(3000, 't');
    const std::vector<char> texts = picker::entry_texts(name, "fill", texture);
    ASSERT_LE(texts.size(), picker::colour_offset);
    EXPECT_EQ(texts.back(), '\0');
    EXPECT_EQ(std::string(texts.data()), name);
    EXPECT_EQ(std::string(texts.data() + 256), "fill");

    // Fills the entry with a marker value, so that bytes the writer does not touch can be told
    // from bytes it sets to zero.
    std::vector<unsigned char> entry(picker::entry_size, 0xEE);
    picker::Material_fields material;
    material.name = name;
    material.flags = picker::material_has_texture;
    material.colour[0] = 1.0;
    material.texture_name = texture;
    picker::Fill_fields fill;
    fill.name = std::string(40, 'f');
    fill.kind = 1;
    picker::write_material_entry(entry.data(), 7, material, &fill);
    // The oversized texture name must stop before this offset. Had it run on, the second colour
    // byte would hold a 't' instead of 0.
    EXPECT_EQ(entry[picker::colour_offset], 255);
    EXPECT_EQ(entry[picker::colour_offset + 1], 0);
    // The fill's name is kept to 31 bytes.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(entry.data()) + 256), std::string(31, 'f'));
    // Bytes the entry does not hold stay as they were.
    EXPECT_EQ(entry[picker::colour_offset + 3], 0xEE);
    EXPECT_EQ(entry[picker::entry_size - 1], 0xEE);
}

} // namespace

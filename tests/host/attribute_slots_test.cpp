/*
 * Tests the host's attribute functions through the numbered slots of a host::Host. A test usually
 * sets the scene in the project store directly, fills in a record, calls a slot with it, and
 * checks both the result code, 0 for success, and what the host then holds. Records go in by
 * pointer because the host writes an index or fields back into them. The undo and type-field tests
 * also call the store itself.
 */
#include "host/host.h"
#include "host/project_store.h"
#include "platform/api/attribute_records.h"
#include "platform/api/slot_functions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace api = platform::api;
namespace pr = platform::api::project;

namespace
{

// The slot number picks both the table entry and the function type it is cast to, so a call cannot
// pair one slot with another's signature.
template <std::size_t Slot> api::slot_function_t<Slot> slot_of(const host::Host& h)
{
    return api::slot_cast<api::slot_function_t<Slot>>(h.slot(Slot));
}

pr::Attribute_record named(std::uint32_t type, const char* name)
{
    pr::Attribute_record record;
    record.type = type;
    std::strncpy(record.name, name, sizeof record.name - 1);
    return record;
}

// GoogleTest builds a new fixture for each test, so no attributes carry over and the tests can
// count indices from 1.
class AttributeSlots : public ::testing::Test
{
  protected:
    host::Host h;
    host::Project_store& store() { return host::project_store(h); }
};

TEST_F(AttributeSlots, CreateAnswersTheNewIndexAndWritesTheWholeDefinition)
{
    store().add_attribute(pr::attribute_type_layer, "Site");
    pr::Attribute_record record = named(pr::attribute_type_layer, "Trees");
    record.flags = pr::layer_locked;
    // A record on the heap of exactly 200 bytes: a host writing all of it stays inside.
    auto definition = std::make_unique<pr::Attribute_definition>();
    // The pad is filled with a pattern first, so that a zero in its last byte, 87, proves the host
    // wrote the definition to its very end.
    std::memset(definition->pad_112, 0x5A, sizeof definition->pad_112);
    ASSERT_EQ(slot_of<api::slot_host_attribute_create>(h)(&record, definition.get()), 0u);
    EXPECT_EQ(record.index, 2);
    EXPECT_EQ(definition->pad_112[87], 0);
    pr::Attribute_record read;
    read.type = pr::attribute_type_layer;
    read.index = 2;
    ASSERT_EQ(slot_of<api::slot_host_attribute_get>(h)(&read), 0u);
    EXPECT_STREQ(read.name, "Trees");
    EXPECT_EQ(read.flags, pr::layer_locked);
}

// Each case breaks one condition of a valid creation, so the expected code can be put down to that
// condition alone.
TEST_F(AttributeSlots, CreateRefusesWhatCannotBeCreated)
{
    store().add_attribute(pr::attribute_type_layer, "Site");
    struct Case
    {
        const char* what;
        std::uint32_t type;
        std::int16_t index;
        const char* name;
        api::Host_result expected;
    } cases[] = {
        {"a name the type holds", pr::attribute_type_layer, 0, "Site", api::err_name_used},
        {"an index", pr::attribute_type_layer, 3, "New", api::err_bad_argument},
        {"no name", pr::attribute_type_layer, 0, "", api::err_bad_argument},
        {"type 0", 0, 0, "New", api::err_bad_argument},
        {"type 15", 15, 0, "New", api::err_bad_argument},
    };
    for (const Case& c : cases)
    {
        pr::Attribute_record record = named(c.type, c.name);
        record.index = c.index;
        EXPECT_EQ(slot_of<api::slot_host_attribute_create>(h)(&record, nullptr), c.expected)
            << c.what;
    }
    // The same name in another type is another attribute.
    pr::Attribute_record pen = named(pr::attribute_type_pen, "Site");
    EXPECT_EQ(slot_of<api::slot_host_attribute_create>(h)(&pen, nullptr), 0u);
    std::int16_t count = 0;
    store().attribute_count(pr::attribute_type_layer, &count);
    // Still 1: the refused cases left nothing behind, and the pen is counted under its own type.
    EXPECT_EQ(count, 1);
}

// With no zero byte in the field, a read that looked for one would run on into what follows the
// name; the host has to stop by itself, and keeps 255 characters.
TEST_F(AttributeSlots, ANameWithoutTerminatorIsReadWithinItsField)
{
    pr::Attribute_record record;
    record.type = pr::attribute_type_pen;
    std::memset(record.name, 'n', sizeof record.name);
    ASSERT_EQ(slot_of<api::slot_host_attribute_create>(h)(&record, nullptr), 0u);
    EXPECT_EQ(store().attribute_at(pr::attribute_type_pen, 1)->name, std::string(255, 'n'));
}

// One record named Site is tried at four indices. 0 is a bad argument; 2 is the hole left by the
// deletion, as Roads stays at 3; at 3 the name clashes with attribute 1; at 1 it is the
// attribute's own name and no clash.
TEST_F(AttributeSlots, ChangeWorksInPlaceAndRefusesIndexZeroAndHoles)
{
    store().add_attribute(pr::attribute_type_layer, "Site");
    store().add_attribute(pr::attribute_type_layer, "Gone");
    store().add_attribute(pr::attribute_type_layer, "Roads");
    store().delete_attribute(pr::attribute_type_layer, 2);
    auto change = slot_of<api::slot_host_attribute_change>(h);
    pr::Attribute_record record = named(pr::attribute_type_layer, "Site");
    EXPECT_EQ(change(&record, nullptr), api::err_bad_argument);
    record.index = 2;
    EXPECT_EQ(change(&record, nullptr), api::err_not_found);
    record.index = 3;
    EXPECT_EQ(change(&record, nullptr), api::err_name_used);
    record.index = 1;
    record.flags = pr::layer_hidden;
    // Taken before the change: the same guid afterwards shows that the attribute was altered and
    // not replaced.
    const api::Host_guid guid = store().attribute_at(pr::attribute_type_layer, 1)->guid;
    ASSERT_EQ(change(&record, nullptr), 0u);
    EXPECT_EQ(store().attribute_at(pr::attribute_type_layer, 1)->flags, pr::layer_hidden);
    EXPECT_EQ(store().attribute_at(pr::attribute_type_layer, 1)->guid, guid);
}

TEST_F(AttributeSlots, DefinitionsComeInFreshHandlesAndDisposeTwiceHarmlessly)
{
    const std::int16_t wall = store().add_attribute(pr::attribute_type_composite, "Wall");
    pr::Skin_record core;
    core.flags = pr::skin_core;
    core.thickness = 0.2;
    store().set_skins(wall, {pr::Skin_record(), core});
    const std::int16_t combo = store().add_attribute(pr::attribute_type_layer_combination, "All");
    store().set_layer_states(combo, {pr::Layer_state_record{1, pr::layer_hidden, {}}});

    pr::Attribute_record record;
    record.type = pr::attribute_type_composite;
    record.index = wall;
    ASSERT_EQ(slot_of<api::slot_host_attribute_get>(h)(&record), 0u);
    std::int16_t count = 0;
    std::memcpy(&count, reinterpret_cast<const char*>(&record) + pr::composite_skin_count_at, 2);
    EXPECT_EQ(count, 2);

    auto read_def = slot_of<api::slot_host_attribute_read_def>(h);
    auto dispose = slot_of<api::slot_host_dispose_attr_def>(h);
    pr::Attribute_definition first;
    pr::Attribute_definition second;
    ASSERT_EQ(read_def(pr::attribute_type_composite, wall, &first), 0u);
    ASSERT_EQ(read_def(pr::attribute_type_composite, wall, &second), 0u);
    // Two reads of one composite must give two handles, or disposing one definition would take the
    // skins from the other.
    EXPECT_NE(first.skins, second.skins);
    // Two skins in 48 bytes make 24 a skin.
    EXPECT_EQ(BMGetHandleSize(first.skins), 48);
    EXPECT_EQ(first.layer_states, nullptr);
    // The first definition is disposed twice on purpose; its handle must be null afterwards, so
    // that no stale one is left to free again.
    dispose(&first);
    dispose(&first);
    dispose(&second);
    EXPECT_EQ(first.skins, nullptr);

    ASSERT_EQ(read_def(pr::attribute_type_layer_combination, combo, &first), 0u);
    EXPECT_EQ(BMGetHandleSize(first.layer_states), 8);
    dispose(&first);
    // The type is judged before the index: this test has no layer 1 either, yet the answer is a
    // bad argument, while the unused composite index 9 is not found.
    EXPECT_EQ(read_def(pr::attribute_type_layer, 1, &first), api::err_bad_argument);
    EXPECT_EQ(read_def(pr::attribute_type_composite, 9, &first), api::err_not_found);
}

TEST_F(AttributeSlots, UndoingAStepPutsItsAttributesBack)
{
    store().add_attribute(pr::attribute_type_layer, "Site");
    ASSERT_EQ(h.open_undo_step(0, "Step"), 0u);
    pr::Attribute_record record = named(pr::attribute_type_layer, "Renamed");
    record.index = 1;
    ASSERT_EQ(slot_of<api::slot_host_attribute_change>(h)(&record, nullptr), 0u);
    pr::Attribute_record created = named(pr::attribute_type_layer, "New");
    ASSERT_EQ(slot_of<api::slot_host_attribute_create>(h)(&created, nullptr), 0u);
    h.close_undo_step(0);
    // Site was added before the step opened, so the journal holds two entries, the rename and the
    // creation.
    ASSERT_EQ(store().attribute_journal().size(), 2u);
    EXPECT_EQ(store().attribute_journal()[0].step, 1u);

    // Both kinds of entry have to be reversed: the rename gives Site its name back, and the
    // created layer goes, taking the count from 2 to 1.
    store().undo_attribute_changes(1);
    EXPECT_EQ(store().attribute_at(pr::attribute_type_layer, 1)->name, "Site");
    std::int16_t count = 0;
    store().attribute_count(pr::attribute_type_layer, &count);
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(store().attribute_journal().empty());
}

TEST_F(AttributeSlots, TypeRecordsCarryTheHostsFields)
{
    const std::int16_t layer = store().add_attribute(pr::attribute_type_layer, "Site");
    const std::int16_t glass = store().add_attribute(pr::attribute_type_material, "Glass");
    store().set_material(glass, {0.25, 0.5, 1.0}, "C:\\Textures\\glass.jpg");
    const std::int16_t site = store().add_attribute(pr::attribute_type_zone_category, "Site");
    store().set_zone_code(site, "SITE");

    pr::Attribute_record record;
    record.type = pr::attribute_type_layer;
    record.index = layer;
    ASSERT_EQ(store().attribute_get(&record), 0u);
    // This points at the record itself, so it stays valid through the reassignments below, which
    // reset the contents and not the address.
    const auto* bytes = reinterpret_cast<const char*>(&record);
    std::uint32_t mark = 0;
    std::memcpy(&mark, bytes + pr::layer_new_mark_at, 4);
    EXPECT_EQ(mark, 1u);

    record = pr::Attribute_record();
    record.type = pr::attribute_type_material;
    record.index = glass;
    ASSERT_EQ(store().attribute_get(&record), 0u);
    double green = 0.0;
    // The colour is three doubles in a row, so 8 bytes on is the second, 0.5.
    std::memcpy(&green, bytes + pr::material_colour_at + 8, 8);
    EXPECT_EQ(green, 0.5);
    const IO::Location* texture = nullptr;
    std::memcpy(&texture, bytes + pr::material_texture_at, sizeof texture);
    ASSERT_NE(texture, nullptr);
    std::string path;
    ASSERT_EQ(texture->ToPath(&path), 0);
    EXPECT_EQ(path, "C:\\Textures\\glass.jpg");
    // A change keeps the host's texture whatever the record says.
    std::memset(record.type_data + (pr::material_texture_at - 280), 0xEE, 8);
    // Offsets count from the record's start and type_data begins at 280, hence the subtraction
    // above. The pointer is now eight 0xEE bytes, which the change must neither follow nor store.
    ASSERT_EQ(store().attribute_change(&record), 0u);
    ASSERT_EQ(store().attribute_get(&record), 0u);
    std::memcpy(&texture, bytes + pr::material_texture_at, sizeof texture);
    EXPECT_EQ(texture, store().attribute_at(pr::attribute_type_material, glass)->texture.get());

    record = pr::Attribute_record();
    record.type = pr::attribute_type_zone_category;
    record.index = site;
    ASSERT_EQ(store().attribute_get(&record), 0u);
    EXPECT_STREQ(bytes + pr::zone_code_at, "SITE");
}

} // namespace

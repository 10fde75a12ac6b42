/*
 * Tests the attribute classes: type names, records and cloning on bare objects, then reading,
 * storing, refreshing and creating against the project of a test host. A specification reads
 * records from the host and makes the class that fits the type; the object keeps its own copy,
 * which store writes back and refresh replaces. Several tests therefore change or inspect the
 * project directly, to tell the object's copy from what the host holds. Call counts on the host's
 * slots show whether a write took place.
 */
#include "framework/database/attribute_classes.h"
#include "framework/database/attribute_comp_wall.h"
#include "framework/database/attribute_layer.h"
#include "framework/database/attribute_layer_combo.h"
#include "framework/database/attribute_material.h"
#include "framework/database/specification.h"

#include "framework/base/exception.h"
#include "host/project_store.h"
#include "platform/api/slots.h"
#include "support/host_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <typeinfo>

namespace
{

using namespace Archi_frame;
namespace api = platform::api;
namespace pr = platform::api::project;

// A host that fills every byte of the name field, leaving no terminator.
api::Host_result unterminated_get(pr::Attribute_record* record)
{
    // The host knows a single attribute, type 1 with index 1; anything else is refused, which also
    // ends a search through the types.
    if (record->type != 1 || record->index != 1)
        return api::err_not_found;
    std::memset(record->name, 'n', sizeof record->name);
    return api::err_ok;
}

class Attributes : public Host_fixture
{
  protected:
    host::Project_store& project() { return host::project_store(host()); }
    std::size_t calls(std::size_t slot) { return host().count_calls(slot); }
};

TEST(AttributeTypes, NamesMatchExactly)
{
    EXPECT_EQ(Archi_attribute::type_from_name("Layer"), 2u);
    // Type 0 stands for no match. Case counts, and a longer name that begins with a known one does
    // not match either.
    EXPECT_EQ(Archi_attribute::type_from_name("layer"), 0u);
    EXPECT_EQ(Archi_attribute::type_from_name("Layers"), 0u);
    EXPECT_EQ(Archi_attribute::type_from_name("Zone"), 9u);
    EXPECT_EQ(Archi_attribute::type_from_name(""), 0u);
    EXPECT_EQ(Archi_attribute::type_name_of(8), "LayerCombo");
    // The types run from 1 to 10, so 11 is the first number past them and has an empty name.
    EXPECT_EQ(Archi_attribute::type_name_of(11), "");
    Archi_layer layer;
    EXPECT_TRUE(layer.is_type_named("Layer"));
    EXPECT_FALSE(layer.is_type_named("Pen"));
}

TEST(AttributeTypes, ANameKeepsItsFirst31Characters)
{
    Archi_pen pen;
    EXPECT_FALSE(pen.is_modified());
    pen.set_name(std::string(40, 'p'));
    EXPECT_EQ(pen.get_name(), std::string(31, 'p'));
    EXPECT_TRUE(pen.is_modified());
    // A shorter name replaces the longer one fully; none of the earlier 31 characters may show
    // behind it.
    pen.set_name("Short");
    EXPECT_EQ(pen.get_name(), "Short");
}

TEST(AttributeTypes, EveryClassHasItsTypeRecordSizeAndClonesItself)
{
    pr::Attribute_record record;
    record.index = 3;
    // Fills the type data with a running pattern, wrapping after 255, so a byte that is lost or
    // shifted in a copy shows up in the comparisons at the end.
    for (std::size_t i = 0; i < sizeof record.type_data; ++i)
        record.type_data[i] = static_cast<std::uint8_t>(i);
    // The sign is -1 for type 5 alone: its index 3 is given as -3 by signed_index, while get_index
    // still returns 3.
    struct Case
    {
        std::uint32_t type;
        std::size_t size;
        std::int32_t sign;
    } cases[] = {{1, 456, 1}, {2, 304, 1}, {3, 328, 1}, {4, 968, 1}, {5, 312, -1},
                 {6, 968, 1}, {7, 304, 1}, {8, 304, 1}, {9, 368, 1}, {10, 312, 1}};
    for (const Case& c : cases)
    {
        record.type = c.type;
        // The factory is a function pointer, null for an unknown type, so it is asserted before
        // the call. The object it makes belongs to the caller.
        const auto factory = Archi_specification::factory_of(c.type);
        ASSERT_NE(factory, nullptr) << c.type;
        std::unique_ptr<Archi_attribute> made(factory(record, nullptr));
        std::unique_ptr<Archi_attribute> copy(made->clone());
        // Compares the dynamic types: a class that inherited clone from another would produce an
        // object of that other class and fail here.
        EXPECT_EQ(typeid(*copy), typeid(*made)) << c.type;
        EXPECT_EQ(copy->get_type(), c.type);
        EXPECT_EQ(copy->get_index(), 3);
        EXPECT_EQ(copy->signed_index(), 3 * c.sign) << c.type;
        EXPECT_EQ(made->index_sign(), c.sign);
    }
    EXPECT_EQ(Archi_specification::factory_of(11), nullptr);
    EXPECT_EQ(Archi_specification::factory_of(0), nullptr);
    // The type record is the leading part of the record.
    record.type = 2;
    // The loop left type 10 in the record, so the type is set to a layer's before this object is
    // built from it.
    Archi_layer layer(record, nullptr);
    EXPECT_EQ(Archi_layer::record_size, 304u);
    EXPECT_EQ(std::memcmp(layer.get_type_record(), &record, 304), 0);
    Archi_layer copy(layer);
    // Copying the object has to carry the record's bytes along, including the patterned type data
    // that no accessor here reads.
    EXPECT_EQ(std::memcmp(copy.get_type_record(), &record, 304), 0);
}

TEST(AttributeTypes, NewLayersAndMaterialsMarkTheirRecords)
{
    Archi_layer layer;
    std::uint32_t mark = 0;
    // The record is handed out as bytes, so the value is copied out instead of read through a cast
    // pointer, which would depend on alignment.
    std::memcpy(&mark, layer.get_type_record() + 296, 4);
    EXPECT_EQ(mark, 1u);
    EXPECT_EQ(layer.get_type(), 2u);
    Archi_material material;
    std::uint32_t type = 0;
    // The type is the first field of the record, so a new material has to carry its 6 in the first
    // four bytes.
    std::memcpy(&type, material.get_type_record(), 4);
    EXPECT_EQ(type, 6u);
}

// Each component times 255, cut to 0-255; what is no number gives 0.
TEST(AttributeTypes, MaterialColourIsClampedToBytes)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Fractions are cut, not rounded: 0.5 * 255 = 127.5 gives 127 and 0.999 * 255 = 254.745 gives
    // 254. Infinities end at the limits, and NaN needs its own handling because comparisons with
    // it are false.
    struct Case
    {
        double colour[3];
        std::uint8_t bytes[3];
    } cases[] = {
        {{1.0, 0.5, 0.0}, {255, 127, 0}},
        {{1.5, -0.5, nan}, {255, 0, 0}},
        {{inf, -inf, 0.999}, {255, 0, 254}},
    };
    for (const Case& c : cases)
    {
        pr::Attribute_record record;
        record.type = 6;
        // The offset counts from the start of the whole record, not of its type data, hence the
        // cast of the record's address.
        std::memcpy(reinterpret_cast<char*>(&record) + pr::material_colour_at, c.colour,
                    sizeof c.colour);
        Archi_material material(record, nullptr);
        // Starts at 1, a value no row expects, so a component that is never written cannot pass as
        // 0.
        std::uint8_t bytes[3] = {1, 1, 1};
        material.get_colour(bytes);
        EXPECT_EQ(bytes[0], c.bytes[0]);
        EXPECT_EQ(bytes[1], c.bytes[1]);
        EXPECT_EQ(bytes[2], c.bytes[2]);
    }
}

TEST_F(Attributes, AMaterialGivesItsTexturePathAndRecordHeader)
{
    const std::int16_t plain = project().add_attribute(6, "Plain");
    const std::int16_t glass = project().add_attribute(6, "Glass");
    project().set_material(glass, {0.0, 0.0, 1.0}, "C:\\Textures\\glass.jpg");
    Archi_specification specification(nullptr);
    std::unique_ptr<Archi_attribute> read(specification.get_attribute(glass, 6));
    auto* material = dynamic_cast<Archi_material*>(read.get());
    ASSERT_NE(material, nullptr);
    // Starts with old content to show that the answer replaces it and is not appended.
    std::string text = "stale";
    EXPECT_EQ(material->get_texture_path(text), "C:\\Textures\\glass.jpg");
    EXPECT_EQ(material->get_record_name(text), "Glass");
    EXPECT_EQ(material->get_record_index(), glass);
    // This destroys the glass material, so the pointer taken from it above must not be used from
    // here on.
    read.reset(specification.get_attribute(plain, 6));
    // A material without a texture gives an empty path, even though the same string served the
    // calls before.
    EXPECT_EQ(dynamic_cast<Archi_material*>(read.get())->get_texture_path(text), "");
}

TEST_F(Attributes, StoringChangesInPlaceOrCreatesAndTakesTheNewIndex)
{
    // Takes index 1, so that the layer created below has to get 2 from the host and cannot pass
    // with a fixed value.
    project().add_attribute(2, "Site");
    Archi_specification specification(nullptr);
    Archi_layer fresh;
    fresh.set_name("Trees");
    // A new attribute has index 0, which makes store create it. On success it takes over the
    // host's index and counts as unmodified.
    ASSERT_TRUE(fresh.store(&specification));
    EXPECT_EQ(fresh.get_index(), 2);
    EXPECT_FALSE(fresh.is_modified());
    EXPECT_EQ(calls(api::slot_host_attribute_create), 1u);

    // This one already has an index, so the same store call changes the existing entry instead of
    // creating a second one.
    std::unique_ptr<Archi_attribute> site(specification.get_attribute(1, 2));
    site->set_flags(pr::layer_locked);
    ASSERT_TRUE(site->store(&specification));
    EXPECT_EQ(calls(api::slot_host_attribute_change), 1u);
    // Looks at the project's own record; the object's flags would read the same even if nothing
    // had been written.
    EXPECT_EQ(project().attribute_at(2, 1)->flags, pr::layer_locked);

    // Without a specification to write through, nothing is written.
    EXPECT_FALSE(site->store(nullptr));
    // A refused create keeps the attribute unplaced and modified.
    Archi_layer twin;
    // The name is already used by the layer stored above, which makes the host refuse the create.
    twin.set_name("Trees");
    EXPECT_FALSE(twin.store(&specification));
    EXPECT_EQ(twin.get_index(), 0);
    EXPECT_TRUE(twin.is_modified());
}

TEST_F(Attributes, RefreshReadsTheProjectAgain)
{
    const std::int16_t index = project().add_attribute(2, "Site");
    Archi_specification specification(nullptr);
    std::unique_ptr<Archi_attribute> layer(specification.get_attribute(index, 2));
    // The change goes straight to the project, so the layer read above still holds the old name
    // and flags until it is refreshed.
    pr::Attribute_record changed;
    changed.type = 2;
    changed.index = index;
    std::strcpy(changed.name, "Renamed");
    changed.flags = pr::layer_hidden;
    ASSERT_EQ(project().attribute_change(&changed), 0u);
    // An edit that was not stored is lost: refresh overwrites it with the project's name and
    // clears the modified state.
    layer->set_name("Local");
    ASSERT_TRUE(layer->refresh());
    EXPECT_EQ(layer->get_name(), "Renamed");
    EXPECT_EQ(layer->get_flags(), pr::layer_hidden);
    EXPECT_FALSE(layer->is_modified());
    // Gone from the project, or never in it: nothing changes.
    project().delete_attribute(2, index);
    // A failed refresh leaves the last known content in place, so the name can still be read after
    // the attribute is gone.
    EXPECT_FALSE(layer->refresh());
    EXPECT_EQ(layer->get_name(), "Renamed");
    Archi_layer fresh;
    EXPECT_FALSE(fresh.refresh());
}

// The stand-in writes the whole 200-byte definition on a create, as a host may: a smaller
// record would be overrun (the sanitizer build sees it).
TEST_F(Attributes, CreateFromRecordPassesAWholeDefinition)
{
    pr::Attribute_record record;
    record.type = 2;
    std::strcpy(record.name, "Created");
    record.flags = pr::layer_hidden;
    // The function builds the layer from what the host created, and the caller owns it; a refusal
    // gives null. It works without a database, hence the null argument.
    std::unique_ptr<Archi_layer> layer(Archi_layer::create_from_record(record, nullptr));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->get_index(), 1);
    EXPECT_EQ(layer->get_name(), "Created");
    EXPECT_TRUE(layer->is_hidden());
    // The definition used for the create is given back to the host once; this count would show a
    // missing or doubled release.
    EXPECT_EQ(calls(api::slot_host_dispose_attr_def), 1u);
    // The same name again is refused by the host.
    EXPECT_EQ(Archi_layer::create_from_record(record, nullptr), nullptr);
    // Without the dispose slot the create still works.
    set_slot(api::slot_host_dispose_attr_def, nullptr);
    // A new name is needed here, since a repeated one would be refused and hide the effect of the
    // empty slot.
    std::strcpy(record.name, "Second");
    layer.reset(Archi_layer::create_from_record(record, nullptr));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->get_index(), 2);
}

TEST_F(Attributes, LayerFlagsAreWrittenOnlyWhenTheyChange)
{
    const std::int16_t index = project().add_attribute(2, "Site", pr::layer_locked);
    Archi_specification specification(nullptr);
    std::unique_ptr<Archi_attribute> read(specification.get_attribute(index, 2));
    auto& layer = dynamic_cast<Archi_layer&>(*read);
    // The steps run in order on one layer, and each starts from the flags the one before left, so
    // rows cannot be moved or removed alone. Showing and hiding must leave the lock flag as it is,
    // and the reverse.
    struct Step
    {
        const char* name;
        bool (Archi_layer::*operation)(Archi_database*);
        bool answer;
        std::uint16_t flags;
    } steps[] = {
        {"show a visible layer", &Archi_layer::show, false, pr::layer_locked},
        {"lock a locked layer", &Archi_layer::lock, false, pr::layer_locked},
        {"hide", &Archi_layer::hide, true, pr::layer_locked | pr::layer_hidden},
        {"hide again", &Archi_layer::hide, false, pr::layer_locked | pr::layer_hidden},
        {"unlock", &Archi_layer::unlock, true, pr::layer_hidden},
        {"show", &Archi_layer::show, true, 0},
        {"lock", &Archi_layer::lock, true, pr::layer_locked},
    };
    std::size_t writes = 0;
    for (const Step& step : steps)
    {
        // The answer tells whether something was written: false means the flag already had the
        // wanted value, not that the host failed.
        EXPECT_EQ((layer.*step.operation)(&specification), step.answer) << step.name;
        // Adds up the expected writes over all steps, four of the seven, so a needless write shows
        // at the step that caused it.
        writes += step.answer ? 1 : 0;
        EXPECT_EQ(project().attribute_at(2, index)->flags, step.flags) << step.name;
        EXPECT_EQ(calls(api::slot_host_attribute_change), writes) << step.name;
    }
}

TEST_F(Attributes, ANameWithoutTerminatorIsReadWithinItsField)
{
    // Puts one attribute of type 1 into the project, so the count finds an entry; its content then
    // comes from the replaced slot, not from here.
    project().add_attribute(1, "Counted");
    set_slot_typed<api::slot_host_attribute_get>(&unterminated_get);
    Archi_specification specification(nullptr);
    // The new specification already stands on the first attribute, without a call to move it
    // there.
    ASSERT_EQ(specification.current_index(), 1);
    // The reader sets its own end to the name after 255 characters; without that, building the
    // string would run on into the fields behind it.
    EXPECT_EQ(std::string(specification.current().name), std::string(255, 'n'));
    std::unique_ptr<Archi_attribute> pen(specification.get_attribute(1, 1));
    ASSERT_NE(pen, nullptr);
    // A name read from the host keeps all 255 characters; the cut to 31 belongs to set_name.
    EXPECT_EQ(pen->get_name(), std::string(255, 'n'));
    // Refresh reads the record again through the same slot, so it needs the same bound on the name
    // as the first read.
    EXPECT_TRUE(pen->refresh());
    EXPECT_EQ(pen->get_name().size(), 255u);
}

} // namespace

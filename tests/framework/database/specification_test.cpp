#include "framework/database/attribute_layer.h"
#include "framework/database/spec_cache.h"
#include "framework/database/specification.h"

#include "host/project_store.h"
#include "platform/api/slots.h"
#include "support/host_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{

using namespace Archi_frame;
namespace api = platform::api;
namespace pr = platform::api::project;

using Stop = std::pair<std::uint32_t, std::int32_t>; // type, index

class Specification : public Host_fixture
{
  protected:
    host::Project_store& project() { return host::project_store(host()); }

    // Pens 1 and 3 (2 deleted), layers 1 and 2, no line types, materials 1-2, a type-11 entry.
    void fill_project()
    {
        project().add_attribute(1, "Pen 1");
        project().add_attribute(1, "Pen 2");
        project().add_attribute(1, "Pen 3");
        // Deleting leaves a hole and does not renumber: "Pen 3" keeps index 3.
        project().delete_attribute(1, 2);
        project().add_attribute(2, "Site");
        project().add_attribute(2, "Roads");
        project().add_attribute(6, "Stone");
        project().add_attribute(6, "Glass");
        project().add_attribute(11, "Eleven");
    }

    // Lists the place where the cursor stands and then each place a successful step brings it to.
    // The step is a member pointer, so the same loop serves next and previous.
    static std::vector<Stop> walk(Archi_specification& cursor, bool (Archi_specification::*step)())
    {
        std::vector<Stop> stops = {{cursor.current_type(), cursor.current_index()}};
        while ((cursor.*step)())
            stops.emplace_back(cursor.current_type(), cursor.current_index());
        return stops;
    }
};

TEST_F(Specification, WalksAcrossTypesSkippingHoles)
{
    fill_project();
    Archi_specification cursor(nullptr);
    EXPECT_EQ(cursor.current_type(), 1u);
    EXPECT_EQ(cursor.current_index(), 1);
    EXPECT_EQ(walk(cursor, &Archi_specification::next),
              (std::vector<Stop>{{1, 1}, {1, 3}, {2, 1}, {2, 2}, {6, 1}, {6, 2}, {11, 1}}));
    // The way back starts where the way forward ended, so type 11 comes first and the list is the
    // exact reverse.
    EXPECT_EQ(walk(cursor, &Archi_specification::previous),
              (std::vector<Stop>{{11, 1}, {6, 2}, {6, 1}, {2, 2}, {2, 1}, {1, 3}, {1, 1}}));
    // Past either end the cursor stays where it was.
    EXPECT_EQ(cursor.current_type(), 1u);
    EXPECT_EQ(cursor.current_index(), 1);
}

TEST_F(Specification, PreviousFromTheFirstLayerIsTheLastPen)
{
    fill_project();
    Archi_specification cursor(nullptr);
    ASSERT_TRUE(cursor.get_by_index(1, 2));
    // The look-up above confined the cursor to layers. Lifting the filter puts it on pen 1, and
    // two steps then lead over pen 3 to layer 1.
    ASSERT_TRUE(cursor.set_type(0));
    ASSERT_TRUE(cursor.next());
    ASSERT_TRUE(cursor.next());
    ASSERT_EQ(cursor.current_type(), 2u);
    ASSERT_EQ(cursor.current_index(), 1);
    ASSERT_TRUE(cursor.previous());
    EXPECT_EQ(cursor.current_type(), 1u);
    EXPECT_EQ(cursor.current_index(), 3);
    // Without a filter, last goes to the end of the type the cursor stands in, not of the whole
    // project: it stays on pen 3.
    EXPECT_TRUE(cursor.last());
    EXPECT_EQ(cursor.current_index(), 3);
}

TEST_F(Specification, ALookUpKeepsTheCursorWithinItsType)
{
    fill_project();
    Archi_specification cursor(nullptr);
    ASSERT_TRUE(cursor.get_by_name("Glass", 6));
    EXPECT_EQ(cursor.type_filter(), 6u);
    EXPECT_EQ(cursor.current_index(), 2);
    // "Glass" is the last material, and the filter hides the entry of type 11 behind it.
    EXPECT_FALSE(cursor.next());
    ASSERT_TRUE(cursor.previous());
    EXPECT_EQ(cursor.current().name, std::string("Stone"));
    EXPECT_FALSE(cursor.previous());
    ASSERT_TRUE(cursor.last());
    EXPECT_EQ(cursor.current_index(), 2);
    // A type of 0 stands for the filter.
    ASSERT_TRUE(cursor.get_by_name("Stone", 0));
    EXPECT_EQ(cursor.current_index(), 1);
    ASSERT_TRUE(cursor.set_type(0));
    EXPECT_EQ(cursor.type_filter(), 0u);
    // The cursor is back on the first pen, so the walk passes all seven entries that are not
    // deleted.
    EXPECT_EQ(walk(cursor, &Archi_specification::next).size(), 7u);
}

TEST_F(Specification, LookUpsByNameAndIndex)
{
    fill_project();
    Archi_specification cursor(nullptr);
    struct Case
    {
        const char* name;
        std::uint32_t type;
        bool found;
        std::int32_t index;
    } by_name[] = {
        {"Roads", 2, true, 2},  {"roads", 2, false, 0}, // the stand-in's names are exact
        {"Roads", 6, false, 0}, {"Pen 2", 1, false, 0}, // deleted
        {"Roads", 0, false, 0},                         // no filter yet: no type
    };
    for (const Case& c : by_name)
    {
        // Each row gets a new cursor, because a look-up that succeeds leaves a filter, which would
        // give the row with type 0 a type to search.
        Archi_specification fresh(nullptr);
        EXPECT_EQ(fresh.get_by_name(c.name, c.type), c.found) << c.name << c.type;
        if (c.found)
            EXPECT_EQ(fresh.current_index(), c.index) << c.name;
        else
            EXPECT_EQ(fresh.current_type(), 1u) << c.name; // the miss leaves the cursor
    }
    pr::Attribute_record record;
    ASSERT_TRUE(cursor.find_by_name("Site", 2, record));
    EXPECT_EQ(record.index, 1);
    // Names past 255 characters are cut for the host.
    project().add_attribute(3, std::string(255, 'x'));
    // The 300 letters are cut to 255 and then match the stored name exactly.
    EXPECT_TRUE(cursor.get_by_name(std::string(300, 'x'), 3));

    EXPECT_FALSE(cursor.get_by_index(2, 1)); // a hole
    EXPECT_TRUE(cursor.get_by_index(1, 1));
    EXPECT_TRUE(cursor.get_by_index(3, 0)); // the filter: pens
    EXPECT_EQ(cursor.current().name, std::string("Pen 3"));

    pr::Attribute_record by_index;
    // Type and index in the record say what to read; the rest of it is filled in.
    by_index.type = 6;
    by_index.index = 2;
    ASSERT_TRUE(cursor.read_record(by_index));
    EXPECT_EQ(std::string(by_index.name), "Glass");
    EXPECT_EQ(cursor.current_type(), 1u); // read_record does not move
}

TEST_F(Specification, WrappersAreMadeOnlyForTypesWithAClass)
{
    fill_project();
    Archi_specification cursor(nullptr);
    // The entry exists in the project, but its type has no class to wrap it, so the answer is null
    // as it is for the deleted pen below.
    EXPECT_EQ(cursor.get_attribute(1, 11), nullptr);
    std::unique_ptr<Archi_attribute> glass(cursor.get_attribute(2, 6));
    ASSERT_NE(glass, nullptr);
    EXPECT_EQ(glass->get_name(), "Glass");
    // The wrapper remembers the cursor it came from, so it should not be used once the cursor is
    // gone.
    EXPECT_EQ(glass->get_owner(), &cursor);
    EXPECT_EQ(cursor.get_attribute(2, 1), nullptr);

    // Standing on the pens, the wrapper is of the current pen.
    std::unique_ptr<Archi_attribute> pen(cursor.make_attribute());
    ASSERT_NE(pen, nullptr);
    // The cursor still stands on the first pen: fetching "Glass" with get_attribute did not move
    // it.
    EXPECT_EQ(pen->get_name(), "Pen 1");
    // Standing on type 11, nothing with a class follows.
    while (cursor.next())
    {
    }
    ASSERT_EQ(cursor.current_type(), 11u);
    EXPECT_EQ(cursor.make_attribute(), nullptr);
}

TEST_F(Specification, AnEmptyProjectGivesNothing)
{
    Archi_specification cursor(nullptr);
    // An index of 0 marks a cursor that stands on no entry, since real indices start at 1.
    EXPECT_EQ(cursor.current_index(), 0);
    EXPECT_FALSE(cursor.next());
    EXPECT_FALSE(cursor.set_type(2));
    EXPECT_EQ(cursor.make_attribute(), nullptr);
    EXPECT_FALSE(cursor.clear_layer_flags());
    EXPECT_EQ(cursor.type_count(2), 0);
}

TEST_F(Specification, LayerOperationsWriteOnlyWhatChanges)
{
    project().add_attribute(2, "Hidden", pr::layer_hidden);
    project().add_attribute(2, "Locked", pr::layer_locked);
    project().add_attribute(2, "Both", pr::layer_hidden | pr::layer_locked | 0x4);
    project().add_attribute(2, "Plain");
    Archi_specification cursor(nullptr);
    // Layer 3 is both hidden and locked. The two bits are taken off in separate writes, which
    // makes the two change calls counted below, and the unrelated bit 0x4 stays.
    cursor.make_layer_usable(3);
    EXPECT_EQ(project().attribute_at(2, 3)->flags, 0x4);
    EXPECT_EQ(host().count_calls(api::slot_host_attribute_change), 2u);
    cursor.show_layer_by_index(2);
    cursor.make_layer_usable(4);
    cursor.make_layer_usable(9);
    // Nothing was written: layer 2 is locked but not hidden, layer 4 has no flags and layer 9 does
    // not exist.
    EXPECT_EQ(host().count_calls(api::slot_host_attribute_change), 2u);
    cursor.show_layer_by_index(1);
    EXPECT_EQ(project().attribute_at(2, 1)->flags, 0);
    // Showing a layer does not unlock it, and only the layer asked for is touched.
    EXPECT_EQ(project().attribute_at(2, 2)->flags, pr::layer_locked);

    // Every flag bit goes.
    ASSERT_TRUE(cursor.clear_layer_flags());
    for (std::int16_t index = 1; index <= 4; ++index)
        EXPECT_EQ(project().attribute_at(2, index)->flags, 0) << index;
}

TEST_F(Specification, StoreAttributeCreatesOrChanges)
{
    project().add_attribute(4, "Empty Fill");
    Archi_specification cursor(nullptr);
    pr::Attribute_record record;
    record.type = 4;
    std::strcpy(record.name, "Solid");
    // The record carries no index yet, so it is created. The host's number is written back into
    // it: 2, after the fill already there.
    ASSERT_TRUE(cursor.store_attribute(record, nullptr));
    EXPECT_EQ(record.index, 2);
    record.flags = 5;
    // The record now has the index 2, so the same call changes that fill instead of adding
    // another.
    ASSERT_TRUE(cursor.store_attribute(record, nullptr));
    EXPECT_EQ(project().attribute_at(4, 2)->flags, 5);
    record.index = 7;
    // A record with an index is never created: number 7 does not exist, so the change fails.
    EXPECT_FALSE(cursor.store_attribute(record, nullptr));
}

} // namespace

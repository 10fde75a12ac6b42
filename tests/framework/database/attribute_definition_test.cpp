/*
 * Tests how composite walls and layer combinations read their definitions: the skins and layer
 * states that the host returns in a handle beside the attribute record. The first tests store
 * definitions in the project and read them back through a specification. The later ones put
 * fake_read_def in the host's read slot, so that handle size and result code can disagree with the
 * count in the record. Attributes have to be read from the project before a test judges their
 * definitions, because the count comes from there.
 */
#include "framework/database/attribute_comp_wall.h"
#include "framework/database/attribute_layer_combo.h"
#include "framework/database/specification.h"

#include "framework/base/exception.h"
#include "host/project_store.h"
#include "platform/api/slots.h"
#include "support/host_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace Archi_frame;
namespace api = platform::api;
namespace pr = platform::api::project;

pr::Skin_record skin(double thickness, bool core)
{
    pr::Skin_record record;
    record.thickness = thickness;
    record.flags = core ? pr::skin_core : 0;
    return record;
}

// What the replaced slot 79 answers: the size of the handle it gives (-1: none) and its code.
struct Fake_definition
{
    long bytes = -1;
    api::Host_result answer = 0;
    // Lets a test tell a fresh request to the host from an answer the attribute already holds.
    std::size_t calls = 0;
};
// The slot takes a plain function without a context argument, so the settings live in a global. A
// test assigns it anew before use, which also sets the call count back to zero.
Fake_definition fake;

api::Host_result fake_read_def(std::uint32_t type, std::int16_t, pr::Attribute_definition* out)
{
    ++fake.calls;
    *out = pr::Attribute_definition();
    // A size of -1 skips the allocation and leaves both handles null, while 0 gives a real handle
    // with nothing in it. The handle goes out even with an error code, so a refusal can arrive
    // together with data. Type 5 gets it as skins, other types as layer states.
    if (fake.bytes >= 0)
    {
        GSHandle handle = BMAllocateHandle(fake.bytes, 2, 0);
        if (fake.bytes > 0)
            std::memset(*handle, 0, std::size_t(fake.bytes));
        (type == 5 ? out->skins : out->layer_states) = handle;
    }
    return fake.answer;
}

class AttributeDefinitions : public Host_fixture
{
  protected:
    host::Project_store& project() { return host::project_store(host()); }

    // Reads an attribute through a temporary specification, checks that it has the class expected
    // for its type, and passes ownership to the caller. The specification is gone when this
    // returns, so definitions loaded later are loaded without it.
    template <class T> std::unique_ptr<T> read(std::uint32_t type, std::int16_t index)
    {
        Archi_specification specification(nullptr);
        std::unique_ptr<Archi_attribute> made(specification.get_attribute(index, type));
        EXPECT_NE(dynamic_cast<T*>(made.get()), nullptr);
        return std::unique_ptr<T>(dynamic_cast<T*>(made.release()));
    }
};

TEST_F(AttributeDefinitions, SkinsGiveTheCoreAndWhatLiesBeforeIt)
{
    // The core is the sum of the core skins, and what lies before it ends at the first of them.
    // With two cores that gives 0.1 + 0.2 = 0.3 and 0.01; the 0.03 skin between them counts in
    // neither. Without a core all skins lie before it: 0.02 + 0.1 = 0.12.
    struct Case
    {
        const char* name;
        std::vector<pr::Skin_record> skins;
        double core;
        double before;
    } cases[] = {
        {"core in the middle", {skin(0.02, false), skin(0.2, true), skin(0.05, false)}, 0.2, 0.02},
        {"no core", {skin(0.02, false), skin(0.1, false)}, 0.0, 0.12},
        {"two cores",
         {skin(0.01, false), skin(0.1, true), skin(0.03, false), skin(0.2, true)},
         0.3,
         0.01},
        {"no skins", {}, 0.0, 0.0},
    };
    for (const Case& c : cases)
    {
        const std::int16_t index = project().add_attribute(5, c.name);
        project().set_skins(index, c.skins);
        auto wall = read<Archi_comp_wall>(5, index);
        EXPECT_EQ(wall->skin_count(), std::int16_t(c.skins.size())) << c.name;
        // Compared with a tolerance because the values are sums: 0.1 + 0.2 is not exactly 0.3 in
        // binary floating point.
        EXPECT_DOUBLE_EQ(wall->core_thickness(), c.core) << c.name;
        EXPECT_DOUBLE_EQ(wall->thickness_before_core(), c.before) << c.name;
    }
}

TEST_F(AttributeDefinitions, SkinsAndStatesAreHandedOutByPosition)
{
    const std::int16_t wall_index = project().add_attribute(5, "Wall");
    project().set_skins(wall_index, {skin(0.02, false), skin(0.2, true), skin(0.05, false)});
    auto wall = read<Archi_comp_wall>(5, wall_index);
    EXPECT_DOUBLE_EQ(wall->fill(0).get_thickness(), 0.02);
    EXPECT_TRUE(wall->fill(1).is_core());
    // The nearest positions outside the three skins, one on each side of the valid range 0 to 2.
    for (std::int32_t bad : {-1, 3})
    {
        try
        {
            wall->fill(bad);
            // Reached just when fill returns without throwing.
            ADD_FAILURE() << bad;
        }
        catch (const Archi_except_badindex& e)
        {
            EXPECT_NE(e.get_message().find("Archi_comp_wall::fill"), std::string::npos);
        }
    }

    const std::int16_t combo_index = project().add_attribute(8, "Plan");
    // The layer numbers differ from their positions, so a lookup by layer number would show:
    // position 0 holds layer 3.
    project().set_layer_states(combo_index, {{3, pr::layer_hidden, {}}, {1, 0, {}}, {2, 2, {}}});
    auto combo = read<Archi_layer_combo>(8, combo_index);
    EXPECT_EQ(combo->state_count(), 3);
    EXPECT_EQ(combo->layer(0).get_entry().layer, 3);
    EXPECT_EQ(combo->layer(2).get_entry().flags, 2);
    EXPECT_THROW(combo->layer(3), Archi_except_badindex);
    EXPECT_THROW(combo->layer(-1), Archi_except_badindex);

    // Read once; copies do not ask again.
    const std::size_t reads = host().count_calls(api::slot_host_attribute_read_def);
    Archi_layer_combo copy(*combo);
    EXPECT_EQ(copy.layer(1).get_entry().layer, 1);
    std::unique_ptr<Archi_attribute> clone(wall->clone());
    EXPECT_DOUBLE_EQ(dynamic_cast<Archi_comp_wall&>(*clone).core_thickness(), 0.2);
    EXPECT_EQ(host().count_calls(api::slot_host_attribute_read_def), reads);
}

TEST_F(AttributeDefinitions, AZeroCountReadsNoSkinsFromAFullHandle)
{
    const std::int16_t index = project().add_attribute(5, "Counted none");
    set_slot_typed<api::slot_host_attribute_read_def>(&fake_read_def);
    // 48 bytes would hold two skins of 24 bytes, but no skins were set for this attribute, so its
    // count is zero. The count decides, and the handle's size does not add entries.
    fake = Fake_definition{48, 0, 0};
    auto wall = read<Archi_comp_wall>(5, index);
    EXPECT_EQ(wall->skin_count(), 0);
    EXPECT_DOUBLE_EQ(wall->thickness_before_core(), 0.0);
    EXPECT_THROW(wall->fill(0), Archi_except_badindex);
}

// The count beside the handle cannot carry the read past it: a handle shorter than its count,
// like a refusal or no handle, is a definition that cannot be read. Nothing is kept, the
// handle is released, and the next call asks again.
TEST_F(AttributeDefinitions, AShortOrMissingHandleIsAnUnreadableDefinition)
{
    // The sizes are for three skins of 24 bytes, so 72 bytes are needed: 101 pass with the rest
    // ignored, 71 fail.
    struct Case
    {
        const char* name;
        long bytes;
        api::Host_result answer;
        bool read;
    } cases[] = {
        {"whole", 3 * 24, 0, true},
        {"longer than its count", 4 * 24 + 5, 0, true},
        {"one entry short", 2 * 24, 0, false},
        {"a byte short", 3 * 24 - 1, 0, false},
        {"empty", 0, 0, false},
        {"no handle", -1, 0, false},
        {"refused", 3 * 24, api::err_not_found, false},
    };
    const std::int16_t wall_index = project().add_attribute(5, "Wall");
    project().set_skins(wall_index, {skin(0.1, false), skin(0.2, true), skin(0.3, false)});
    const std::int16_t combo_index = project().add_attribute(8, "Plan");
    project().set_layer_states(combo_index, {{1, 0, {}}, {2, 0, {}}, {3, 0, {}}});
    // Both are read before the slot is replaced and are not asked for their definitions here. They
    // carry a count of three but no loaded entries.
    auto wall = read<Archi_comp_wall>(5, wall_index);
    auto combo = read<Archi_layer_combo>(8, combo_index);
    set_slot_typed<api::slot_host_attribute_read_def>(&fake_read_def);
    for (const Case& c : cases)
    {
        // The combination's entries are 8 bytes, a third of a skin.
        for (bool skins : {true, false})
        {
            // Scales the size to the smaller entries: 71 / 3 gives 23, again one byte short of the
            // 24 needed. A negative size is kept as it is, since -1 / 3 is 0 and would turn "no
            // handle" into "empty".
            const long bytes = c.bytes < 0 || skins ? c.bytes : c.bytes / 3;
            fake = Fake_definition{bytes, c.answer, 0};
            // Fresh copies for each round start without a loaded definition. Loading the shared
            // objects instead would let a good round hide the failures of later ones, as copies
            // carry a loaded definition along.
            Archi_comp_wall wall_copy(*wall);
            Archi_layer_combo combo_copy(*combo);
            try
            {
                if (skins)
                    wall_copy.load_skins();
                else
                    combo_copy.load_layers();
                EXPECT_TRUE(c.read) << c.name << skins;
            }
            catch (const Archi_except_badindex&)
            {
                // A bad position is a different error from an unreadable definition, so it fails
                // the case whatever the row expects.
                ADD_FAILURE() << c.name;
            }
            catch (const Archi_exception& e)
            {
                EXPECT_FALSE(c.read) << c.name << skins;
                EXPECT_EQ(e.get_message(), skins ? "Error retrieving composite memo data."
                                                 : "Error retrieving layer combination memo data.");
                EXPECT_EQ(e.get_source(), "");
                // Nothing was kept: the next call asks the host again.
                if (skins)
                    EXPECT_THROW(wall_copy.core_thickness(), Archi_exception);
                else
                    EXPECT_THROW(combo_copy.layer(0), Archi_exception);
                // One call from the explicit load and one from the access after it; a single call
                // would mean the failed load had been remembered.
                EXPECT_EQ(fake.calls, 2u) << c.name;
            }
        }
    }
}

} // namespace

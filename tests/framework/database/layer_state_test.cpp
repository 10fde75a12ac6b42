/*
 * Notes the layer settings of a project, lets a tool show and unlock everything, and checks that
 * the settings come back. A snapshot holds either the number of the current layer combination or
 * the flags of each single layer, and the restore follows whichever was noted. It runs on
 * put_back, or when a snapshot built with true goes out of scope, which is why many tests open an
 * inner block. Counted host calls tell which of the two ways was taken.
 */
#include "framework/database/layer_state.h"

#include "framework/app/application.h"
#include "framework/database/attribute_layer.h"
#include "host/host.h"
#include "host/layer_combinations.h"
#include "host/project_store.h"
#include "platform/api/attribute_records.h"
#include "platform/api/fourcc.h"
#include "platform/api/slots.h"
#include "support/host_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using Archi_frame::Archi_layer_snapshot;
namespace api = platform::api;
namespace pr = platform::api::project;

// Bits of a layer's flags, which can be combined: a layer both hidden and locked has 3.
constexpr std::uint16_t hidden = 1;
constexpr std::uint16_t locked = 2;

// Refuses to store the layer of index 1 and stores every other.
std::uint32_t refusing_change(pr::Attribute_record* record, pr::Attribute_definition*)
{
    if (record->type == 2 && record->index == 1)
        return api::err_bad_argument;
    // A bare function stands in the host slot and can capture nothing, so it finds the project
    // through the current host.
    return host::project_store(*host::Host::current()).attribute_change(record);
}

class LayerSnapshot : public Host_fixture
{
  protected:
    // The application object is shared by the tests, so its context is dropped here, before the
    // base fixture's destructor runs.
    ~LayerSnapshot() override { Archi_frame::Archi_application::instance().drop_context(); }
    host::Project_store& project() { return host::project_store(host()); }
    // The layer must exist: for a deleted one attribute_at gives null, and a test has to ask for
    // that directly.
    std::uint16_t flags(std::int16_t layer) { return project().attribute_at(2, layer)->flags; }
    std::size_t layer_writes() { return host().count_calls(api::slot_host_attribute_change); }
    // Layers "Walls" hidden, "Roofs" locked, "Notes" neither.
    void three_layers()
    {
        project().add_attribute(2, "Walls", hidden);
        project().add_attribute(2, "Roofs", locked);
        project().add_attribute(2, "Notes");
    }
};

TEST_F(LayerSnapshot, ACombinationIsRestoredAsAWhole)
{
    three_layers();
    // Two fillers take the indices 1 and 2, so that "Plan" becomes combination 3.
    for (int i = 0; i < 2; ++i)
        project().add_attribute(8, "Combination " + std::to_string(i + 1));
    project().add_attribute(8, "Plan");
    project().set_layer_states(3, {{1, hidden, {}}, {2, locked, {}}});
    host::current_layer_combination(host()) = 3;
    {
        Archi_layer_snapshot snapshot(true);
        EXPECT_EQ(snapshot.get_combination(), 3);
        // The combination number is enough to restore everything, so no single layer is noted.
        EXPECT_TRUE(snapshot.get_layer_states().empty());
        snapshot.show_and_unlock_all();
        EXPECT_EQ(flags(1), 0);
        EXPECT_EQ(flags(2), 0);
    }
    EXPECT_EQ(host().count_calls(api::slot_host_environment_call, api::fourcc("CCLC")), 1u);
    // The two writes are the tool's own; the restore writes no single layer.
    EXPECT_EQ(layer_writes(), 2u);
    EXPECT_EQ(flags(1), hidden);
    EXPECT_EQ(flags(2), locked);
}

TEST_F(LayerSnapshot, WithoutACombinationTheChangedLayersAreWrittenBack)
{
    three_layers();
    {
        Archi_layer_snapshot snapshot(true);
        ASSERT_EQ(snapshot.get_layer_states().size(), 3u);
        snapshot.show_and_unlock_all();
        EXPECT_EQ(flags(1), 0);
        EXPECT_EQ(flags(2), 0);
        EXPECT_EQ(layer_writes(), 2u);
        EXPECT_TRUE(snapshot.put_back());
        // Layers 1 and 2 are written back. "Notes" had no flag to clear and was not changed, so it
        // is not stored.
        EXPECT_EQ(layer_writes(), 4u);
        // Nothing changed since: a second restore stores nothing.
        EXPECT_TRUE(snapshot.put_back());
        // Leaves the layers changed once more for the destructor to restore. In all that makes 8
        // writes: 2 to show, 2 to put back, 0 for the second restore, then 2 and 2 again.
        snapshot.show_and_unlock_all();
    }
    EXPECT_EQ(layer_writes(), 8u);
    EXPECT_EQ(flags(1), hidden);
    EXPECT_EQ(flags(2), locked);
    EXPECT_EQ(flags(3), 0);
}

TEST_F(LayerSnapshot, ADeletedLayerIsPassedByAndANewOneKeepsItsFlags)
{
    three_layers();
    {
        Archi_layer_snapshot snapshot(true);
        snapshot.show_and_unlock_all();
        project().delete_attribute(2, 1);
        project().add_attribute(2, "Added", hidden | locked);
    }
    EXPECT_EQ(project().attribute_at(2, 1), nullptr);
    EXPECT_EQ(flags(2), locked);
    // The added layer gets index 4, since index 1 is not given out again. The snapshot knows
    // nothing of it and leaves both its flags set.
    EXPECT_EQ(flags(4), hidden | locked);
}

TEST_F(LayerSnapshot, WithoutTheRestoreFlagNothingIsWritten)
{
    three_layers();
    host::current_layer_combination(host()) = 0;
    {
        // Built without an argument, the snapshot does nothing when it goes out of scope. The two
        // writes counted below both come from showing the layers.
        Archi_layer_snapshot snapshot;
        snapshot.show_and_unlock_all();
    }
    EXPECT_EQ(layer_writes(), 2u);
    EXPECT_EQ(flags(1), 0);
    EXPECT_EQ(host().count_calls(api::slot_host_environment_call, api::fourcc("CCLC")), 0u);
}

TEST_F(LayerSnapshot, ALayerThatCannotBeStoredDoesNotStopTheOthers)
{
    three_layers();
    project().add_attribute(2, "Site", locked);
    Archi_layer_snapshot snapshot;
    snapshot.show_and_unlock_all();
    // Put in place only after the layers are shown, so that clearing their flags still works and
    // just the restore meets the refusal.
    set_slot_typed<api::slot_host_attribute_change>(&refusing_change);
    // One refusal makes the answer false, yet the loop goes on: layers 2 and 4 are locked again,
    // and layer 1 stays at 0.
    EXPECT_FALSE(snapshot.put_back());
    EXPECT_EQ(flags(1), 0);
    EXPECT_EQ(flags(2), locked);
    EXPECT_EQ(flags(4), locked);
}

TEST_F(LayerSnapshot, ARefusedCombinationReadNotesTheLayersAndARefusedRestoreAnswersFalse)
{
    three_layers();
    host().register_code(api::slot_host_environment_call, api::fourcc("GCLC"),
                         [](void* p1, void*, void*)
                         {
                             *static_cast<std::int16_t*>(p1) = 5;
                             return api::err_bad_argument;
                         });
    Archi_layer_snapshot snapshot;
    EXPECT_EQ(snapshot.get_combination(), 5);
    EXPECT_EQ(snapshot.get_layer_states().size(), 3u);
    // A combination the project does not have is refused.
    host::current_layer_combination(host()) = 0;
    host().register_code(api::slot_host_environment_call, api::fourcc("GCLC"),
                         [](void* p1, void*, void*)
                         {
                             *static_cast<std::int16_t*>(p1) = 9;
                             return api::err_ok;
                         });
    // Taking again replaces what was noted. The host now reports 9 with success, so the restore
    // relies on that combination, and the project has none.
    ASSERT_TRUE(snapshot.take());
    EXPECT_FALSE(snapshot.put_back());
}

TEST_F(LayerSnapshot, GetLayerAnswersTheLayerOrNull)
{
    three_layers();
    Archi_layer_snapshot snapshot;
    // The layer returned belongs to the caller, hence the unique_ptr around it.
    std::unique_ptr<Archi_frame::Archi_layer> layer(snapshot.get_layer(2));
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->is_locked());
    EXPECT_EQ(snapshot.get_layer(7), nullptr);
}

} // namespace

#pragma once

// The in-process host for unit tests: a host::Host whose table is handed to the framework
// through the same function the add-on's export uses, a context word, and the add-on's
// resources registered as the library attach registers them (the active module left as it
// was; reads make the add-on's module current themselves).
//
// TearDown resets the framework's table and context word, removes the resource module, and
// fails the test when a memory handle or pointer block taken during the test is still alive.

#include "host/host.h"
#include "platform/api/records.h"
#include "platform/gsroot/resources.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>

class Host_fixture : public ::testing::Test
{
  public:
    // The context word the fixture's host handed the add-on.
    static constexpr platform::api::Host_context fixture_context = 0x00C0FFEE12345678ull;

  protected:
    void SetUp() override;
    void TearDown() override;

    host::Host& host() { return *own_host; }
    // Replaces (null: empties) a slot of the host and hands the changed table to the framework
    // again, since the framework keeps its own copy.
    void set_slot(std::size_t slot, platform::api::Host_function fn);
    template <std::size_t Slot> void set_slot_typed(platform::api::slot_function_t<Slot> fn)
    {
        set_slot(Slot, platform::api::slot_from(fn));
    }
    // Hands the host's table to the framework as the add-on's export does.
    void hand_over_table();
    GSResModule addon_module() const { return addon_resources; }
    // Makes the add-on's module the active one, as a host whose active module is the add-on's
    // would; the fixture restores the previous module at TearDown.
    void activate_addon_module();

    // The live handles and pointer blocks at SetUp; TearDown compares with these.
    std::int64_t handles_at_setup() const { return handles_before; }
    std::int64_t pointers_at_setup() const { return pointers_before; }

  private:
    std::unique_ptr<host::Host> own_host;
    GSResModule addon_resources = rs_no_module;
    GSResModule active_before = rs_no_module;
    bool activated = false;
    std::int64_t handles_before = 0;
    std::int64_t pointers_before = 0;
};

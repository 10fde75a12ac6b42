// The in-process host for unit tests.

#include "host_fixture.h"

#include "framework/app/framework_start.h"
#include "framework/base/host_api.h"
#include "platform/dg/alert.h"
#include "platform/gsroot/memory.h"
#include "platform/win/debug_output.h"
#include "resources/embedded.h"

#ifndef LANDOVAR_MODULE_PATH
// Used only when the build defines no path of its own.
#define LANDOVAR_MODULE_PATH "Vellacor Landovar.apx"
#endif

void Host_fixture::SetUp()
{
    // Counted before anything else, so what the host and the framework take during SetUp must be
    // given back as well.
    handles_before = BMLiveHandleCount();
    pointers_before = BMLivePtrCount();
    DG_clear_alert_log();
    win_clear_debug_output();

    // As the add-on's initialisation: the folders below the application reach it.
    Archi_frame::start_framework();
    own_host = std::make_unique<host::Host>();
    hand_over_table();
    Archi_frame::host_set_context(fixture_context);

    // As the library attach: the module's path and its resources, the active module unchanged.
    Archi_frame::host_attach_module(nullptr, LANDOVAR_MODULE_PATH, landovar_embedded_resources());
    addon_resources = Archi_frame::host_resource_module();
    // A failure here skips the test body, but TearDown still runs.
    ASSERT_NE(addon_resources, rs_no_module) << "the add-on's resource text does not parse";
}

void Host_fixture::TearDown()
{
    // The earlier module is made active again while the add-on's module is still registered,
    // before the detach below.
    if (activated)
        RSSetActiveModule(active_before);
    activated = false;

    Archi_frame::reset_function_table_for_tests();
    Archi_frame::host_clear_context();
    Archi_frame::host_detach_module(); // the context is clear: no abnormal-termination line
    addon_resources = rs_no_module;
    // The host goes after the framework has dropped its table and before the counts, so the host's
    // own memory is not reported as left over.
    own_host.reset();
    // An allocation failure armed by a test must not reach the next one.
    BMClearAllocationFailure();

    const std::int64_t handles = BMLiveHandleCount();
    const std::int64_t pointers = BMLivePtrCount();
    EXPECT_EQ(handles, handles_before)
        << (handles - handles_before) << " memory handle(s) taken during the test are alive";
    EXPECT_EQ(pointers, pointers_before)
        << (pointers - pointers_before) << " pointer block(s) taken during the test are alive";
}

void Host_fixture::set_slot(std::size_t slot, platform::api::Host_function fn)
{
    own_host->set_slot(slot, fn);
    hand_over_table();
}

void Host_fixture::hand_over_table()
{
    // Dropping the old copy first lets a table changed in the middle of a test be taken in.
    Archi_frame::reset_function_table_for_tests();
    Archi_frame::set_imported_function_table(&own_host->table());
}

void Host_fixture::activate_addon_module()
{
    const GSResModule before = RSSetActiveModule(addon_resources);
    // Only the first call saves the earlier module. A second one gets the add-on's own module as
    // the answer, and TearDown would restore that.
    if (!activated)
        active_before = before;
    activated = true;
}

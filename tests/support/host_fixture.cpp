// The in-process host for unit tests.

#include "host_fixture.h"

#include "framework/base/host_api.h"
#include "platform/dg/alert.h"
#include "platform/gsroot/memory.h"
#include "platform/win/debug_output.h"
#include "resources/embedded.h"

#ifndef LANDOVAR_MODULE_PATH
#define LANDOVAR_MODULE_PATH "Vellacor Landovar.apx"
#endif

void Host_fixture::SetUp()
{
    handles_at_setup_ = BMLiveHandleCount();
    pointers_at_setup_ = BMLivePtrCount();
    DG_clear_alert_log();
    win_clear_debug_output();

    host_ = std::make_unique<host::Host>();
    hand_over_table();
    Archi_frame::host_set_context(fixture_context);

    // As the library attach: the module's path and its resources, the active module unchanged.
    Archi_frame::host_attach_module(nullptr, LANDOVAR_MODULE_PATH, landovar_embedded_resources());
    addon_module_ = Archi_frame::host_resource_module();
    ASSERT_NE(addon_module_, rs_no_module) << "the add-on's resource text does not parse";
}

void Host_fixture::TearDown()
{
    if (activated_)
        RSSetActiveModule(active_before_);
    activated_ = false;

    Archi_frame::reset_function_table_for_tests();
    Archi_frame::host_clear_context();
    Archi_frame::host_detach_module(); // the context is clear: no abnormal-termination line
    addon_module_ = rs_no_module;
    host_.reset();
    BMClearAllocationFailure();

    const std::int64_t handles = BMLiveHandleCount();
    const std::int64_t pointers = BMLivePtrCount();
    EXPECT_EQ(handles, handles_at_setup_)
        << (handles - handles_at_setup_) << " memory handle(s) taken during the test are alive";
    EXPECT_EQ(pointers, pointers_at_setup_)
        << (pointers - pointers_at_setup_) << " pointer block(s) taken during the test are alive";
}

void Host_fixture::set_slot(std::size_t slot, platform::api::Host_function fn)
{
    host_->set_slot(slot, fn);
    hand_over_table();
}

void Host_fixture::hand_over_table()
{
    Archi_frame::reset_function_table_for_tests();
    Archi_frame::set_imported_function_table(&host_->table());
}

void Host_fixture::activate_addon_module()
{
    const GSResModule before = RSSetActiveModule(addon_module_);
    if (!activated_)
        active_before_ = before;
    activated_ = true;
}

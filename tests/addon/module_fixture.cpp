/*
 * Puts a thin layer between the module and a simulated host so that a test can make chosen host
 * calls fail or observe them. SetUp saves three of the host's functions and puts wrappers in their
 * slots. A wrapper consults the plan of its slot, then passes the call on or throws; fail_call and
 * watch_calls fill these plans. Plans and saved functions are globals because a slot holds a plain
 * function pointer, which has no way to reach the fixture.
 */
#include "module_fixture.h"

#include "framework/base/exception.h"
#include "host/library_parts.h"
#include "host/project_store.h"
#include "host/scenario_attributes.h"
#include "host/scenario_elements.h"
#include "platform/dg/alert.h"
#include "platform/win/debug_output.h"
#include "platform/win/fault.h"

#include <map>
#include <new>
#include <stdexcept>

namespace addon_test
{

namespace api = platform::api;

namespace
{

struct Planned_failure
{
    // Calls still to be let through; take_turn counts it down in place.
    int skip = 0;
    Host_failure failure;
};

struct Slot_plan
{
    // Worked off from the front: an entry starts counting once the one before it has fired.
    // Entries with skip 0 and 1 fail the first and the third call.
    std::vector<Planned_failure> failures;
    std::function<void()> watcher;
};

std::map<Failing_slot, Slot_plan>& plans()
{
    static std::map<Failing_slot, Slot_plan> p;
    return p;
}

api::host_set_active_fn original_set_active = nullptr;
api::host_open_undo_step_fn original_open_undo_step = nullptr;
api::host_close_undo_step_fn original_close_undo_step = nullptr;

// Reaches the second line of the fault case only if win_raise_fault returns, that is, if nothing
// turned the fault into an exception.
[[noreturn]] void fail(const Host_failure& failure)
{
    switch (failure.kind)
    {
    case Host_failure::Kind::fault:
        win_raise_fault(failure.code);
        throw Untranslated_fault{failure.code};
    case Host_failure::Kind::throw_int:
        throw 7;
    case Host_failure::Kind::throw_std:
        throw std::runtime_error(failure.text);
    case Host_failure::Kind::throw_badindex:
        throw Archi_frame::Archi_except_badindex(failure.text);
    case Host_failure::Kind::throw_bad_alloc:
        throw std::bad_alloc();
    }
    // Needed for a kind outside the enumeration, since a noreturn function must not run off its
    // end.
    throw Untranslated_fault{};
}

// Counts the call down; fails it when its turn has come.
void take_turn(Failing_slot slot)
{
    Slot_plan& plan = plans()[slot];
    // Runs ahead of the failure check, so the watcher also sees calls that are skipped or about to
    // fail.
    if (plan.watcher)
        plan.watcher();
    if (plan.failures.empty())
        return;
    Planned_failure& next = plan.failures.front();
    if (next.skip > 0)
    {
        --next.skip;
        return;
    }
    // Copied because `next` refers into the vector. The entry has to be gone before the throw, or
    // the following call would fail again.
    const Host_failure failure = next.failure;
    plan.failures.erase(plan.failures.begin());
    fail(failure);
}

void set_active(api::Host_context context, std::uint8_t flag)
{
    take_turn(Failing_slot::set_active);
    original_set_active(context, flag);
}

api::Host_result open_undo_step(api::Host_context context, const char* name)
{
    // A failure here leaves the host without a new step, as the original is not reached.
    take_turn(Failing_slot::open_undo_step);
    return original_open_undo_step(context, name);
}

api::Host_result close_undo_step(api::Host_context context)
{
    // The host closes the step first; a failure comes back on the way out.
    const api::Host_result result = original_close_undo_step(context);
    // The watcher of this slot therefore runs when the step is already closed, and a planned
    // failure discards `result`.
    take_turn(Failing_slot::close_undo_step);
    return result;
}

} // namespace

void Module_fixture::SetUp()
{
    // The plans outlive a fixture, so leftovers of an earlier test are dropped here.
    plans().clear();
    DG_reset();
    DG_clear_alert_log();
    win_clear_debug_output();
    scripted_user.install();
    own_host = std::make_unique<host::Host>();

    // Read before the slots are replaced; afterwards a wrapper would find itself here and call
    // itself without end.
    original_set_active =
        api::slot_cast<api::host_set_active_fn>(own_host->slot(api::slot_host_set_active));
    original_open_undo_step =
        api::slot_cast<api::host_open_undo_step_fn>(own_host->slot(api::slot_host_open_undo_step));
    original_close_undo_step = api::slot_cast<api::host_close_undo_step_fn>(
        own_host->slot(api::slot_host_close_undo_step));
    own_host->set_slot_typed<api::slot_host_set_active>(&set_active);
    own_host->set_slot_typed<api::slot_host_open_undo_step>(&open_undo_step);
    own_host->set_slot_typed<api::slot_host_close_undo_step>(&close_undo_step);

    own_loader = std::make_unique<host::Loader>(*own_host);
}

void Module_fixture::TearDown()
{
    // The loader was built on a reference to the host, so it goes first.
    own_loader.reset();
    own_host.reset();
    scripted_user.uninstall();
    plans().clear();
    DG_reset();
}

void Module_fixture::fail_call(Failing_slot slot, Host_failure failure, int skip)
{
    plans()[slot].failures.push_back({skip, std::move(failure)});
}

void Module_fixture::watch_calls(Failing_slot slot, std::function<void()> watcher)
{
    plans()[slot].watcher = std::move(watcher);
}

void Module_fixture::start()
{
    // A failed assertion leaves just this function; callers have to check HasFatalFailure() before
    // they go on.
    ASSERT_TRUE(own_loader->start(LANDOVAR_MODULE_PATH, context_word)) << own_loader->error();
}

void Module_fixture::open_project(const nlohmann::ordered_json& project, const std::string& title)
{
    const nlohmann::ordered_json document = {
        {"title", title}, {"project", project}, {"steps", nlohmann::ordered_json::array()}};
    std::string error;
    ASSERT_TRUE(host::read_scenario(document, ".", scenario, error)) << error;
    host::set_up_attributes(host::project_store(host()), scenario.project.attributes);
    for (const host::Project_part& part : scenario.project.library)
        host::add_library_part(host(), part);
    host::set_up_elements(host(), scenario.project.elements);
    // Comes last so that the module finds the project in place when it initialises.
    start();
}

void Module_fixture::select(const std::vector<std::string>& ids)
{
    host::Scenario_step step;
    step.kind = host::Scenario_step::Kind::select;
    step.select_ids = ids;
    nlohmann::ordered_json out;
    host::play_element_step(host(), step, out);
}

std::vector<DG_dialog_record> Module_fixture::internal_error_dialogs() const
{
    std::vector<DG_dialog_record> found;
    for (const DG_dialog_record& dialog : DG_dialog_log())
        if (dialog.resource_id == 0 && dialog.kind == DG_dialog_kind::modal)
            found.push_back(dialog);
    return found;
}

std::string Module_fixture::final_text(const DG_dialog_record& dialog, std::int16_t item)
{
    // The first match wins. The fallback text tells a missing item from one whose text is empty.
    for (const DG_item_snapshot& snapshot : dialog.final_items)
        if (snapshot.id == item)
            return snapshot.text;
    return "(no item " + std::to_string(item) + ")";
}

std::vector<std::string> Module_fixture::undo_step_names() const
{
    std::vector<std::string> names;
    for (const host::Undo_step& step : own_host->undo_steps())
        names.push_back(step.name);
    return names;
}

} // namespace addon_test

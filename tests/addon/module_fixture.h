#pragma once

// The end-to-end fixture: a simulated host with its scripted dialog user, and the loader that
// starts the built module from its file exactly as the host does. Tests may make chosen host
// calls fail before the module is started (the module keeps its own copy of the table): the
// next calls of a slot raise a processor fault, or throw, as the test asks.

#include "host/dialog_user.h"
#include "host/host.h"
#include "host/loader.h"
#include "host/scenario.h"
#include "platform/dg/dialog_log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#ifndef LANDOVAR_MODULE_PATH
#error "the module's path comes from the build"
#endif

namespace addon_test
{

inline constexpr platform::api::Host_context context_word = 0x0BADC0DE5EEDF00Dull;

// A processor fault that no translator turned into an exception goes on as the operating
// system's own exception, which only a catch-all clause catches.
struct Untranslated_fault
{
    std::uint32_t code = 0;
};

// How a host call goes wrong.
struct Host_failure
{
    enum class Kind
    {
        fault,          // the processor fault `code`
        throw_int,      // throw 7
        throw_std,      // throw std::runtime_error(text)
        throw_badindex, // throw Archi_except_badindex(text)
        throw_bad_alloc,
    };
    Kind kind = Kind::fault;
    std::uint32_t code = 0;
    std::string text;
};

// The slots a test can make fail: set active (41), open and close an undoable step (46, 47).
enum class Failing_slot
{
    set_active,
    open_undo_step,
    close_undo_step,
};

class Module_fixture : public ::testing::Test
{
  protected:
    void SetUp() override;
    void TearDown() override;

    host::Host& host() { return *own_host; }
    host::Loader& loader() { return *own_loader; }
    host::Dialog_user& user() { return scripted_user; }

    // The call after `skip` further calls of the slot fails; calls before and after go to the
    // host as usual.
    void fail_call(Failing_slot slot, Host_failure failure, int skip = 0);
    // Runs inside every call of the slot, before the host answers.
    void watch_calls(Failing_slot slot, std::function<void()> watcher);

    // The whole start through the initialisation; the test fails when a step fails.
    void start();

    // Sets up the project a scenario document describes (its attributes, library parts and
    // elements; `project` is the document's "project" value), then starts the module.
    void open_project(const nlohmann::ordered_json& project, const std::string& title = "test");
    // Selects elements by their scenario ids, as a scenario's select step does.
    void select(const std::vector<std::string>& ids);

    // The modal dialogs of resource 0 (the internal-error dialog) shown so far.
    std::vector<DG_dialog_record> internal_error_dialogs() const;
    // The text of an item of a dialog as it was when the dialog closed.
    static std::string final_text(const DG_dialog_record& dialog, std::int16_t item);
    // The names of the undoable steps opened so far.
    std::vector<std::string> undo_step_names() const;

  private:
    std::unique_ptr<host::Host> own_host;
    std::unique_ptr<host::Loader> own_loader;
    host::Dialog_user scripted_user;
    host::Scenario scenario;
};

} // namespace addon_test

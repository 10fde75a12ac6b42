/*
 * Gives dialog tests an in-process host, a resource module with extra dialogs and a scripted user,
 * and records what the framework calls on a dialog. The fixture adds the module and makes it the
 * host's current one before a test opens a dialog, and takes both back afterwards. The probe
 * dialog and the probe page write their handler calls as texts into a log that the test owns, so
 * one log can show the order of calls across several dialogs. Hooks and preset click answers let a
 * test act from inside a handler or steer its result.
 */
#pragma once

// Dialogs of the framework in the in-process host: the add-on's resources plus a few test
// dialogs stand in for the add-on's resource module, a scripted user is installed, and a probe
// dialog writes every handler call into a log.

#include "framework/base/event.h"
#include "framework/base/host_api.h"
#include "framework/ui/dialog.h"
#include "framework/ui/tabpage.h"
#include "host/dialog_user.h"
#include "platform/dg/dialog_log.h"
#include "resources/embedded.h"
#include "support/host_fixture.h"

#include "support/test_dialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace ui_test
{

// Item 3 is the cancel item, and items 5 and 6 form one radio group.
inline constexpr const char* probe_dialogs = R"(
dialog 100 "Probe" 200 100 at 30 40
cancel 3
item 1 button "OK" 10 70 60 20 subtype 1
item 2 realedit "" 10 10 80 20
item 3 button "Cancel" 80 70 60 20 subtype 1
item 4 intedit "" 10 40 80 20
item 5 radio "A" 100 10 40 14 group 1
item 6 radio "B" 100 30 40 14 group 1
item 7 text "Label" 100 50 80 14
end
)";
// The probe dialogs and the common ones (tests/support/test_dialogs.h).
inline const std::string test_dialogs = dialog_test::with_common_dialogs(probe_dialogs);

// A dialog that logs every handler call as "tag:handler(arguments)".
class Probe_dialog : public Archi_frame::Archi_dialog
{
  public:
    // The dialog keeps a pointer to the caller's log, so the log must outlive it. The tag tells
    // dialogs apart when they share a log.
    Probe_dialog(std::int16_t resource_id, std::vector<std::string>& log, std::string tag = "d")
        : Archi_dialog(resource_id, false), log(&log), tag(std::move(tag))
    {
    }

    std::string name() const override { return "Probe Dialog"; }

    // Item clicks answer this (default: 0), except that the close box keeps the default.
    std::map<std::int16_t, std::int16_t> click_answers;
    // Run at the start of the handler of that name ("initialising", "item_changed", ...).
    std::map<std::string, std::function<void()>> hooks;

    using Archi_dialog::dialog_id;

    void on_message_14(bool flag) override { note("on_message_14", {flag}); }
    void item_changed(std::int16_t item, std::int64_t data) override
    {
        note("item_changed", {item, data});
    }
    // The call is noted first, so a hook can still set the answer that is looked up afterwards.
    // Without a preset answer the base class decides.
    std::int16_t item_clicked(std::int16_t item, std::int64_t data) override
    {
        note("item_clicked", {item, data});
        auto answer = click_answers.find(item);
        if (answer != click_answers.end())
            return answer->second;
        return Archi_dialog::item_clicked(item, data);
    }
    void closing(std::int16_t item) override { note("closing", {item}); }
    void on_message_5(std::int16_t item, std::int64_t data) override
    {
        note("on_message_5", {item, data});
    }
    // The fixed answers are 100 plus the message number, here 117, so a test can tell from a
    // result which handler gave it; on_user_message answers 199.
    std::int16_t on_message_17(std::int16_t item, std::int64_t data) override
    {
        note("on_message_17", {item, data});
        return 117;
    }
    std::int16_t on_message_10(std::int16_t item, std::int64_t data) override
    {
        note("on_message_10", {item, data});
        return 110;
    }
    void on_message_9(std::int16_t item, bool flag) override { note("on_message_9", {item, flag}); }
    void on_message_12(std::int16_t low, std::int16_t high) override
    {
        note("on_message_12", {low, high});
    }
    // The caller chooses the answer through the data: 0 gives false, anything else true.
    bool on_message_11(std::int64_t data) override
    {
        note("on_message_11", {data});
        return data != 0;
    }
    void initialising(std::int64_t data) override { note("initialising", {data}); }
    std::int16_t on_message_21(std::int16_t item, std::int64_t data) override
    {
        note("on_message_21", {item, data});
        return 121;
    }
    void pre_initialising(std::int64_t data) override { note("pre_initialising", {data}); }
    std::int16_t on_message_8(std::int16_t item, std::int64_t data) override
    {
        note("on_message_8", {item, data});
        return 108;
    }
    std::int16_t on_message_0() override
    {
        note("on_message_0", {});
        return 100;
    }
    void on_message_27(std::int16_t item, std::int64_t data) override
    {
        note("on_message_27", {item, data});
    }
    void on_message_15(std::int64_t data) override { note("on_message_15", {data}); }
    void on_message_7(std::int16_t item) override { note("on_message_7", {item}); }
    void on_message_16(std::int16_t item, std::int64_t data) override
    {
        note("on_message_16", {item, data});
    }
    std::int16_t on_user_message(std::int16_t item, std::int64_t data) override
    {
        note("on_user_message", {item, data});
        return 199;
    }

  protected:
    // Builds entries such as "d:item_clicked(3,0)"; flags appear as 0 or 1. The entry is written
    // before the hook runs, so calls that the hook sets off are logged after the one that caused
    // them.
    void note(const std::string& handler, std::vector<std::int64_t> args)
    {
        std::string entry = tag + ":" + handler + "(";
        for (std::size_t i = 0; i < args.size(); ++i)
            entry += (i ? "," : "") + std::to_string(args[i]);
        log->push_back(entry + ")");
        auto hook = hooks.find(handler);
        // Calling an empty std::function would throw, so a hook set to nothing is passed over.
        if (hook != hooks.end() && hook->second)
            hook->second();
    }

    // Not owned.
    std::vector<std::string>* log;
    std::string tag;
};

// A tab page that logs like the probe.
class Probe_page : public Archi_frame::Archi_tabpage
{
  public:
    Probe_page(std::int16_t resource_id, std::int16_t tab_item, std::int16_t tab_index,
               std::vector<std::string>& log, std::string tag)
        : Archi_tabpage(resource_id, tab_item, tab_index), log(&log), tag(std::move(tag))
    {
    }
    std::string name() const override { return "Probe Page"; }
    using Archi_dialog::dialog_id;

    void pre_initialising(std::int64_t) override { log->push_back(tag + ":pre_initialising"); }
    // Writes "set" in place of a positive id, so that expected logs do not depend on the number
    // given out; an id of 0 or below is written as it is.
    void initialising(std::int64_t) override
    {
        log->push_back(tag + ":initialising id " +
                       (dialog_id > 0 ? "set" : std::to_string(dialog_id)));
    }
    void closing(std::int16_t item) override
    {
        log->push_back(tag + ":closing(" + std::to_string(item) + ")");
    }
    // Answers 0 without asking the base class, so a click on a page has no default handling here.
    std::int16_t item_clicked(std::int16_t item, std::int64_t) override
    {
        log->push_back(tag + ":item_clicked(" + std::to_string(item) + ")");
        return 0;
    }

  private:
    std::vector<std::string>* log;
    std::string tag;
};

class UiFixture : public Host_fixture
{
  protected:
    void SetUp() override
    {
        Host_fixture::SetUp();
        // Each test starts from a reset dialog manager, whatever an earlier test left in it.
        DG_reset();
        // The add-on's own resources and the test dialogs, as the add-on's resource module.
        addon = Archi_frame::host_resource_module();
        std::string text(landovar_embedded_resources());
        // The text ends at the first null character; without one, find gives npos and substr keeps
        // the whole text.
        text = text.substr(0, text.find('\0'));
        module = RSAddModule(text + "\n" + test_dialogs);
        // A failure leaves SetUp here, before the host is pointed at a module that was not added.
        ASSERT_NE(module, rs_no_module);
        Archi_frame::host_set_resource_module(module);
        user.install();
    }
    // Undoes SetUp in reverse: the host gets its former module back before the test's module is
    // removed, so it does not point at a removed one.
    void TearDown() override
    {
        user.uninstall();
        Archi_frame::host_set_resource_module(addon);
        RSRemoveModule(module);
        DG_reset();
        // Takes out a failure that a handler may have left pending, so that it does not turn up in
        // the next test.
        Archi_frame::Archi_dialog::take_pending_failure();
        Host_fixture::TearDown();
    }

    // The state of an open item, read through the dialog manager.
    static std::string text_of(std::int16_t dialog, std::int16_t item)
    {
        // Starts zeroed, so the result is an empty text if nothing is written into it.
        char buffer[1024] = {};
        DGGetItemText(dialog, item, buffer, sizeof buffer);
        return buffer;
    }

    GSResModule addon = rs_no_module;
    GSResModule module = rs_no_module;
    host::Dialog_user user;
    // As a member of the base fixture it is destroyed after the members of derived fixtures, so a
    // probe dialog held there can write to it until its own end.
    std::vector<std::string> log;
};

} // namespace ui_test

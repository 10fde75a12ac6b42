// Failures inside dialog handlers: nothing crosses into the dialog manager, the dialog is
// ended, the failure comes back to the caller once the dialog manager has returned, and a
// dialog run as a listener leaves the listeners on every path.

#include "framework/app/application.h"
#include "framework/base/exception.h"
#include "ui_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace
{

using Action = DG_user_action;
using Archi_frame::Archi_application;
using Archi_frame::Archi_dialog;
using ui_test::Probe_dialog;
using ui_test::UiFixture;

// A dialog run through the application object: its messages come back through
// on_dialog_message, which hands them to the dispatch.
class Listener_dialog : public Probe_dialog
{
  public:
    using Probe_dialog::Probe_dialog;
    bool on_dialog_message(Archi_frame::Archi_dialog_event& event) override
    {
        event.set_result(static_cast<std::uint16_t>(dispatch_message(event)));
        return true;
    }
};

class FailureFixture : public UiFixture
{
  protected:
    void TearDown() override
    {
        // A failed test must not leave a dialog of this stack frame registered.
        Archi_application& application = Archi_application::instance();
        for (Archi_dialog* dialog :
             {static_cast<Archi_dialog*>(&listener), static_cast<Archi_dialog*>(&dialog)})
        {
            while (application.get_active_listener() == dialog ||
                   std::count(application.get_listeners().begin(),
                              application.get_listeners().end(), dialog) > 0)
                application.remove_listener(dialog);
        }
        UiFixture::TearDown();
    }

    bool registered(Archi_dialog* d) const
    {
        const Archi_application& application = Archi_application::instance();
        return application.get_active_listener() == d ||
               std::count(application.get_listeners().begin(), application.get_listeners().end(),
                          d) > 0;
    }

    Probe_dialog dialog{100, log};
    Listener_dialog listener{100, log, "l"};
};

TEST_F(FailureFixture, AnExceptionInAHandlerDoesNotCrossIntoTheDialogManager)
{
    dialog.hooks["item_changed"] = [] { throw Archi_frame::Archi_except_badindex("Archi_path"); };
    user.expect(100, {Action::set_value_of(2, 1.0), Action::click_on(1)});
    std::int16_t result = -1;
    const GSResModule previous = Archi_frame::host_push_resource_module();
    // Called as the host's dialog manager calls it: the callback must answer, not throw.
    EXPECT_NO_THROW(result = DGModalDialog(100, &Archi_dialog::dg_callback,
                                           reinterpret_cast<DGUserData>(&dialog)));
    Archi_frame::host_pop_resource_module(previous);
    EXPECT_EQ(result, 0); // aborted
    // The dialog was ended at once: the click after the failure was never played.
    ASSERT_EQ(user.runs().size(), 1u);
    EXPECT_EQ(user.runs().back().actions_played, 1u);
    EXPECT_EQ(DG_message_log().back().message, DG_msg_close);
    EXPECT_TRUE(DG_message_log()[1].answered);
    EXPECT_EQ(DG_open_dialog_count(), 0);
    // Outside a run of its own the failure waits to be reported.
    EXPECT_FALSE(dialog.has_failure());
    const std::exception_ptr failure = Archi_dialog::take_pending_failure();
    ASSERT_TRUE(failure);
    EXPECT_THROW(std::rethrow_exception(failure), Archi_frame::Archi_except_badindex);
}

TEST_F(FailureFixture, RunModalRethrowsTheFailureAfterTheDialogManagerReturned)
{
    dialog.hooks["initialising"] = [] { throw std::runtime_error("no stories"); };
    user.expect(100, {Action::click_on(1)});
    try
    {
        dialog.run_modal();
        FAIL() << "the failure was swallowed";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(), "no stories");
        EXPECT_EQ(DG_open_dialog_count(), 0); // thrown only once DG was done
    }
    EXPECT_EQ(dialog.get_id(), 0);
    EXPECT_EQ(log.back(), "d:closing(0)");
    // The object can run again.
    dialog.hooks.clear();
    dialog.click_answers[1] = 1;
    user.expect(100, {Action::click_on(1)});
    EXPECT_EQ(dialog.run_modal(), 1);
}

TEST_F(FailureFixture, OnlyTheFirstFailureOfARunIsReported)
{
    dialog.hooks["item_changed"] = [] { throw std::runtime_error("first"); };
    dialog.hooks["closing"] = [] { throw std::logic_error("second"); };
    user.expect(100, {Action::set_value_of(2, 1.0)});
    EXPECT_THROW(dialog.run_modal(), std::runtime_error);
    EXPECT_FALSE(dialog.has_failure());
    // The close handler failed before clearing the id; the run cleared it all the same.
    EXPECT_EQ(dialog.get_id(), 0);
}

TEST_F(FailureFixture, AModelessDialogThatFailsIsClosed)
{
    dialog.hooks["initialising"] = [] { throw std::runtime_error("init"); };
    EXPECT_THROW(dialog.open_modeless(true), std::runtime_error);
    EXPECT_FALSE(dialog.is_created());
    EXPECT_EQ(DG_open_dialog_count(), 0);

    // Failing while the user acts on the open dialog between host callbacks: the action
    // returns normally, the dialog is closed and the failure waits to be reported.
    dialog.hooks.clear();
    ASSERT_TRUE(dialog.open_modeless(true));
    const std::int16_t id = dialog.get_id();
    dialog.hooks["item_clicked"] = [] { throw std::runtime_error("click"); };
    std::int16_t answer = -1;
    EXPECT_NO_THROW(answer = user.act(id, Action::click_on(1)));
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(DGIsDialogOpen(id), 0);
    EXPECT_FALSE(dialog.is_created());
    const std::exception_ptr pending = Archi_dialog::take_pending_failure();
    ASSERT_TRUE(pending);
    EXPECT_THROW(std::rethrow_exception(pending), std::runtime_error);
    EXPECT_FALSE(Archi_dialog::take_pending_failure());
}

TEST_F(FailureFixture, APaletteThatFailsToInitialiseStaysClosed)
{
    GS::Guid guid;
    ASSERT_EQ(guid.ConvertFromString("11111111-2222-3333-4444-555555555555"), 0u);
    dialog.hooks["initialising"] = [] { throw std::runtime_error("palette"); };
    EXPECT_THROW(dialog.open_palette(true, &guid), std::runtime_error);
    EXPECT_FALSE(dialog.is_created());
    EXPECT_EQ(DG_open_dialog_count(), 0);
}

TEST_F(FailureFixture, AModalListenerRunLeavesTheListenersWhenItSucceeds)
{
    listener.click_answers[1] = 1;
    bool active_while_open = false;
    user.expect(100, {Action::look(
                          [&](std::int16_t) {
                              active_while_open =
                                  Archi_application::instance().get_active_listener() == &listener;
                          }),
                      Action::click_on(1)});
    EXPECT_EQ(listener.run(reinterpret_cast<DGUserData>(&listener), true), 1);
    EXPECT_TRUE(active_while_open);
    EXPECT_FALSE(registered(&listener));
    EXPECT_NE(std::find(log.begin(), log.end(), "l:item_clicked(1,0)"), log.end());
}

TEST_F(FailureFixture, AFailingModalListenerRunLeavesTheListeners)
{
    listener.hooks["item_changed"] = [] { throw std::runtime_error("change"); };
    user.expect(100, {Action::set_value_of(2, 1.0), Action::click_on(1)});
    EXPECT_THROW(listener.run(reinterpret_cast<DGUserData>(&listener), true), std::runtime_error);
    EXPECT_FALSE(registered(&listener));
    EXPECT_EQ(Archi_application::instance().get_active_listener(), nullptr);
    EXPECT_EQ(DG_open_dialog_count(), 0);
    EXPECT_EQ(user.runs().back().actions_played, 1u);
}

TEST_F(FailureFixture, AFailingModelessListenerRunLeavesTheListeners)
{
    listener.hooks["initialising"] = [] { throw std::runtime_error("open"); };
    EXPECT_THROW(listener.run(reinterpret_cast<DGUserData>(&listener), false), std::runtime_error);
    EXPECT_FALSE(registered(&listener));
    EXPECT_FALSE(listener.is_created());
}

TEST_F(FailureFixture, AFailureWithoutADialogToKeepItIsStillCaught)
{
    listener.hooks["item_changed"] = [] { throw std::runtime_error("no owner"); };
    Archi_application::instance().add_listener(&listener, true);
    user.expect(100, {Action::set_value_of(2, 1.0), Action::click_on(1)});
    std::int16_t result = -1;
    const GSResModule previous = Archi_frame::host_push_resource_module();
    EXPECT_NO_THROW(result = DGModalDialog(100, &Archi_dialog::listener_callback, 0));
    Archi_frame::host_pop_resource_module(previous);
    EXPECT_EQ(result, 0);
    ASSERT_EQ(user.runs().size(), 1u);
    EXPECT_EQ(user.runs().back().actions_played, 1u);
    Archi_application::instance().remove_listener(&listener);
    EXPECT_TRUE(Archi_dialog::take_pending_failure());
}

} // namespace

// Tasks: the default handlers, the flag, and the undoable step a tool's menu command runs in.

#include "framework/app/application.h"
#include "framework/base/event.h"
#include "framework/base/task.h"
#include "framework/base/undo_scope.h"
#include "platform/api/slots.h"
#include "support/host_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using namespace Archi_frame;
using host::Undo_event;

namespace
{

// Overrides nothing but the name, so whatever else a test sees from it is the behaviour of
// Archi_task itself.
class Bare_task : public Archi_task
{
  public:
    std::string name() const override { return "Bare"; }
};

TEST(Task, ATaskThatOverridesNothingHandlesNoEvent)
{
    Bare_task task;
    Archi_event_1 e1;
    Archi_import_event e2;
    Archi_menu_event e3;
    Archi_event_4 e4;
    Archi_event_5 e5;
    Archi_project_event e6;
    Archi_event_7 e7;
    Archi_notification_event e8;
    Archi_event_9 e9;
    Archi_event_10 e10;
    Archi_dialog_event e11;
    Archi_event_12 e12;
    Archi_event_13 e13;
    Archi_event_14 e14;
    Archi_task& base = task;
    // One answer per handler, each called with its own event. False means that the task did not
    // take the event, so another listener may still get it.
    const bool answers[] = {
        base.on_event_1(e1),   base.import_file(e2),        base.menu_command(e3),
        base.on_event_4(e4),   base.on_event_5(e5),         base.on_project_event(e6),
        base.on_event_7(e7),   base.notification(e8),       base.on_event_9(e9),
        base.on_event_10(e10), base.on_dialog_message(e11), base.on_event_12(e12),
        base.on_event_13(e13), base.on_event_14(e14),
    };
    for (bool answer : answers)
    {
        EXPECT_FALSE(answer);
    }
    // The answer alone is not enough: a default handler must also leave the result in the event at
    // 0, or an event nobody took would look answered.
    for (const Archi_event* event : std::initializer_list<const Archi_event*>{
             &e1, &e2, &e3, &e4, &e5, &e6, &e7, &e8, &e9, &e10, &e11, &e12, &e13, &e14})
    {
        EXPECT_EQ(event->get_result(), 0u);
    }
}

TEST(Task, FlagOperationsAnswerTrue)
{
    Bare_task task;
    EXPECT_TRUE(task.set_flag_on());
    EXPECT_TRUE(task.is_flag_on());
    EXPECT_TRUE(task.set_flag_off());
    EXPECT_FALSE(task.is_flag_on());
}

TEST(Task, ATaskThatOverridesNothingIsPassedOver)
{
    Archi_application application;
    Bare_task bare;
    // Counts its calls and takes each notification, which shows whether an event got past the task
    // that declined it.
    struct Taker : Archi_task
    {
        int calls = 0;
        std::string name() const override { return "Taker"; }
        bool notification(Archi_notification_event&) override
        {
            ++calls;
            return true;
        }
    } taker;
    // bare is registered ahead of taker. Its false answer must not end the dispatch, and the tool
    // title must be that of the task that took the event.
    application.add_listener(&bare, false);
    application.add_listener(&taker, false);
    Archi_notification_event event;
    application.dispatch_notification(event);
    EXPECT_EQ(taker.calls, 1);
    EXPECT_EQ(application.get_tool_title(), "Taker");
    // Both tasks are declared after the application and so are destroyed before it; they are taken
    // out while they still exist.
    application.remove_listener(&bare);
    application.remove_listener(&taker);
}

// ---------------------------------------------------------------------------------------------
// A tool's menu command in its undoable step.

// A tool as the add-on's tools are written: it takes its own item of the tools' menu and runs
// inside an undoable step named by its title.
class Sample_tool : public Archi_task
{
  public:
    Sample_tool(std::string title, std::int16_t item) : title(std::move(title)), item(item) {}

    std::string name() const override { return title; }

    // Declines a foreign menu or item before any undo step is opened, so that a command meant for
    // another tool leaves no trace in the undo log. For its own item it opens the step, runs the
    // body and closes the step.
    bool menu_command(Archi_menu_event& event) override
    {
        if (event.get_menu_id() != 32500 || event.get_menu_item() != item)
        {
            return false;
        }
        Archi_undo_scope step(name());
        // Noted before the body runs, because the step is closed again by the time a test can
        // look. It is false when the host refused the step; the body runs all the same.
        step_open_in_run = step.is_open();
        ++runs;
        // An empty std::function throws when called, and tests that only count runs leave this one
        // unset.
        if (run)
        {
            run();
        }
        // Ends the step on the normal path. If the body throws, this line is skipped and the
        // scope's destructor closes the step during unwinding; after a normal close the destructor
        // must not close it again.
        step.close();
        return true;
    }

    // The body of the command, set by a test that wants something to happen inside the step, such
    // as a throw.
    std::function<void()> run;
    int runs = 0;
    bool step_open_in_run = false;

  private:
    std::string title;
    std::int16_t item;
};

class UndoStepTest : public Host_fixture
{
  protected:
    Archi_application& application = Archi_application::instance();
    std::string title_before;
    std::vector<Sample_tool*> registered;

    void SetUp() override
    {
        Host_fixture::SetUp();
        // The application is one shared instance, so a title set by a command would still be there
        // for the next test. It is kept here and written back in TearDown.
        title_before = application.get_tool_title();
    }

    void TearDown() override
    {
        for (Sample_tool* tool : registered)
        {
            application.remove_listener(tool);
        }
        application.set_tool_title(title_before);
        Host_fixture::TearDown();
    }

    void add(Sample_tool& tool)
    {
        application.add_listener(&tool, false);
        registered.push_back(&tool);
    }

    // Sends a command the way the host does, as a menu record handed to the application, which
    // offers it to the registered tools. The default menu is the one Sample_tool accepts.
    void post_menu(std::int16_t item, std::uint16_t menu = 32500)
    {
        platform::api::Menu_record record;
        record.menu_list_id = menu;
        record.item = item;
        application.post_menu_command(&record);
    }

    std::size_t closes() { return host().count_calls(platform::api::slot_host_close_undo_step); }
    // Counts the calls made to the host and not the steps that came about, so a refused opening
    // counts as well.
    std::size_t opens() { return host().count_calls(platform::api::slot_host_open_undo_step); }
};

TEST_F(UndoStepTest, AMenuItemIsTakenByItsOwnToolOnly)
{
    Sample_tool mesh("Create Mesh", 3);
    Sample_tool convert("Zuzi vo Vedev", 8);
    Sample_tool stamps("Update Area Stamps", 9);
    add(mesh);
    add(convert);
    add(stamps);

    // mesh expects item 3 and declines; convert expects 8 and takes it. stamps must not run, and
    // the title must follow the tool that ran.
    post_menu(8);
    EXPECT_EQ(convert.runs, 1);
    EXPECT_EQ(mesh.runs + stamps.runs, 0);
    EXPECT_EQ(application.get_tool_title(), "Zuzi vo Vedev");

    // A separator, and another menu's item 8: nobody takes them and no step is opened.
    post_menu(7);
    post_menu(8, 32501);
    EXPECT_EQ(mesh.runs + convert.runs + stamps.runs, 1);
    EXPECT_EQ(opens(), 1u);
}

TEST_F(UndoStepTest, TheStepIsNamedByTheTitleAndClosedOnce)
{
    Sample_tool convert("Zuzi vo Vedev", 8);
    add(convert);

    post_menu(8);

    EXPECT_TRUE(convert.step_open_in_run);
    EXPECT_EQ(opens(), 1u);
    EXPECT_EQ(closes(), 1u) << "closed by the run's end, not again by the guard";
    // Exactly two entries, opened and then closed, rule out a nested step or a second close. The
    // name belongs to the opening entry.
    ASSERT_EQ(host().undo_log().size(), 2u);
    EXPECT_EQ(host().undo_log()[0].kind, Undo_event::Kind::opened);
    EXPECT_EQ(host().undo_log()[0].name, "Zuzi vo Vedev");
    EXPECT_EQ(host().undo_log()[1].kind, Undo_event::Kind::closed);
    EXPECT_FALSE(host().undo_step_open());
}

TEST_F(UndoStepTest, AThrowingRunClosesTheStepOnceBeforeTheFaultArrives)
{
    Sample_tool mesh("Create Mesh", 3);
    mesh.run = [] { throw std::runtime_error("no boundary"); };
    add(mesh);

    // Both variables start with values that fail the checks below, so the test passes only if the
    // handler really ran and recorded the state.
    bool open_when_caught = true;
    std::size_t closes_when_caught = 0;
    try
    {
        post_menu(3);
        ADD_FAILURE() << "the fault did not reach the caller";
    }
    catch (const std::runtime_error&)
    {
        // The state is read inside the handler, since the point is that the step is already closed
        // when the exception arrives. Reading it only after the try block could not tell that from
        // a later close.
        open_when_caught = host().undo_step_open();
        closes_when_caught = closes();
    }
    EXPECT_FALSE(open_when_caught);
    EXPECT_EQ(closes_when_caught, 1u);
    EXPECT_EQ(closes(), 1u);
    // The title names the tool even though its handler never returned.
    EXPECT_EQ(application.get_tool_title(), "Create Mesh");
}

TEST_F(UndoStepTest, ARefusedStepIsNotClosedAndTheToolRunsAnyway)
{
    Sample_tool stamps("Update Area Stamps", 9);
    add(stamps);
    host().refuse_next_undo_step(platform::api::err_not_found);

    post_menu(9);

    EXPECT_EQ(stamps.runs, 1);
    EXPECT_FALSE(stamps.step_open_in_run);
    // The attempt reached the host, but no step came about, so there is nothing to close. A close
    // here would have no opening to match it.
    EXPECT_EQ(opens(), 1u);
    EXPECT_EQ(closes(), 0u);

    // Also when the run throws.
    stamps.run = [] { throw 7; };
    host().refuse_next_undo_step(platform::api::err_not_found);
    // The exception is a plain int, so it gets through only if nothing on the way swallows
    // exceptions that are not derived from std::exception.
    EXPECT_THROW(post_menu(9), int);
    EXPECT_EQ(closes(), 0u);
}

TEST_F(UndoStepTest, TheScopeClosesAtMostOnce)
{
    {
        Archi_undo_scope step("Place North Arrow");
        EXPECT_TRUE(step.is_open());
        step.close();
        EXPECT_FALSE(step.is_open());
        // A repeated close, and the destructor that follows at the end of the block, must not
        // reach the host: three chances to close, one recorded call.
        step.close();
    }
    EXPECT_EQ(closes(), 1u);

    {
        Archi_undo_scope step("Floor Space Ratio");
    }
    EXPECT_EQ(closes(), 2u) << "the guard alone closes a step that the run did not close";
    // The host keeps the steps of both blocks in order, so index 1 is the one closed by the
    // destructor alone.
    ASSERT_EQ(host().undo_steps().size(), 2u);
    EXPECT_EQ(host().undo_steps()[1].name, "Floor Space Ratio");
    EXPECT_TRUE(host().undo_steps()[1].closed);
}

TEST_F(UndoStepTest, AnEmptyOpenSlotCountsAsRefused)
{
    // With no function in the slot, the scope has nothing to call. It must stay closed instead of
    // calling through null, and so make no close call either.
    set_slot(platform::api::slot_host_open_undo_step, nullptr);
    {
        Archi_undo_scope step("Create Mesh");
        EXPECT_FALSE(step.is_open());
    }
    EXPECT_EQ(closes(), 0u);
}

} // namespace

// The application object's listener registry and lifetime. Most tests work on an object of
// their own so that the add-on's one application object stays as it was.

#include "framework/app/application.h"
#include "support/shell_probe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using Archi_frame::Archi_application;
using Archi_frame::Archi_task;
using shell_test::Probe_log;
using shell_test::Probe_task;

namespace
{

// The application and the log are declared before the probes that refer to them, so they are built
// first and destroyed last. The probes are therefore already gone when the application is
// destroyed, and its list has to be empty by then.
class RegistryTest : public ::testing::Test
{
  protected:
    Archi_application application;
    Probe_log log;
    Probe_task a{"a", log, &application};
    Probe_task b{"b", log, &application};
    Probe_task x{"x", log, &application};
    Probe_task y{"y", log, &application};

    ~RegistryTest() override
    {
        // The listeners here live on the stack; the application must not delete them.
        while (!application.get_listeners().empty())
        {
            // A listener that is both listed and active needs two removals: the first ends its
            // modal run and leaves the entry, the next pass takes the entry off. The loop
            // therefore still ends.
            application.remove_listener(application.get_listeners().front());
        }
        // Catches an active listener that was never on the list, which the loop above can't reach.
        if (application.get_active_listener() != nullptr)
        {
            application.remove_listener(application.get_active_listener());
        }
    }

    // Returns a copy, so a result can be compared with a plain vector whatever happens to the
    // registry later.
    std::vector<Archi_task*> listed() const { return application.get_listeners(); }
};

TEST_F(RegistryTest, ListenersAreKeptInRegistrationOrder)
{
    application.add_listener(&a, false);
    application.add_listener(&b, false);
    application.add_listener(&x, false);
    EXPECT_EQ(listed(), (std::vector<Archi_task*>{&a, &b, &x}));
    EXPECT_EQ(application.get_active_listener(), nullptr);
    // Plain registration calls neither set_flag_on nor set_flag_off on a listener.
    EXPECT_TRUE(log.calls.empty());
}

TEST_F(RegistryTest, ModalListenerBecomesActiveAfterSuspendingTheList)
{
    // Each listed listener notes which listener is active when its flag is cleared.
    struct Watching : Probe_task
    {
        using Probe_task::Probe_task;
        Archi_application* app = nullptr;
        // Starts as a value that is neither null nor a real listener, and is never dereferenced. A
        // null found later thus proves that set_flag_off ran while no listener was active.
        Archi_task* active_seen = reinterpret_cast<Archi_task*>(1);
        bool set_flag_off() override
        {
            active_seen = app->get_active_listener();
            // Goes on to the probe's own version, which logs "a:off" and clears the flag that the
            // test checks.
            return Probe_task::set_flag_off();
        }
    };
    Watching first{"a", log, &application};
    Watching second{"b", log, &application};
    first.app = &application;
    second.app = &application;
    application.add_listener(&first, false);
    application.add_listener(&second, false);
    first.set_flag_on();
    second.set_flag_on();
    log.calls.clear();

    application.add_listener(&x, true);

    EXPECT_EQ(application.get_active_listener(), &x);
    EXPECT_EQ(listed(), (std::vector<Archi_task*>{&first, &second}));
    EXPECT_EQ(log.calls, (std::vector<std::string>{"a:off", "b:off"}));
    EXPECT_FALSE(first.is_flag_on());
    EXPECT_FALSE(second.is_flag_on());
    EXPECT_EQ(first.active_seen, nullptr);
    EXPECT_EQ(second.active_seen, nullptr);
    // These two listeners are locals and die before the fixture's destructor runs, so they must
    // leave the registry here. The modal one goes first, while the listeners that its removal
    // resumes are still alive.
    application.remove_listener(&x);
    application.remove_listener(&first);
    application.remove_listener(&second);
}

TEST_F(RegistryTest, ModalListenerWhileAnotherIsActiveIsListed)
{
    application.add_listener(&a, false);
    application.add_listener(&x, true);
    log.calls.clear();

    // With x already active, the modal request is not honoured: y goes to the end of the list like
    // a plain listener.
    application.add_listener(&y, true);

    EXPECT_EQ(application.get_active_listener(), &x);
    EXPECT_EQ(listed(), (std::vector<Archi_task*>{&a, &y}));
    EXPECT_TRUE(log.calls.empty()) << "no listener is suspended a second time";
}

TEST_F(RegistryTest, RemovingTheActiveListenerResumesTheList)
{
    application.add_listener(&a, false);
    application.add_listener(&b, false);
    application.add_listener(&x, true);
    log.calls.clear();

    application.remove_listener(&x);

    EXPECT_EQ(application.get_active_listener(), nullptr);
    EXPECT_EQ(listed(), (std::vector<Archi_task*>{&a, &b}));
    // The flags come back on in list order, and x gets no call of its own because it was never
    // listed.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"a:on", "b:on"}));
    EXPECT_TRUE(a.is_flag_on());
    EXPECT_TRUE(b.is_flag_on());
}

TEST_F(RegistryTest, RemovingAListenerListedTwiceLeavesOneEntry)
{
    application.add_listener(&a, false);
    application.add_listener(&b, false);
    application.add_listener(&a, false);

    application.remove_listener(&a);

    // From a, b, a only the first a goes, so the order left is b, a. One removal undoes one
    // registration.
    EXPECT_EQ(listed(), (std::vector<Archi_task*>{&b, &a}));
}

TEST_F(RegistryTest, RemovingAnUnknownListenerChangesNothing)
{
    application.add_listener(&a, false);
    application.add_listener(&x, true);
    log.calls.clear();

    application.remove_listener(&y);
    application.remove_listener(nullptr);

    EXPECT_EQ(listed(), (std::vector<Archi_task*>{&a}));
    EXPECT_EQ(application.get_active_listener(), &x);
    // No "a:on" either: a removal that matches nothing must not resume the list while x is still
    // modal.
    EXPECT_TRUE(log.calls.empty());
}

TEST_F(RegistryTest, ListedListenerMayAlsoBeTheActiveOne)
{
    application.add_listener(&a, false);
    // Making a listed listener modal adds no second entry.
    application.add_listener(&a, true);
    EXPECT_EQ(application.get_active_listener(), &a);
    EXPECT_EQ(listed(), (std::vector<Archi_task*>{&a}));

    // Removing it first ends its modal run, then takes it off the list.
    application.remove_listener(&a);
    EXPECT_EQ(application.get_active_listener(), nullptr);
    EXPECT_EQ(listed(), (std::vector<Archi_task*>{&a}));
    application.remove_listener(&a);
    EXPECT_TRUE(listed().empty());
}

TEST_F(RegistryTest, ANullListenerIsNotRegistered)
{
    application.add_listener(nullptr, false);
    application.add_listener(nullptr, true);
    EXPECT_TRUE(listed().empty());
    EXPECT_EQ(application.get_active_listener(), nullptr);
    EXPECT_TRUE(log.calls.empty()) << "nothing was suspended for it";
}

TEST_F(RegistryTest, ToolTitleAndIdentityTexts)
{
    EXPECT_EQ(application.get_tool_title(), "");
    application.set_tool_title("Create Mesh");
    EXPECT_EQ(application.get_tool_title(), "Create Mesh");

    application.init("Landovar", "Vellacor Landovar", "Vellacor Landovar.apx", "14.0.104.0");
    EXPECT_EQ(application.get_internal_name(), "Landovar");
    EXPECT_EQ(application.get_product_name(), "Vellacor Landovar");
    EXPECT_EQ(application.get_file_name(), "Vellacor Landovar.apx");
    EXPECT_EQ(application.get_version(), "14.0.104.0");
    application.free();

    // The host's libraries may be started and closed down again; the texts stay.
    application.init_minimal();
    application.free();
    // One free more than there were starts; the texts must outlast that as well.
    application.free();
    EXPECT_EQ(application.get_internal_name(), "Landovar");
}

TEST(ApplicationLifetime, DeletesAListenerRegisteredTwiceOnce)
{
    Probe_log log;
    auto* a = new Probe_task("a", log);
    auto* b = new Probe_task("b", log);
    auto* c = new Probe_task("c", log);
    // On the stack on purpose: it is active but not listed, so the application's destructor must
    // leave it alone.
    Probe_task active{"m", log};
    {
        Archi_application application;
        application.add_listener(a, false);
        application.add_listener(b, false);
        application.add_listener(a, false);
        application.add_listener(c, false);
        application.add_listener(b, false);
        application.add_listener(&active, true);
        // Drops the "off" calls that the modal registration caused, so that the deletions alone
        // are left to compare.
        log.calls.clear();
    }
    // In list order, each once; the active listener belongs to whoever made it modal.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"a:deleted", "b:deleted", "c:deleted"}));
}

TEST(ApplicationLifetime, AListenerMayLeaveTheApplicationWhileItIsDeleted)
{
    Probe_log log;
    auto application = std::make_unique<Archi_application>();
    auto* a = new Probe_task("a", log);
    auto* b = new Probe_task("b", log);
    // The callbacks need this raw pointer, because reset() empties the unique_ptr before it
    // deletes the application, and get() would then return null.
    Archi_application* app = application.get();
    // As a dialog does when it is destroyed.
    a->on_delete = [app, a] { app->remove_listener(a); };
    b->on_delete = [app, b] { app->remove_listener(b); };
    application->add_listener(a, false);
    application->add_listener(b, false);
    application->add_listener(a, false);

    // Each deletion calls back into remove_listener and changes the list, so the destructor can't
    // depend on the list staying still while it works. The second entry of a must not lead to
    // another delete.
    application.reset();

    EXPECT_EQ(log.calls, (std::vector<std::string>{"a:deleted", "b:deleted"}));
}

TEST(ApplicationInstance, IsOneObject)
{
    EXPECT_EQ(&Archi_application::instance(), &Archi_application::instance());
}

} // namespace

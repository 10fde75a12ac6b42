// The project context: managers made on first use, its life inside the application object
// across project events, the project's data tree and the edit-mode writer.

#include "context_fixture.h"

#include "framework/app/project_context.h"
#include "framework/base/story_list.h"
#include "framework/database/plan.h"
#include "framework/database/spec_cache.h"
#include "framework/files/data_request.h"
#include "framework/libpart/lib_cache.h"
#include "framework/libpart/library.h"
#include "support/shell_probe.h"

#include <gtest/gtest.h>

#include <string>

using namespace Archi_frame;
using context_test::ContextFixture;
using context_test::Counting_loader;
using platform::api::fourcc;
namespace api = platform::api;

namespace
{

// ---------------------------------------------------------------------------------------------
// Managers.

TEST_F(ContextFixture, ThePlanIsMadeOnceWithTheFirstArguments)
{
    Archi_project_context context(0);
    Archi_plan* plan = context.get_plan(7, true);
    EXPECT_EQ(context.get_plan(3, false), plan);
    // The arguments of the second call, 3 and false, are dropped without an error: the value stays
    // 7 and the empty start stays true. Whoever asks for the plan first decides both.
    EXPECT_EQ(plan->get_value(), 7u);
    EXPECT_TRUE(plan->is_empty_start());
    EXPECT_EQ(plan->get_owner(), &context);
}

TEST_F(ContextFixture, EveryManagerIsMadeOnFirstUseAndKept)
{
    Archi_project_context context(0);
    EXPECT_EQ(context.get_specification(), context.get_specification());
    EXPECT_EQ(context.get_library(), context.get_library());
    EXPECT_EQ(context.get_lib_cache(), context.get_lib_cache());
    EXPECT_EQ(context.get_spec_cache(), context.get_spec_cache());
    EXPECT_EQ(context.get_library()->get_owner(), &context);
    EXPECT_EQ(context.get_spec_cache()->get_owner(), &context);
    // The library cache is itself a kind of library, so both pointers are compared as the base
    // type to show that they are two objects and not one object handed out twice.
    EXPECT_NE(static_cast<Archi_library*>(context.get_lib_cache()), context.get_library());

    project().set_stories({{0, 0.0, "Ground"}, {1, 3.0, "First"}}, 1);
    // Clearing the record here makes the count below cover only what the story list itself asks of
    // the host.
    host().clear_calls();
    Archi_story_list* stories = context.get_stories();
    EXPECT_EQ(context.get_stories(), stories);
    EXPECT_EQ(stories->get_count(), 2);
    // Two getter calls and one count lead to a single GSTO, so stories changed in the host later
    // are not seen by a list that exists already.
    EXPECT_EQ(calls(api::slot_host_environment_call, "GSTO"), 1u) << "read once";
}

TEST_F(ContextFixture, RefreshDropsThePlansSelectionCache)
{
    api::project::Part_reference picked;
    picked.kind = 13;
    picked.guid = {1, 2};
    project().selection.push_back(picked);
    Archi_project_context context(0);
    // Loading the selection puts the plan in list mode. The tests use is_list_mode as the visible
    // sign that the cache is still held, so the load has to succeed before the refresh can prove
    // anything.
    ASSERT_TRUE(context.get_plan()->load_selection());
    context.refresh();
    EXPECT_FALSE(context.get_plan()->is_list_mode());
}

// ---------------------------------------------------------------------------------------------
// The context inside the application object.

TEST_F(ContextFixture, TheApplicationMakesOneContextWithTheFirstId)
{
    EXPECT_FALSE(application->has_context());
    Archi_project_context* context = application->get_context(5);
    // The 7 is ignored once a context exists. A caller that needs another id would have to drop
    // the context first.
    EXPECT_EQ(application->get_context(7), context);
    EXPECT_EQ(context->get_id(), 5u);
}

TEST_F(ContextFixture, TheDataLoaderReachesTheContextMadeBeforeAndAfter)
{
    Counting_loader first(1, 100);
    Counting_loader second(1, 100);
    application->set_data_loader(&first);
    EXPECT_EQ(application->get_context(0)->get_data_loader(), &first);
    // The first loader is picked up when the context is made. The second is set when the context
    // exists already, so the setter has to pass it on as well as remember it for later contexts.
    application->set_data_loader(&second);
    EXPECT_EQ(application->get_context(0)->get_data_loader(), &second);
    // Both loaders are locals of this test, while the application outlives the test body. Clearing
    // the pointer keeps it from pointing at a destroyed loader.
    application->set_data_loader(nullptr);
}

TEST_F(ContextFixture, ProjectEventsKeepRefreshOrDropTheContext)
{
    // 64 leaves everything alone: no context is made.
    application->post_project_event(64, 0);
    EXPECT_FALSE(application->has_context());

    // 32 without a context: one is made, refreshed and thrown away.
    application->post_project_event(32, 0);
    EXPECT_FALSE(application->has_context());

    // Any other code refreshes the context and keeps it.
    api::project::Part_reference picked;
    picked.guid = {9, 9};
    project().selection.push_back(picked);
    Archi_project_context* context = application->get_context(0);
    ASSERT_TRUE(context->get_plan()->load_selection());
    application->post_project_event(3, 0);
    ASSERT_TRUE(application->has_context());
    // The same pointer comes back, so managers and pointers taken from the context stay valid
    // across such an event. Only the cached selection inside the plan is gone.
    EXPECT_EQ(application->get_context(0), context);
    EXPECT_FALSE(context->get_plan()->is_list_mode());

    // 64 keeps the cache as it is.
    ASSERT_TRUE(context->get_plan()->load_selection());
    application->post_project_event(64, 0);
    EXPECT_TRUE(context->get_plan()->is_list_mode());
}

TEST_F(ContextFixture, AReopenedProjectIsReadAgain)
{
    project().set_stories({{0, 0.0, "Ground"}}, 0);
    // This reading fills the story list with one story. Without it the later count of 3 would not
    // show that an old list was thrown away.
    EXPECT_EQ(application->get_context(0)->get_stories()->get_count(), 1);

    // The project closes (32) and another one opens with more stories.
    application->post_project_event(32, 0);
    project().set_stories({{0, 0.0, "Ground"}, {1, 3.0, "First"}, {2, 6.0, "Second"}}, 0);
    host().clear_calls();
    // A count of 1 here would mean that the list of the closed project had survived. Pointers
    // taken from the old context must not be used after event 32.
    EXPECT_EQ(application->get_context(0)->get_stories()->get_count(), 3);
    EXPECT_EQ(calls(api::slot_host_environment_call, "GSTO"), 1u);
}

TEST_F(ContextFixture, TheListenersGoBeforeTheContext)
{
    // A second application is made on the heap so that the test can delete it and watch the order
    // of destruction, which the shared one does not allow in mid-test.
    auto* owner = new Archi_application;
    shell_test::Probe_log log;
    auto* listener = new shell_test::Probe_task("tool", log, owner);
    // It starts as false, so the test also fails when the listener is never deleted.
    bool context_alive_at_listener_delete = false;
    // The callback runs inside the delete below, while the owner's destructor is at work. The
    // listener is not deleted by the test: adding it hands it over to the owner.
    listener->on_delete = [&] { context_alive_at_listener_delete = owner->has_context(); };
    owner->add_listener(listener, false);
    owner->get_context(0);
    // The progress window is made as well, so that the destructor has each of these parts to take
    // down.
    owner->get_progress();
    delete owner;
    EXPECT_TRUE(context_alive_at_listener_delete);
}

// ---------------------------------------------------------------------------------------------
// The data tree.

TEST_F(ContextFixture, AQueryBeforeTheTreeWasGotAnswersMinusOne)
{
    Counting_loader loader(0, 100);
    loader.declare = [](Archi_data_tree& tree) { tree.set_text("Settings\\Name", "Plot"); };
    Archi_project_context context(0, &loader);
    Archi_data_request request("Settings\\Name", "", 0);
    // The answer -1 means that the tree was never asked for, and 0 means that the query ran, even
    // when it found nothing. A query does not load the tree by itself, so get_data_tree has to
    // come first.
    EXPECT_EQ(context.query_data_tree(&request), -1);
    EXPECT_EQ(context.query_data_tree(nullptr), -1);
    EXPECT_EQ(request.answer_count(), 0) << "the request is left as it was";
    EXPECT_FALSE(context.is_loaded());

    context.get_data_tree();
    EXPECT_TRUE(context.is_loaded());
    // The request refused above is used again. It gathers exactly one answer now, which works only
    // because the early query added nothing to it.
    EXPECT_EQ(context.query_data_tree(&request), 0);
    ASSERT_EQ(request.answer_count(), 1);
    Archi_data_request missing("Settings\\Nothing", "", 0);
    EXPECT_EQ(context.query_data_tree(&missing), 0);
    EXPECT_EQ(missing.answer_count(), 0);
}

TEST_F(ContextFixture, WithoutALoaderThereIsNoTree)
{
    Archi_project_context context(0);
    const Archi_data_ref tree = context.get_data_tree();
    EXPECT_FALSE(tree);
    // Loaded means that the tree was asked for, not that there is one. That is why the query below
    // answers 0 and not -1, although the reference is empty.
    EXPECT_TRUE(context.is_loaded());
    Archi_data_request request("A", "", 0);
    EXPECT_EQ(context.query_data_tree(&request), 0);
}

TEST_F(ContextFixture, ALoaderKeptOutOfTheProjectNeverAsksTheHost)
{
    // The loader's first argument is 0 here and 1 in the tests that store the tree in the project.
    // The second, 100, is the version that the tree carries.
    Counting_loader loader(0, 100);
    Archi_project_context context(0, &loader);
    // An empty tree is declared again on every call until it has a node.
    context.get_data_tree();
    context.get_data_tree();
    EXPECT_EQ(loader.describes, 2);
    loader.declare = [](Archi_data_tree& tree) { tree.set_text("A", "x"); };
    const Archi_data_ref tree = context.get_data_tree();
    // The third call is the first to find a declare function that adds a node, so the count goes
    // from 2 to 3. The tree then has a node, and the fourth call leaves the count at 3.
    EXPECT_EQ(loader.describes, 3);
    context.get_data_tree();
    EXPECT_EQ(loader.describes, 3);
    EXPECT_EQ(tree->get_version(), 100);
    EXPECT_EQ(host().count_calls(api::slot_host_addon_data_get), 0u);
    EXPECT_EQ(host().count_calls(api::slot_host_addon_data_load), 0u);
    // The after-load hook belongs to data read back from the project, so a tree that was only
    // declared does not run it.
    EXPECT_EQ(loader.after_loads, 0);
}

TEST_F(ContextFixture, ATreeStoredInTheProjectIsLoadedAfterTheProjectReopens)
{
    Counting_loader loader(1, 100);
    loader.declare = [](Archi_data_tree& tree) { tree.set_text("Project Settings\\Grid", "On"); };
    application->set_data_loader(&loader);
    {
        // Nothing stored yet: the tree is declared, and stored when its last reference goes.
        const Archi_data_ref tree = application->get_context(0)->get_data_tree();
        EXPECT_EQ(loader.after_loads, 0);
        EXPECT_EQ(loader.describes, 1);
        // The declared value "On" is changed to "Off" so that the reading further down can tell
        // stored data from a fresh declaration.
        tree->set_text("Project Settings\\Grid", "Off");
    }
    // The closing brace above released the last reference, and that release wrote the entry. A
    // reference kept alive in the test would delay the storing.
    ASSERT_EQ(project().addon_data.count(""), 1u);

    application->post_project_event(32, 0);
    // With no declare function left, the node found below can have come only from the stored data.
    loader.declare = nullptr;
    const Archi_data_ref tree = application->get_context(0)->get_data_tree();
    // The event dropped the context, so this tree is a new object. It is filled by one load, and
    // describes stays at 1 because the tree is no longer empty.
    EXPECT_EQ(loader.after_loads, 1);
    EXPECT_EQ(loader.loaded_nodes, 1);
    EXPECT_EQ(loader.describes, 1) << "a loaded tree has its nodes";
    Archi_data_node* grid = tree->find("Project Settings\\Grid");
    ASSERT_NE(grid, nullptr);
    std::string value;
    grid->get_text(value);
    EXPECT_EQ(value, "Off");
    // The loader is a local here too, so the application has to let go of it before the test
    // returns.
    application->set_data_loader(nullptr);
}

TEST_F(ContextFixture, StoredDataOfAnotherVersionOrARefusalIsNotLoaded)
{
    struct Case
    {
        std::int32_t stored_version;
        bool refuse;
    };
    // The refusal case has to come last: it empties the slot and nothing in the loop puts it back.
    // The first case stores version 99 against the loader's 100, the second has the right version
    // but cannot be read.
    for (const Case c : {Case{99, false}, Case{100, true}})
    {
        SCOPED_TRACE(c.stored_version);
        project().addon_data[""] = {c.stored_version, 0x5757, std::string(16, '\0')};
        if (c.refuse)
            set_slot(api::slot_host_addon_data_get, nullptr);
        Counting_loader loader(1, 100);
        Archi_project_context context(0, &loader);
        // Cleared after the context is made, so that the load count covers get_data_tree alone.
        host().clear_calls();
        const Archi_data_ref tree = context.get_data_tree();
        EXPECT_EQ(loader.after_loads, 0);
        EXPECT_EQ(host().count_calls(api::slot_host_addon_data_load), 0u);
        // Both cases fall back to declaring the tree. This loader has no declare function, so the
        // call is counted but the tree stays without nodes.
        EXPECT_EQ(loader.describes, 1);
        EXPECT_EQ(tree->node_count(), 0);
    }
}

// ---------------------------------------------------------------------------------------------
// The edit-mode writer.

class EditModeTest : public ContextFixture
{
  protected:
    void SetUp() override
    {
        // The base class goes first, since add_part and env rely on the host it sets up.
        ContextFixture::SetUp();
        part = add_part(u"vela_edit_mode");
        const auto parameter = [](const char* name, std::uint32_t type)
        {
            host::Host_parameter p;
            p.name = name;
            p.type = type;
            return p;
        };
        // EditModeSet has to stay last in this list: a later test removes it with pop_back to get
        // a part without the switch.
        env().part_parameters[part] = {
            parameter("EditModeName", 12),   parameter("EditModeType", 12),
            parameter("EditModeIntVal", 1),  parameter("EditModeRealVal", 4),
            parameter("EditModeStrVal", 12), parameter("EditModeSet", 13)};
    }

    // A missing name is reported as a failure and then answered with a blank parameter, so the
    // test goes on to its other checks instead of reading through a null pointer.
    const host::Host_parameter& parameter(const std::string& name)
    {
        const host::Host_parameter* found = env().find_parameter(part, name);
        EXPECT_NE(found, nullptr) << name;
        static const host::Host_parameter none;
        return found != nullptr ? *found : none;
    }

    std::int32_t part = 0;
    // As a member it is made before SetUp runs, so the part does not exist yet at that moment. The
    // part is looked up when a mode is set, not when the context is made.
    Archi_project_context context{0};
};

TEST_F(EditModeTest, EachKindOfValueReachesThePart)
{
    // The C++ type of the value picks both the type text and the parameter written: a 32-bit
    // integer gives "Integer" and EditModeIntVal, a double "Real" and EditModeRealVal, a string
    // "String" and EditModeStrVal. The cast makes the choice explicit.
    EXPECT_EQ(context.set_edit_mode("Offset", std::int32_t(42)), 0u);
    EXPECT_EQ(parameter("EditModeName").text, u"Offset");
    EXPECT_EQ(parameter("EditModeType").text, u"Integer");
    EXPECT_EQ(parameter("EditModeIntVal").number, 42.0);
    EXPECT_EQ(parameter("EditModeSet").number, 1.0);

    EXPECT_EQ(context.set_edit_mode("Scale", 2.5), 0u);
    EXPECT_EQ(parameter("EditModeType").text, u"Real");
    EXPECT_EQ(parameter("EditModeRealVal").number, 2.5);

    EXPECT_EQ(context.set_edit_mode("Label", std::string("Nord")), 0u);
    EXPECT_EQ(parameter("EditModeType").text, u"String");
    EXPECT_EQ(parameter("EditModeStrVal").text, u"Nord");

    // Four changes per mode, the list read twice, opened and closed once.
    EXPECT_EQ(calls(api::slot_host_goodies_call, "CHGP"), 12u);
    EXPECT_EQ(calls(api::slot_host_goodies_call, "GPAR"), 6u);
    EXPECT_EQ(calls(api::slot_host_goodies_call, "OPAR"), 3u);
    EXPECT_EQ(calls(api::slot_host_goodies_call, "CPAR"), 3u);
    for (const host::Parameter_change_seen& change : env().parameter_changes)
        EXPECT_EQ(change.answer, 0u) << change.name;
}

TEST_F(EditModeTest, ATextLongerThanTheValueFieldIsCutTo255Bytes)
{
    const std::string long_text(300, 'w');
    const Archi_edit_mode mode = Archi_edit_mode::text(u"Long", long_text);
    // Of the 300 characters 255 remain, and the byte at index 255 is the closing zero. Without
    // that zero a reader of the field would run past its end.
    EXPECT_EQ(mode.get_text(), std::string(255, 'w'));
    EXPECT_EQ(mode.value[255], 0);

    EXPECT_EQ(context.set_edit_mode("Long", long_text), 0u);
    EXPECT_EQ(parameter("EditModeStrVal").text, std::u16string(255, u'w'));
}

TEST_F(EditModeTest, TheViewIsRebuiltAsTheWindowAsks)
{
    struct Case
    {
        std::uint32_t window;
        std::size_t database_rebuilds;
        std::size_t model_rebuilds;
    };
    // Window types 2 and 10 rebuild the database, 1 and 12 the model, and no case does both. The
    // counters are reset in each round because every mode set adds one rebuild.
    for (const Case c : {Case{2, 1, 0}, Case{10, 1, 0}, Case{1, 0, 1}, Case{12, 0, 1}})
    {
        SCOPED_TRACE(c.window);
        env().window.type = c.window;
        project().rebuild_database_count = 0;
        project().rebuild_model_count = 0;
        EXPECT_EQ(context.set_edit_mode("Mode", 1.0), 0u);
        EXPECT_EQ(project().rebuild_database_count, c.database_rebuilds);
        EXPECT_EQ(project().rebuild_model_count, c.model_rebuilds);
    }
}

TEST_F(EditModeTest, TheWindowQuerysAnswerIsTheResult)
{
    env().refused[fourcc("GWIN")] = api::err_not_found;
    // The return value tells how the window query went, not whether the mode was written. A caller
    // must not take an error here as "nothing changed".
    EXPECT_EQ(context.set_edit_mode("Mode", 1.0), api::err_not_found);
    EXPECT_EQ(project().rebuild_model_count, 1u) << "no window known: the model is rebuilt";
    EXPECT_EQ(parameter("EditModeSet").number, 1.0) << "the mode was written all the same";
}

TEST_F(EditModeTest, TheChangesOwnErrorsAreNotReported)
{
    // Without its set switch the part's list is not read a second time.
    env().part_parameters[part].pop_back();
    // Name, type and value are accepted and the set switch is refused, yet the result is still 0.
    // A caller cannot learn of a failed change from it.
    EXPECT_EQ(context.set_edit_mode("Mode", std::int32_t(3)), 0u);
    EXPECT_EQ(calls(api::slot_host_goodies_call, "CHGP"), 4u);
    EXPECT_EQ(calls(api::slot_host_goodies_call, "GPAR"), 1u);
    EXPECT_EQ(calls(api::slot_host_goodies_call, "CPAR"), 1u);
    // The switch is written after the other three, so its refusal is the last entry. The list was
    // closed all the same.
    EXPECT_EQ(env().parameter_changes.back().answer, api::err_not_found);
}

TEST_F(ContextFixture, WithoutTheEditModePartNothingIsChanged)
{
    Archi_project_context context(0);
    // Another part is present, so the search has a candidate that it must pass over by name, not
    // just an empty library.
    add_part(u"Some Other Part");
    EXPECT_EQ(context.set_edit_mode("Mode", 1.0), api::err_edit_mode_part);

    // A host error of the search comes back unchanged.
    set_slot_typed<api::slot_host_libpart_search>(
        +[](api::project::Libpart_record*, std::uint8_t) -> api::Host_result
        { return 0x81060100; });
    EXPECT_EQ(context.set_edit_mode("Mode", 1.0), 0x81060100u);

    // The three counts cover both attempts. A failed search ends the call before any parameter is
    // opened, and before the window query and the rebuild too.
    EXPECT_EQ(host().count_calls(api::slot_host_goodies_call), 0u);
    EXPECT_EQ(host().count_calls(api::slot_host_database_call), 0u);
    EXPECT_EQ(host().count_calls(api::slot_host_automate_call), 0u);
}

TEST_F(EditModeTest, ARefusedOpenChangesNothingButStillRebuilds)
{
    env().refused[fourcc("OPAR")] = api::err_not_found;
    // The failed opening is swallowed like the errors of the single changes, and 0 is the answer
    // of the window query that follows. This differs from a missing part, which ends the call with
    // an error.
    EXPECT_EQ(context.set_edit_mode("Mode", 1.0), 0u);
    EXPECT_EQ(calls(api::slot_host_goodies_call, "CHGP"), 0u);
    EXPECT_EQ(calls(api::slot_host_goodies_call, "CPAR"), 0u) << "nothing was opened";
    EXPECT_EQ(project().rebuild_model_count, 1u);
}

} // namespace

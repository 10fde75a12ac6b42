// The tools' project-data declaration through the project context: what a new project gets, what
// a stored tree keeps, and what happens to stored data the add-on cannot use.

#include "framework/app/context_fixture.h"
#include "framework/app/project_context.h"
#include "framework/app/project_data_reader.h"
#include "framework/files/data_fixture.h"
#include "framework/files/data_request.h"
#include "tools/mass/project_data.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{

using namespace Archi_frame;
using data_test::declaration_bytes;
namespace api = platform::api;

// Follows the tools' data declaration into a project: what it describes, when a context writes the
// tree to the host, and when stored data is loaded, replaced or left alone. Control runs through
// the data references. A context loads or describes the tree when one is asked for, and a changed
// tree is stored when the last one goes. That is why the tests hold their references in inner
// blocks and look at the stored bytes after them. Tests that need earlier data put it in the
// project before asking the context for its tree.
class ProjectData : public data_test::Data_fixture
{
  protected:
    project_data declaration;
};

TEST_F(ProjectData, DescribeDeclaresTheSectionGridlinesSettingAtVersionOneHundred)
{
    // Starts at version 7, so the 100 checked below can only come from describe().
    Archi_data_tree tree(7, 0);
    {
        const Archi_data_ref ref(&tree);
        EXPECT_TRUE(declaration.describe(ref));
        EXPECT_TRUE(tree.is_changed());
    }
    EXPECT_EQ(tree.get_version(), 100);
    const Archi_data_node* settings = tree.find("Project Settings");
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->get_kind(), Archi_data_node::kind_vector);
    const Archi_data_node* gridlines = tree.find("Project Settings\\Section Gridlines");
    ASSERT_NE(gridlines, nullptr);
    // The parent node is held to the same attributes as the setting beneath it.
    for (const Archi_data_node* node : {settings, gridlines})
    {
        EXPECT_EQ(node->get_typename(), "4");
        EXPECT_EQ(node->get_listname(), "Number");
        EXPECT_TRUE(node->get_limit2list());
        EXPECT_FALSE(node->get_islocked());
        EXPECT_FALSE(node->get_isnull());
        EXPECT_EQ(node->get_unitofmeasure(), "");
    }
    std::int32_t value = 0;
    ASSERT_TRUE(gridlines->get_integer(value));
    EXPECT_EQ(value, 1);
    // The record's descriptive fields stay 0.
    const auto& record = tree.get_record();
    EXPECT_EQ(record.version_text, 0u);
    EXPECT_EQ(record.maker, 0u);
    EXPECT_EQ(record.web_address, 0u);
    EXPECT_EQ(record.postal_address, 0u);
}

TEST_F(ProjectData, ANewProjectStoresTheDeclarationWhenTheLastReferenceGoes)
{
    {
        Archi_project_context context(0, &declaration);
        {
            // Lives only to the end of this block. The stored bytes are checked right after it,
            // with the context still alive, so the store is due to the reference and not to the
            // context's end.
            const Archi_data_ref tree = context.get_data_tree();
            ASSERT_TRUE(tree);
            EXPECT_EQ(tree->node_count(), 1);
            EXPECT_FALSE(has_stored()) << "stored only when the last reference goes";
        }
        EXPECT_EQ(stored_bytes(), declaration_bytes);
        EXPECT_EQ(project().addon_data[""].version, 100);
        EXPECT_EQ(project().addon_data[""].platform_sign, 0x5757);
    }
    // Counted after the context is gone: its destruction adds no second store.
    EXPECT_EQ(stores(), 1u);
}

TEST_F(ProjectData, AStoredTreeIsLoadedNotDescribedAndNotWrittenBackUnchanged)
{
    {
        // Version 100 equals the loader's, so the tree is accepted as it is. The setting is 0
        // where the declaration would give 1, and the title is not declared at all, so a tree
        // described anew would be noticed.
        Archi_data_tree earlier(100, 1);
        earlier.set_number("Project Settings\\Section Gridlines", 0);
        earlier.set_text("Project Settings\\Title", "Plot 9");
        ASSERT_TRUE(earlier.store());
    }
    const std::string stored = stored_bytes();
    // Forgets the store made while preparing, so that stores() below counts just the context's
    // own.
    host().clear_calls();
    context_test::Counting_loader loader(1, 100);
    Archi_project_context context(0, &loader);
    {
        const Archi_data_ref tree = context.get_data_tree();
        EXPECT_EQ(loader.after_loads, 1);
        EXPECT_EQ(loader.describes, 0);
        // Neither the stored 0 nor the declared 1, so the value has to come from the tree.
        std::int32_t value = -1;
        ASSERT_TRUE(tree->find("Project Settings\\Section Gridlines")->get_integer(value));
        EXPECT_EQ(value, 0);
        Archi_data_request request("Project Settings\\Title", "", 0);
        EXPECT_EQ(context.query_data_tree(&request), 0);
        EXPECT_EQ(request.answer_count(), 1);
    }
    EXPECT_EQ(stores(), 0u);
    EXPECT_EQ(stored_bytes(), stored);
}

TEST_F(ProjectData, StoredDataOfAnotherVersionIsReplacedByTheDeclaration)
{
    // Version 99 against the declared 100 is enough for replacement. The bytes are no tree, yet no
    // report is made, unlike damaged data in the next test.
    put_stored("old bytes of another kind", 99);
    Archi_project_context context(0, &declaration);
    {
        const Archi_data_ref tree = context.get_data_tree();
        EXPECT_EQ(tree->node_count(), 1);
    }
    EXPECT_EQ(project().addon_data[""].version, 100);
    EXPECT_EQ(stored_bytes(), declaration_bytes);
    EXPECT_EQ(report_count(), 0u);
}

TEST_F(ProjectData, DamagedStoredDataIsKeptWhileTheDeclarationServesInMemory)
{
    // Two ways for a load to fail, bytes that break off and a host that refuses the load, must
    // have the same outcome.
    for (const bool host_refuses : {false, true})
    {
        SCOPED_TRACE(host_refuses);
        // The first 60 bytes of a good tree: it begins correctly and then breaks off.
        const std::string damaged = declaration_bytes.substr(0, 60);
        put_stored(damaged);
        if (host_refuses)
            refuse_loads(api::err_not_found);
        context_test::Counting_loader loader(1, 100);
        // A node name the stored data lacks, which proves that the tree in memory came from the
        // loader's declaration.
        loader.declare = [](Archi_data_tree& tree) { tree.set_number("Fresh", 1); };
        Archi_project_context context(0, &loader);
        // Reports add up over the two rounds, so the check is for one more than before.
        const std::size_t reports = report_count();
        {
            const Archi_data_ref tree = context.get_data_tree();
            EXPECT_EQ(loader.after_loads, 0) << "loaded follows only a load that succeeded";
            EXPECT_EQ(loader.describes, 1);
            EXPECT_NE(tree->find("Fresh"), nullptr);
            // The tree can be read but is marked blocked; once its reference is gone the damaged
            // bytes are still in place and no store has been made.
            EXPECT_TRUE(tree->is_blocked());
            EXPECT_NE(tree->get_load_error(), "");
        }
        EXPECT_EQ(report_count(), reports + 1);
        EXPECT_EQ(stored_bytes(), damaged);
        EXPECT_EQ(stores(), 0u);
    }
}

TEST_F(ProjectData, TheReaderAnswersTheDeclaredSetting)
{
    Archi_application application;
    application.set_data_loader(&declaration);
    // The returned reference is dropped at the end of the statement, so the declared tree has been
    // set up before the reader asks for it.
    application.get_context(0)->get_data_tree();
    std::int32_t count = 0;
    GSHandle codes = nullptr, reals = nullptr, texts = nullptr;
    ASSERT_EQ(read_project_data(application, "Project Settings", nullptr,
                                "Section Gridlines[limit2list]", 0, &count, &codes, &reals, &texts),
              0);
    ASSERT_EQ(count, 1);
    double value = 0;
    // One star on the handle gives the start of its data, which holds count doubles, here one.
    std::memcpy(&value, *reals, sizeof value);
    EXPECT_EQ(value, 1.0);
    // A number has no text, but the handle is still made, with size 0, and has to be released like
    // the others.
    EXPECT_EQ(BMGetHandleSize(texts), 0);
    // The handles belong to the caller once the reader has filled them.
    BMKillHandle(&codes);
    BMKillHandle(&reals);
    BMKillHandle(&texts);
    // Takes the pointer to the fixture's declaration out of the application before that is
    // destroyed.
    application.set_data_loader(nullptr);
}

} // namespace

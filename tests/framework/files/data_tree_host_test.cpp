#include "framework/files/data_form.h"
#include "framework/files/data_load.h"
#include "framework/files/data_ref.h"
#include "framework/files/data_tree.h"

#include "host/project_store.h"
#include "platform/api/slots.h"
#include "support/host_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using namespace Archi_frame;
namespace api = platform::api;

class Data_tree_store : public Host_fixture
{
  protected:
    host::Project_store& project() { return host::project_store(host()); }
    std::size_t stores() { return host().count_calls(api::slot_host_addon_data_store); }
};

std::string text_at(const Archi_data_tree& tree, const std::string& path)
{
    std::string text = "(none)";
    if (const Archi_data_node* node = tree.find(path))
        node->get_text(text);
    return text;
}

TEST_F(Data_tree_store, TheLastReleaseOfAChangedTreeStoresItAndALaterTreeLoadsIt)
{
    {
        Archi_data_tree tree(100, 1);
        {
            Archi_data_ref ref(&tree);
            ref->set_text("Project Settings\\Section Gridlines", "on");
            ref->set_decimal("Project Settings\\Spacing", 7.5);
            Archi_data_ref other = ref;
        }
        EXPECT_EQ(stores(), 1u);
        EXPECT_FALSE(tree.is_changed());
        {
            Archi_data_ref again(&tree);
        }
        EXPECT_EQ(stores(), 1u); // nothing changed since
    }
    ASSERT_EQ(project().addon_data.count(""), 1u);
    EXPECT_EQ(project().addon_data[""].version, 100);
    EXPECT_EQ(project().addon_data[""].platform_sign, 0x5757);

    Archi_data_tree later(100, 1);
    ASSERT_TRUE(later.load());
    EXPECT_EQ(text_at(later, "Project Settings\\Section Gridlines"), "on");
    double spacing = 0;
    ASSERT_TRUE(later.find("Project Settings\\Spacing")->get_number(spacing));
    EXPECT_EQ(spacing, 7.5);
    EXPECT_FALSE(later.is_changed());
}

TEST_F(Data_tree_store, NothingIsLoadedWithoutStoredDataOrFromAnotherVersion)
{
    Archi_data_tree tree(100, 1);
    tree.set_text("Mine", "kept");
    EXPECT_FALSE(tree.load());
    EXPECT_EQ(text_at(tree, "Mine"), "kept");

    Archi_data_tree older(99, 1);
    older.set_text("Old", "x");
    ASSERT_TRUE(older.store());
    EXPECT_FALSE(tree.load());
    EXPECT_EQ(text_at(tree, "Mine"), "kept");
    EXPECT_EQ(tree.get_load_error(), "");
    EXPECT_EQ(host().count_calls(api::slot_host_addon_data_load), 0u);
}

TEST_F(Data_tree_store, DamagedStoredDataIsReportedAndNeverWrittenOver)
{
    Archi_data_tree first(100, 1);
    first.set_text("A", "stored");
    ASSERT_TRUE(first.store());
    std::string& stored = project().addon_data[""].bytes;
    stored.resize(stored.size() - 3); // cut short
    const std::string damaged = stored;

    Archi_data_tree tree(100, 1);
    tree.set_text("B", "mine");
    tree.set_changed(false);
    EXPECT_FALSE(tree.load());
    EXPECT_NE(tree.get_load_error().find("damaged"), std::string::npos);
    EXPECT_EQ(text_at(tree, "B"), "mine");
    EXPECT_EQ(tree.find("A"), nullptr);
    EXPECT_TRUE(tree.is_blocked());
    {
        Archi_data_ref ref(&tree);
        ref->set_text("B", "changed");
    }
    EXPECT_EQ(project().addon_data[""].bytes, damaged);
}

TEST_F(Data_tree_store, AStoreTheHostRefusesKeepsTheTreeChangedForTheNextRelease)
{
    Archi_data_tree tree(100, 1);
    project().addon_store_answer = api::err_bad_argument;
    {
        Archi_data_ref ref(&tree);
        ref->set_number("N", 1);
    }
    EXPECT_TRUE(tree.is_changed());
    EXPECT_EQ(project().addon_data.count(""), 0u);
    project().addon_store_answer = 0;
    {
        Archi_data_ref ref(&tree);
    }
    EXPECT_FALSE(tree.is_changed());
    EXPECT_EQ(project().addon_data.count(""), 1u);
}

TEST_F(Data_tree_store, ATreeKeptOutsideTheProjectIsNeverStored)
{
    Archi_data_tree tree(100, 0);
    {
        Archi_data_ref ref(&tree);
        ref->set_text("X", "y");
    }
    EXPECT_TRUE(tree.is_changed());
    EXPECT_EQ(stores(), 0u);
}

TEST_F(Data_tree_store, AnAllocationFailureWhileStoringKeepsEverything)
{
    Archi_data_tree tree(100, 1);
    tree.set_text("X", "y");
    BMInjectAllocationFailure(0, 10);
    EXPECT_FALSE(tree.store());
    BMClearAllocationFailure();
    EXPECT_TRUE(tree.is_changed());
    EXPECT_NE(tree.get_store_error(), "");
    EXPECT_TRUE(tree.store());
}

TEST(Data_load, TheBaseDeclaresNothingAndAcceptsALoad)
{
    Archi_data_load loader(1, 100);
    EXPECT_EQ(loader.get_store_in_project(), 1);
    EXPECT_EQ(loader.get_version(), 100u);
    Archi_data_tree tree(100, 0);
    EXPECT_FALSE(loader.describe(Archi_data_ref(&tree), 0));
    EXPECT_TRUE(loader.after_load(tree));
    EXPECT_EQ(tree.node_count(), 0);
    loader.set_flag_on();
    EXPECT_TRUE(loader.get_flag());
    loader.set_flag_off();
    EXPECT_FALSE(loader.get_flag());
}

} // namespace

// The framework's start: the folders below the application reach the application's project
// context, the application itself and the element classes only through what it hands them.

#include "framework/app/application.h"
#include "framework/app/framework_start.h"
#include "framework/app/project_context.h"
#include "framework/base/listener_registry.h"
#include "framework/base/project_services.h"
#include "framework/database/drawing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

using namespace Archi_frame;

TEST(FrameworkStart, TheLowerFoldersReachTheApplicationsOwnContextAndListeners)
{
    Archi_application& application = Archi_application::instance();
    EXPECT_EQ(Archi_listener_registry::current(), &application);
    Archi_project_services* project = Archi_project_services::current();
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(project, application.get_context());
    // A dropped context is made afresh on the next use, as the application's own getter does.
    application.drop_context();
    EXPECT_FALSE(application.has_context());
    Archi_project_services* fresh = Archi_project_services::current();
    EXPECT_TRUE(application.has_context());
    EXPECT_EQ(fresh, application.get_context());
    application.drop_context();
}

TEST(FrameworkStart, FillsThePlanCursorsFactoriesForEveryTypeWithAClass)
{
    // A project context alone starts the framework too, so that its plan finds the classes.
    Archi_project_context context(0);
    const std::set<std::uint32_t> without_class = {27, 31, 34};
    for (std::uint32_t type = 1; type <= 35; ++type)
        EXPECT_EQ(Archi_drawing::factory_of(type) != nullptr, without_class.count(type) == 0)
            << "type " << type;
    EXPECT_EQ(Archi_drawing::factory_of(0), nullptr);
    EXPECT_EQ(Archi_drawing::factory_of(36), nullptr);
}

TEST(FrameworkStart, StartingAgainChangesNothing)
{
    start_framework();
    const Element_factory wall = Archi_drawing::factory_of(1);
    start_framework();
    EXPECT_EQ(Archi_drawing::factory_of(1), wall);
    EXPECT_EQ(Archi_listener_registry::current(), &Archi_application::instance());
}

/*
 * Checks that a drawing reads the second line type and writes it back to the host unchanged. The
 * fixture's project store holds the attributes and journals each change, so a test compares what
 * arrived with what was there before. Steps that fail must stop the rewrite before the host's
 * change slot is called.
 */
#include "framework/app/project_context.h"
#include "framework/database/drawing.h"
#include "framework/database/plan.h"

#include "host/project_store.h"
#include "platform/api/slots.h"
#include "support/host_fixture.h"

#include <gtest/gtest.h>

namespace
{

namespace api = platform::api;

class DrawingLineType : public Host_fixture
{
  protected:
    host::Project_store& project() { return host::project_store(host()); }
};

TEST_F(DrawingLineType, TheSecondLineTypeIsWrittenBackUnchanged)
{
    project().add_attribute(1, "Pen");
    project().add_attribute(3, "Solid");
    // Indices run per attribute kind, so the pen of kind 1 does not shift Dashed from index 2 of
    // kind 3.
    project().add_attribute(3, "Dashed", 0x10);
    Archi_frame::Archi_project_context context(0);
    ASSERT_TRUE(context.get_plan()->rewrite_second_line_type());
    EXPECT_EQ(host().count_calls(api::slot_host_attribute_change), 1u);
    ASSERT_EQ(project().attribute_journal().size(), 1u);
    EXPECT_EQ(project().attribute_journal()[0].index, 2);
    EXPECT_EQ(project().attribute_at(3, 2)->name, "Dashed");
    EXPECT_EQ(project().attribute_at(3, 2)->flags, 0x10);
}

TEST_F(DrawingLineType, ItStopsAtTheFirstStepThatFails)
{
    Archi_frame::Archi_drawing without_context(nullptr, 0, false);
    EXPECT_FALSE(without_context.rewrite_second_line_type());
    Archi_frame::Archi_project_context context(0);
    EXPECT_FALSE(context.get_plan()->rewrite_second_line_type()); // no line types
    project().add_attribute(3, "Solid");
    EXPECT_FALSE(context.get_plan()->rewrite_second_line_type()); // only one
    EXPECT_EQ(host().count_calls(api::slot_host_attribute_change), 0u);
}

} // namespace

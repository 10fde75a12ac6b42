// The stamps' parameters: a stamp lacking a parameter the tool writes, or holding one of another
// type, stops the run with the parameter error; the stamps stored before it keep their values,
// the step is closed and the layers are as they were.

#include "tools/area_stamps_fixture.h"

#include "framework/base/exception.h"

#include <gtest/gtest.h>

namespace
{

using namespace area_test;

class StampWrites : public Area_stamps
{
};

struct Fault_case
{
    const char* part_file;
    const char* parameter;
    const char* type;
};

TEST_F(StampWrites, AStampWithAMissingOrMistypedParameterStopsTheRunThere)
{
    const Fault_case cases[] = {
        // The reset of the zone arrays meets the missing array first, of a type it cannot know.
        {"Vellacor Area Stamp without GUID.gsm", "zoneGuid", "unknown"},
        {"Vellacor Area Stamp Text Floor.gsm", "floorArea", "real"},
    };
    for (const Fault_case& c : cases)
    {
        SCOPED_TRACE(c.parameter);
        TearDown();
        SetUp();
        const std::int16_t hidden = project().add_attribute(2, "Hidden", 1);
        const std::int16_t locked = project().add_attribute(2, "Locked", 2);
        zone({"Plot", category("Site", "site"), rectangle(0, 0, 10, 10)});
        const Host_guid before = stamp();
        const Host_guid faulty = object(part(c.part_file));
        const Host_guid after = stamp();
        std::string message;
        try
        {
            run_tool();
            ADD_FAILURE() << "the run went on";
        }
        catch (const Archi_frame::Archi_except_param& error)
        {
            message = error.get_message();
        }
        EXPECT_NE(message.find("'" + std::string(c.parameter) + "'"), std::string::npos)
            << "[" << message << "]" << message;
        EXPECT_NE(message.find(std::string("of type ") + c.type), std::string::npos) << message;
        EXPECT_NE(message.find("'Vellacor Area Stamp'"), std::string::npos) << message;
        EXPECT_NEAR(number(before, "floorArea"), 100.0, 1e-6);
        EXPECT_NEAR(number(before, "areaSite"), 100.0, 1e-6);
        EXPECT_EQ(number(after, "floorArea"), 0.0);
        EXPECT_EQ(text_cell(after, "zoneName", 0, 0), u"");
        (void)faulty;
        ASSERT_EQ(host().undo_steps().size(), 1u);
        EXPECT_TRUE(host().undo_steps()[0].closed);
        EXPECT_EQ(project().attribute_at(2, hidden)->flags, 1);
        EXPECT_EQ(project().attribute_at(2, locked)->flags, 2);
    }
}

// A cell that cannot be addressed is skipped and the run goes on: a scalar "zoneName" takes
// only the first zone's name.
TEST_F(StampWrites, ACellThatCannotBeAddressedIsSkipped)
{
    auto list = host::environment_store(host()).part_parameters[part("Vellacor Area Stamp.gsm")];
    for (host::Host_parameter& p : list)
        if (p.name == "zoneName")
        {
            p.array = false;
            p.rows = p.columns = 0;
            p.texts.clear();
        }
    const Host_guid stamp_guid = object(part("Vellacor Area Stamp.gsm"), 2.0, 1, list);
    const std::int16_t a = category("Ay", "a");
    zone({"First", a, rectangle(0, 0, 1, 1)});
    zone({"Second", a, rectangle(0, 0, 1, 1)});
    zone({"Other", category("Bee", "b"), rectangle(0, 0, 1, 1)});
    ASSERT_TRUE(run_tool());
    EXPECT_EQ(parameter(stamp_guid, "zoneName").text, u"First");
    EXPECT_EQ(cell(stamp_guid, "zoneNum", 0, 0), 2.0);
    EXPECT_EQ(cell(stamp_guid, "zoneNum", 0, 1), 1.0);
    EXPECT_NEAR(number(stamp_guid, "floorArea"), 3.0, 1e-6);
}

} // namespace

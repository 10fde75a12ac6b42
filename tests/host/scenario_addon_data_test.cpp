// The add-on's stored project data in a scenario: read with its name, version, sign and bytes,
// refused with its place when malformed, and in the project the module starts on.

#include "host/scenario.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace
{

using nlohmann::json;

// Wraps the data in the smallest scenario document. The step list is empty, so a refusal can only
// come from the add-on data.
json with_data(const json& data)
{
    return {{"project", {{"addon_data", data}}}, {"steps", json::array()}};
}

TEST(ScenarioAddonData, StoredRecordsAreReadByName)
{
    host::Scenario scenario;
    std::string error;
    ASSERT_TRUE(host::read_scenario(
        with_data({{{"name", ""}, {"version", 100}, {"sign", 22359}, {"hex", "00ff5A"}},
                   {{"name", "Other"}}}),
        ".", scenario, error))
        << error;
    const auto& data = scenario.project.addon_data;
    ASSERT_EQ(data.size(), 2u);
    EXPECT_EQ(data.at("").version, 100);
    // 22359 is 0x57 * 256 + 0x57, or 0x5757, so the sign arrives as the plain number written in
    // the scenario.
    EXPECT_EQ(data.at("").platform_sign, 0x5757);
    // The length of 3 is needed because the bytes start with a zero, at which a string built from
    // the bare literal would end, empty. The hex text mixes cases, "ff" and "5A", and both are
    // read.
    EXPECT_EQ(data.at("").bytes, std::string("\x00\xff\x5a", 3));
    EXPECT_TRUE(data.at("Other").bytes.empty());
}

TEST(ScenarioAddonData, MalformedRecordsAreRefusedWithTheirPlace)
{
    struct Case
    {
        json data;
        const char* expected;
    };
    // 70000 does not fit in 16 bits, whose largest value is 65535. "abc" fails on its odd number
    // of digits, before the digits themselves matter, while "zz" has the right length and fails on
    // its digits.
    const Case cases[] = {
        {json::object(), "project.addon_data: must be a list"},
        {{{{"name", "a"}}, {{"name", "a"}}}, "project.addon_data[1].name: \"a\" is stored twice"},
        {{{{"sign", 70000}}}, "project.addon_data[0].sign"},
        {{{{"hex", "abc"}}}, "project.addon_data[0].hex: needs two hex digits per byte"},
        {{{{"hex", "zz"}}}, "project.addon_data[0].hex: \"zz\" is not a hex byte"},
        {{{{"bytes", 3}}}, "unknown key \"bytes\""},
    };
    for (const Case& c : cases)
    {
        host::Scenario scenario;
        std::string error;
        EXPECT_FALSE(host::read_scenario(with_data(c.data), ".", scenario, error)) << c.data;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

} // namespace

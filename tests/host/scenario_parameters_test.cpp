// The "parameters" of a scenario's library parts: every form a parameter takes, refusals with
// their places, and the lists the host then hands out and the result document gives back.

#include "host/parameter_list.h"
#include "host/scenario.h"
#include "host/scenario_parameters.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using nlohmann::json;

// A scenario whose one library part has these parameters.
json with_parameters(const json& parameters)
{
    // The doubled braces around the part make "library" a list holding one object. "steps" has to
    // be present, since a scenario without it is refused, and json::array() makes it an empty
    // list, so only the parameters can cause a refusal.
    return {
        {"project", {{"library", {{{"name", "Vellacor Boundary"}, {"parameters", parameters}}}}}},
        {"steps", json::array()}};
}

TEST(ScenarioParameters, EveryFormIsRead)
{
    // Types are given by name or by code: 13 is read as "boolean", and "title" ends up as code 15.
    // The last two entries leave out "value", which both a title and a pen may do.
    const json parameters = json::parse(R"([
        { "name": "A", "type": "length", "value": 1.5 },
        { "name": "Use", "type": 13, "value": true },
        { "name": "Count", "type": "integer", "value": 2.7 },
        { "name": "Finish", "type": "string", "value": "walnut" },
        { "name": "Labels", "type": "string", "value": ["a", "", "bc"] },
        { "name": "Table", "type": "real", "value": [[1, 2], [3, 4], [5, 6]] },
        { "name": "Flags", "type": "switch", "value": [[true, 0]] },
        { "name": "Extras", "type": "title" },
        { "name": "Pen", "type": "pen" }
    ])");
    host::Scenario scenario;
    std::string error;
    ASSERT_TRUE(host::read_scenario(with_parameters(parameters), "", scenario, error)) << error;
    ASSERT_EQ(scenario.project.library.size(), 1u);
    const auto& list = scenario.project.library[0].parameters;
    ASSERT_EQ(list.size(), 9u);
    EXPECT_EQ(list[0].type, 2u);
    EXPECT_EQ(list[0].number, 1.5);
    EXPECT_EQ(list[1].number, 1.0);
    // An "integer" keeps its fraction: 2.7 is stored as 2.7, neither rounded nor refused.
    EXPECT_EQ(list[2].number, 2.7);
    EXPECT_EQ(list[3].text, u"walnut");
    // A flat list is taken as a single row, so three texts give 1 row and 3 columns. The empty
    // text in the middle keeps its cell.
    EXPECT_TRUE(list[4].array);
    EXPECT_EQ(list[4].rows, 1);
    EXPECT_EQ(list[4].columns, 3);
    EXPECT_EQ(list[4].texts, (std::vector<std::u16string>{u"a", u"", u"bc"}));
    // Each inner list is a row. Three lists of two give 3 rows by 2 columns, and the cells lie row
    // after row in one vector: 1, 2, then 3, 4, then 5, 6.
    EXPECT_EQ(list[5].rows, 3);
    EXPECT_EQ(list[5].columns, 2);
    EXPECT_EQ(list[5].numbers, (std::vector<double>{1, 2, 3, 4, 5, 6}));
    // Booleans and numbers may be mixed in a switch's cells; true is stored as 1.
    EXPECT_EQ(list[6].numbers, (std::vector<double>{1, 0}));
    EXPECT_EQ(list[7].type, 15u);
    // A pen without a value is a scalar holding 0, not an array without cells.
    EXPECT_FALSE(list[8].array);
    EXPECT_EQ(list[8].number, 0.0);

    // The result gives them back in the form they were read from.
    const nlohmann::ordered_json back = host::scenario_parameters_json(list);
    EXPECT_EQ(back[5]["value"], nlohmann::ordered_json::parse("[[1, 2], [3, 4], [5, 6]]"));
    // Only the shape is normalised: the flat list of labels comes back as a table of one row,
    // which reads as the same 1 by 3 array.
    EXPECT_EQ(back[4]["value"], nlohmann::ordered_json::parse(R"([["a", "", "bc"]])"));
    EXPECT_EQ(back[1]["value"], true);
    // The type was written as the code 13, but the result gives the name.
    EXPECT_EQ(back[1]["type"], "boolean");
    // A title has no "value" key at all, rather than a null one.
    EXPECT_FALSE(back[7].contains("value"));
    GSHandle records = host::make_parameter_handle(list);
    // Going through the parameter handle must lose nothing: listing the records gives the same
    // JSON as listing the parameters they were made from.
    EXPECT_EQ(host::scenario_parameters_json(records), back);
    host::dispose_parameter_handle(&records);
    // Listing a disposed handle is answered with an "unreadable" entry, so a result can still be
    // written when a list is already gone.
    EXPECT_EQ(host::scenario_parameters_json(records)["unreadable"], "not a live handle");

    std::vector<host::Host_parameter> again;
    host::Scenario_problem problem(error);
    // The output has to be valid input again. The dump and the parse turn the ordered JSON into
    // the plain kind the reader takes, and "p" stands in for the place of the list in messages.
    ASSERT_TRUE(host::read_scenario_parameters(json::parse(back.dump()), "p", problem, again))
        << error;
    ASSERT_EQ(again.size(), list.size());
    // The table and the one-row array are compared cell by cell, as they are the entries whose
    // layout could change on the way.
    EXPECT_EQ(again[5].numbers, list[5].numbers);
    EXPECT_EQ(again[4].texts, list[4].texts);
}

// One refused list. The label becomes part of the test's name, so it must be unique and made of
// letters and digits.
struct Refusal
{
    const char* label;
    // A std::string, unlike its neighbours, because the LongText case joins its text at run time.
    std::string parameters;
    // What follows "project.library[0].parameters" in the message: it starts with ": " when the
    // list itself is wrong and with "[0]" when an entry is.
    const char* error;
};

class ScenarioParametersRefused : public ::testing::TestWithParam<Refusal>
{
};

TEST_P(ScenarioParametersRefused, WithTheirPlace)
{
    host::Scenario scenario;
    std::string error;
    EXPECT_FALSE(host::read_scenario(with_parameters(json::parse(GetParam().parameters)), "",
                                     scenario, error));
    // The whole message is compared, not a part of it, so a change of wording in the reader needs
    // the same change in the cases below.
    EXPECT_EQ(error, std::string("project.library[0].parameters") + GetParam().error);
}

// The place is as narrow as the fault: a wrong scalar is "[0].value", a wrong cell or row
// "[0].value[1]". In RaggedRow the first row sets the width, 2, and [3] has 1 cell.
// FirstFaultIsNamed has two bad entries and only the first is reported. The limits are tested one
// step outside: type code 16 where 15 is the last, and 256 characters where 255 are allowed.
INSTANTIATE_TEST_SUITE_P(
    Scenario, ScenarioParametersRefused,
    ::testing::Values(
        Refusal{"NotAList", R"({"name": "A"})", ": must be a list"},
        Refusal{"UnknownTypeName", R"([{"name": "A", "type": "lenght", "value": 1}])",
                "[0].type: unknown parameter type \"lenght\""},
        Refusal{"UnknownTypeCode", R"([{"name": "A", "type": 16, "value": 1}])",
                "[0].type: must be a parameter type name or a code from 1 to 15"},
        Refusal{"TextForANumber", R"([{"name": "A", "type": "length", "value": "1"}])",
                "[0].value: must be a number"},
        Refusal{"BooleanForALength", R"([{"name": "A", "type": "length", "value": true}])",
                "[0].value: must be a number"},
        Refusal{"NumberForAText", R"([{"name": "A", "type": "string", "value": 1}])",
                "[0].value: must be a text"},
        Refusal{"NumberInATextRow", R"([{"name": "A", "type": 12, "value": ["a", 2]}])",
                "[0].value[1]: must be a text"},
        Refusal{"FirstFaultIsNamed",
                R"([{"name": "A", "type": "x"}, {"name": "B", "type": 4, "value": [[1, 2], [3]]}])",
                "[0].type: unknown parameter type \"x\""},
        Refusal{"RaggedRow", R"([{"name": "B", "type": 4, "value": [[1, 2], [3]]}])",
                "[0].value[1]: has 1 cells where the first row has 2"},
        Refusal{"RowInARow", R"([{"name": "B", "type": 4, "value": [1, [2]]}])",
                "[0].value[1]: must be a number"},
        Refusal{"ScalarInATable", R"([{"name": "B", "type": 4, "value": [[1], 2]}])",
                "[0].value[1]: every row of a table is a list"},
        Refusal{"EmptyArray", R"([{"name": "B", "type": 4, "value": []}])",
                "[0].value: an array needs at least one cell"},
        Refusal{"EmptyRow", R"([{"name": "B", "type": 4, "value": [[]]}])",
                "[0].value[0]: an array needs at least one cell"},
        Refusal{"ValueOfASeparator", R"([{"name": "S", "type": "separator", "value": 0}])",
                "[0].value: a separator has no value"},
        Refusal{"NoName", R"([{"type": 4}])", "[0]: needs a \"name\""},
        Refusal{"NoType", R"([{"name": "A"}])", "[0]: needs a \"type\""},
        Refusal{"EmptyName", R"([{"name": "", "type": 4}])",
                "[0].name: a name has 1 to 543 characters"},
        Refusal{"UnknownKey", R"([{"name": "A", "type": 4, "values": 1}])",
                "[0]: unknown key \"values\""},
        Refusal{"LongText",
                R"([{"name": "T", "type": "string", "value": ")" + std::string(256, 'x') + R"("}])",
                "[0].value: a text has at most 255 characters"},
        Refusal{"NotAnObject", R"([3])", "[0]: must be an object"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(ScenarioParameters, APartsListIsHandedOutAndListedInTheResult)
{
    // The labels are written as rows here, so the value expected in the result is the same two by
    // two table.
    const json document = with_parameters(json::parse(R"([
        { "name": "A", "type": "length", "value": 2.5 },
        { "name": "Labels", "type": "string", "value": [["a", "b"], ["c", "d"]] }
    ])"));
    host::Scenario scenario;
    std::string error;
    ASSERT_TRUE(host::read_scenario(document, "", scenario, error)) << error;
    nlohmann::ordered_json result;
    ASSERT_TRUE(host::run_scenario(scenario, LANDOVAR_MODULE_PATH, result, error)) << error;
    const auto& part = result["project"]["library"][0];
    // The key is asserted before it is used: part is const, and indexing a const JSON object with
    // a missing key is undefined behaviour.
    ASSERT_TRUE(part.contains("parameters")) << part.dump();
    EXPECT_EQ(part["parameters"][0]["value"], 2.5);
    EXPECT_EQ(part["parameters"][1]["value"],
              nlohmann::ordered_json::parse(R"([["a", "b"], ["c", "d"]])"));
}

} // namespace

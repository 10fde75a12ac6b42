// The fixture's answers of the yes/no questions and list entries per element: read, refused
// with their place, and answered by the element service slots.

#include "host/element_services_store.h"
#include "host/element_store.h"
#include "host/project_store.h"
#include "host/scenario.h"
#include "host/scenario_edit.h"
#include "platform/api/result_codes.h"
#include "platform/api/slot_functions.h"
#include "platform/gsroot/memory.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstring>
#include <string>

namespace
{

namespace api = platform::api;
using nlohmann::json;

// Lays the extra keys over line "l", which is elements[0] in every message; update overwrites a
// key that is there already. Line "k" gets none of them, so it shows how an element without
// answers, entries or a watch behaves.
json with_line(const json& extra)
{
    json line = {{"id", "l"}, {"type", "Line"}, {"begin", {1, 0}}, {"end", {2, 0}}};
    line.update(extra);
    return {{"project",
             {{"stories", json::array({{{"index", 0}}})},
              {"elements", json::array({line, {{"id", "k"}, {"type", "Line"}}})}}},
            {"steps", json::array()}};
}

TEST(ScenarioElementServices, BadAnswersAndEntriesAreRefusedWithTheirPlace)
{
    struct Case
    {
        // Held as JSON text and parsed per case, so the braces mean what they say: in a C++
        // initializer list, the library turns a list of pairs that each begin with a string into
        // an object.
        const char* extra;
        std::string wanted;
    };
    // Two cases stand beyond a limit: a text of 40 characters where 31 are allowed, and six texts
    // where five are.
    const Case cases[] = {
        {R"({"answers": {"135": true}})", "project.elements[0].answers.135: is no yes/no question"},
        {R"({"answers": {"133": -1}})", "project.elements[0].answers.133: must be between"},
        {R"({"answers": [1, 2]})", "project.elements[0].answers: must be an object"},
        {R"({"list_entries": [{"words": [1, 2]}]})",
         "project.elements[0].list_entries[0].words: must be a list of three whole numbers"},
        {R"({"list_entries": [{"texts": ["0123456789012345678901234567890123456789"]}]})",
         "project.elements[0].list_entries[0].texts[0]: has at most 31 characters"},
        {R"({"list_entries": [{"texts": ["a", "b", "c", "d", "e", "f"]}]})",
         "project.elements[0].list_entries[0].texts: must be a list of at most five texts"},
        {R"({"list_entries": [{"value": "high"}]})", "project.elements[0].list_entries[0].value"},
        {R"({"list_entries": [{"colour": 1}]})",
         "project.elements[0].list_entries[0]: unknown key \"colour\""},
        {R"({"list_entries": 1})", "project.elements[0].list_entries: must be a list"},
    };
    for (const Case& c : cases)
    {
        host::Scenario scenario;
        std::string error;
        EXPECT_FALSE(host::read_scenario(with_line(json::parse(c.extra)), ".", scenario, error))
            << c.extra;
        EXPECT_EQ(error.rfind(c.wanted, 0), 0u) << error << "\n  wanted: " << c.wanted;
    }
}

TEST(ScenarioElementServices, TheSlotsAnswerWhatTheFixtureSays)
{
    // The two entries differ in their words, by which the calls below find them. The empty middle
    // text of the first one checks that a gap does not move the text after it.
    const json entries = json::array(
        {{{"words", {5, 6, 7}}, {"selector", 2}, {"value", 2.5}, {"texts", {"Pen", "", "Site"}}},
         {{"words", {1, 2, 3}}, {"selector", 0}, {"answer", 9}}});
    host::Scenario scenario;
    std::string error;
    ASSERT_TRUE(
        host::read_scenario(with_line({{"answers", {{"133", false}, {"134", 7}, {"306", true}}},
                                       {"list_entries", entries}}),
                            ".", scenario, error))
        << error;
    host::Host host;
    host::project_store(host).set_stories(scenario.project.stories, 0);
    host::set_up_elements(host, scenario.project.elements);
    const host::Stored_element* line =
        host::element_store(host).find(host::element_store(host).named.at("l"));
    const host::Stored_element* other =
        host::element_store(host).find(host::element_store(host).named.at("k"));
    ASSERT_NE(line, nullptr);
    // A reference into the stored record, so the calls below pass the type and index the store
    // itself gave the line.
    const api::Element_header& header = line->record.header;

    auto slot = [&](std::size_t number) { return host.slot(number); };
    auto ask133 = api::slot_cast<api::slot_function_t<api::slot_host_element_call_133>>(
        slot(api::slot_host_element_call_133));
    auto ask134 = api::slot_cast<api::slot_function_t<api::slot_host_element_call_134>>(
        slot(api::slot_host_element_call_134));
    // The fixture's question "306" is answered through slot 134b, not through a slot of its own
    // number.
    auto ask306 = api::slot_cast<api::slot_function_t<api::slot_host_element_call_134b>>(
        slot(api::slot_host_element_call_134b));
    // A yes/no answer comes back as a result code: false is err_not_found and true is err_ok. A
    // number in the fixture, like the 7 for "134", is handed back as it is.
    EXPECT_EQ(ask133(&header, 0, 0), api::err_not_found) << "no";
    EXPECT_EQ(ask134(&header, 0, 0), 7u);
    EXPECT_EQ(ask306(&header), api::err_ok);
    EXPECT_EQ(ask133(&other->record.header, 0, 0), api::err_ok) << "unset questions say yes";

    auto list = api::slot_cast<api::slot_function_t<api::slot_host_call_146>>(
        slot(api::slot_host_call_146));
    GSHandle handle = nullptr;
    std::int32_t count = 0;
    ASSERT_EQ(list(header.type, header.index, &handle, &count), api::err_ok);
    ASSERT_EQ(count, 2);
    api::List_entry first;
    // The entries lie one after the other behind the handle, so copying from its start gives the
    // first. Its words are 5, 6, 7, which makes word_4 the second of them, 6.
    std::memcpy(&first, *handle, sizeof first);
    EXPECT_EQ(first.word_4, 6u);
    EXPECT_EQ(first.selector, 2u);
    EXPECT_EQ(first.value, 2.5);
    // The list call leaves the handle to its caller, who frees it here; what was checked above is
    // a copy.
    BMKillHandle(&handle);

    auto data_202 = api::slot_cast<api::slot_function_t<api::slot_host_call_202>>(
        slot(api::slot_host_call_202));
    // The first word, 5, goes in as an argument and the other two in the record; together they
    // match the first entry's 5, 6, 7.
    api::List_data_record record;
    record.kind = 3;
    record.word_4 = 6;
    record.word_8 = 7;
    ASSERT_EQ(data_202(5, header.type, header.index, &record), api::err_ok);
    EXPECT_STREQ(record.text_16, "Pen");
    // A text of 31 characters and its closing zero take 32 bytes, so the third text starts at 16 +
    // 2 * 32 = 80. The empty second text keeps its place between them.
    EXPECT_STREQ(record.text_80, "Site");
    auto data_200 = api::slot_cast<api::slot_function_t<api::slot_host_call_200>>(
        slot(api::slot_host_call_200));
    // This call is given neither the element nor a first word. The 2 and 3 match the second
    // entry's 1, 2, 3, and that entry's "answer" of 9 comes back in place of err_ok.
    api::List_data_record refused;
    refused.kind = 3;
    refused.word_4 = 2;
    refused.word_8 = 3;
    EXPECT_EQ(data_200(&refused), 9u) << "the entry's own answer";
}

} // namespace

namespace
{

TEST(ScenarioElementServices, AnElementWatchedFromTheStartIsNotifiedOfTheUsersEdit)
{
    // Only "l" is watched, though the step below drags "k" as well. Notifying for both elements
    // would make three notifications instead of two.
    json scenario_json = with_line({{"watched", true}});
    scenario_json["steps"] = json::array(
        {{{"edit", {{"elements", {"l", "k"}}, {"operation", "DRAG"}, {"end", {1, 1, 0}}}}}});
    host::Scenario scenario;
    std::string error;
    ASSERT_TRUE(host::read_scenario(scenario_json, ".", scenario, error)) << error;
    host::Host host;
    host::project_store(host).set_stories(scenario.project.stories, 0);
    host::set_up_elements(host, scenario.project.elements);
    nlohmann::ordered_json out;
    EXPECT_EQ(host::play_edit_step(host, scenario.steps[0], out), 0u);
    ASSERT_EQ(out["notifications"].size(), 2u) << "the watched line, then one without a record";
    EXPECT_EQ(out["notifications"][0]["guid"],
              host::guid_text(host::element_store(host).named.at("l")));

    // The number 1 does not pass for true: the key takes a JSON boolean and nothing else.
    host::Scenario refused;
    EXPECT_FALSE(host::read_scenario(with_line({{"watched", 1}}), ".", refused, error));
    EXPECT_EQ(error.rfind("project.elements[0].watched: must be true or false", 0), 0u) << error;
}

} // namespace

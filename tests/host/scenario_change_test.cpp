// The scenario's "change" step and the switch for the add-on's own stores: refusals with their
// place, the user's change of an object's parameters with the code-3 notice a watched object
// gets, and a chain of notices the add-on's own changes cause cut off instead of running on.

#include "host/element_services_store.h"
#include "host/element_store.h"
#include "host/library_parts.h"
#include "host/parameter_list.h"
#include "host/project_store.h"
#include "host/scenario.h"
#include "host/scenario_attributes.h"
#include "host/scenario_change.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <limits>

namespace
{

using nlohmann::json;
using ojson = nlohmann::ordered_json;

// Builds a project holding one object, "b" at (2, 3), and a single step that changes it. Its
// parameters cover a length, a boolean and an array, so that a change can meet each form. The
// object starts with yard at 2, the value the tests compare with when a change must have no
// effect.
json with_change(const json& change, const json& project_extra = json::object())
{
    const json object = {{"id", "b"},
                         {"type", "Object"},
                         {"part", "Vellacor Boundary"},
                         {"position", {2, 3}},
                         {"a", 5},
                         {"parameters",
                          {{{"name", "yard"}, {"type", "length"}, {"value", 2}},
                           {{"name", "flip"}, {"type", "boolean"}, {"value", false}},
                           {{"name", "edge_distance"}, {"type", "length"}, {"value", {0, 1}}}}}};
    json project = {{"attributes", {{"layers", {"Site"}}}},
                    {"library", {"vellacor.libpart"}},
                    {"elements", json::array({object})}};
    // A key given in both places takes the extra's value, so a caller can add a switch such as
    // own_store_notices or replace a whole section.
    project.update(project_extra);
    return {{"project", project}, {"steps", json::array({{{"change", change}}})}};
}

TEST(ScenarioChange, BadChangesAndSwitchesAreRefusedWithTheirPlace)
{
    // JSON text cannot express infinity, but a document built in memory can hold it, so the reader
    // has to check for finite numbers itself.
    const double infinite = std::numeric_limits<double>::infinity();
    struct Case
    {
        json document;
        std::string wanted;
    };
    const Case cases[] = {
        {with_change({{"parameters", {{"yard", 1}}}}), "step 1.change.element: is missing"},
        {with_change({{"element", "x"}, {"parameters", {{"yard", 1}}}}),
         "step 1.change.element: names no element of the project"},
        {with_change({{"element", {{"at", {1}}}}, {"parameters", {{"yard", 1}}}}),
         "step 1.change.element.at: must be a point [x, y]"},
        {with_change({{"element", {{"at", {1, infinite}}}}, {"parameters", {{"yard", 1}}}}),
         "step 1.change.element.at[1]: must be a finite number"},
        {with_change({{"element", {{"near", {1, 2}}}}, {"parameters", {{"yard", 1}}}}),
         "step 1.change.element: unknown key \"near\""},
        {with_change({{"element", "b"}}), "step 1.change.parameters: must name at least one"},
        {with_change({{"element", "b"}, {"parameters", json::object()}}),
         "step 1.change.parameters: must name at least one"},
        {with_change({{"element", "b"}, {"parameters", {{"yard", "wide"}}}}),
         "step 1.change.parameters.yard"},
        {with_change({{"element", "b"}, {"parameters", {{"yard", 1}}}, {"by", 1}}),
         "step 1.change: unknown key \"by\""},
        {with_change(json::array()), "step 1.change: must be an object"},
        {with_change({{"element", "b"}, {"parameters", {{"yard", 1}}}},
                     {{"own_store_notices", "sometimes"}}),
         "project.own_store_notices: must be \"none\", \"after_callback\" or \"during_store\""},
    };
    for (const Case& c : cases)
    {
        host::Scenario scenario;
        std::string error;
        EXPECT_FALSE(host::read_scenario(c.document, ".", scenario, error)) << c.document;
        // The message must begin with the place, as step numbers count from 1 and coordinates from
        // 0: "step 1.change.element.at[1]" is the y of the first step's point.
        EXPECT_EQ(error.rfind(c.wanted, 0), 0u) << error << "\n  wanted: " << c.wanted;
    }
}

// Holds a scenario and the host it is set up in. A test calls open first, which leaves the guid of
// "b" for the helpers and the checks; before that the guid names nothing.
class ScenarioChangePlay : public ::testing::Test
{
  protected:
    // Returns nothing because ASSERT_TRUE needs a void function; a failed read ends only this
    // call, not the test that made it. The attributes and the library parts go in before the
    // elements, since the object names its part.
    void open(const json& change, const json& extra = json::object())
    {
        std::string error;
        ASSERT_TRUE(host::read_scenario(with_change(change, extra), ".", scenario, error)) << error;
        host::set_up_attributes(host::project_store(host), scenario.project.attributes);
        for (const host::Project_part& part : scenario.project.library)
            host::add_library_part(host, part);
        host::set_up_elements(host, scenario.project.elements);
        // Looks up the id given in the scenario. If "b" was not placed, at() throws here, which
        // ends the test before an unset guid can be used.
        guid = host::element_store(host).named.at("b");
    }
    // Reads the parameters from the stored element each time, so a value seen after a step is what
    // the host really keeps. The list stays empty if the memo cannot be copied out. The guid must
    // name a stored element, because the result of find is used directly.
    std::vector<host::Host_parameter> parameters()
    {
        platform::api::element::Memo_record memo;
        std::vector<host::Host_parameter> list;
        if (host::element_store(host).find(guid)->memo.to(memo))
        {
            // The record made by memo.to has to be disposed of, and only after its parameter
            // handle has been read into the list.
            host::read_parameter_handle(memo.parameters, &list, nullptr);
            host::dispose_memo_record(memo);
        }
        return list;
    }
    // Compares names exactly, unlike the change step, and gives a boolean as 0 or 1. A missing
    // name fails the test, and the 0.0 is there only so that something is returned.
    double value(const std::string& name)
    {
        for (const host::Host_parameter& parameter : parameters())
            if (parameter.name == name)
                return parameter.number;
        ADD_FAILURE() << "no " << name;
        return 0.0;
    }

    host::Scenario scenario;
    host::Host host;
    platform::api::Host_guid guid;
};

TEST_F(ScenarioChangePlay, AWatchedObjectFoundByItsPlacementIsChangedAndNotifiedWithCode3)
{
    // The object stands at (2, 3) and the step asks for (2.0004, 3), so the match must allow a
    // small distance. "YARD" likewise has to find the parameter stored as "yard".
    open({{"element", {{"at", {2.0004, 3}}}}, {"parameters", {{"YARD", 4.5}, {"flip", true}}}});
    host::element_services_store(host).watched.push_back(guid);
    ojson out;
    EXPECT_EQ(host::play_change_step(host, scenario.steps[0], out), 0u);
    EXPECT_DOUBLE_EQ(value("yard"), 4.5) << "names are matched ignoring case";
    EXPECT_DOUBLE_EQ(value("flip"), 1.0);
    // One change gives two entries: the notice for the object itself, and a closing one whose
    // record is null. A handler must therefore expect a null record.
    ASSERT_EQ(out["notifications"].size(), 2u);
    EXPECT_EQ(out["notifications"][0]["code"], 3);
    EXPECT_EQ(out["notifications"][0]["guid"], host::guid_text(guid));
    EXPECT_TRUE(out["notifications"][1]["record"].is_null());
}

// The object is not put on the watched list, and that is the only difference that matters here:
// the new value is stored as before, but not even the closing entry appears.
TEST_F(ScenarioChangePlay, AnUnwatchedObjectIsChangedWithoutANotice)
{
    open({{"element", "b"}, {"parameters", {{"yard", 7}}}});
    ojson out;
    EXPECT_EQ(host::play_change_step(host, scenario.steps[0], out), 0u);
    EXPECT_DOUBLE_EQ(value("yard"), 7.0);
    EXPECT_TRUE(out["notifications"].empty());
}

TEST_F(ScenarioChangePlay, AParameterTheObjectLacksOrAnArrayChangesNothing)
{
    // Both changes get through the reader and are refused when played. In the first, yard = 9
    // would be valid alone, but "b" has no "depth", so yard must stay at 2: a change is made whole
    // or not at all. The second gives one number for an array.
    for (const json& parameters : {json{{"yard", 9}, {"depth", 1}}, json{{"edge_distance", 3}}})
    {
        open({{"element", "b"}, {"parameters", parameters}});
        host::element_services_store(host).watched.push_back(guid);
        ojson out;
        EXPECT_EQ(host::play_change_step(host, scenario.steps[0], out),
                  platform::api::err_bad_argument);
        EXPECT_DOUBLE_EQ(value("yard"), 2.0);
        EXPECT_TRUE(out["notifications"].empty());
        // The next pass reads into an empty scenario. The host is not renewed, so the second
        // project is set up in the same one.
        scenario = host::Scenario{};
    }
}

TEST_F(ScenarioChangePlay, NoObjectAtThePointIsNotFound)
{
    // The only object is at (2, 3), far outside any small tolerance around (9, 9). The result
    // still has its "change" entry, with a null element.
    open({{"element", {{"at", {9, 9}}}}, {"parameters", {{"yard", 1}}}});
    ojson out;
    EXPECT_EQ(host::play_change_step(host, scenario.steps[0], out), platform::api::err_not_found);
    EXPECT_TRUE(out["change"]["element"].is_null());
}

// A stand-in for an add-on that answers every notice by storing the object again.
host::Host* storing_host = nullptr;
// Counts only notices that carry a record; the closing call with null returns before the count, so
// the number can be compared directly with the limit.
std::size_t notices_seen = 0;

// The handler is installed as a plain function pointer and cannot carry a host with it, so it
// reaches the host through storing_host. That pointer must be set before any notice is delivered.
platform::api::Host_result store_again(const platform::api::Notification_record* record)
{
    if (record == nullptr)
        return 0;
    ++notices_seen;
    host::note_own_change(*storing_host, record->header.guid);
    return 0;
}

TEST_F(ScenarioChangePlay, OwnChangesNotifyOnlyUnderTheSwitchAndAnEndlessChainIsCutOff)
{
    open({{"element", "b"}, {"parameters", {{"yard", 1}}}},
         {{"own_store_notices", "after_callback"}});
    EXPECT_EQ(scenario.project.own_store_notices, host::Own_store_notices::after_callback);
    host::Element_services_store& services = host::element_services_store(host);
    services.watched.push_back(guid);
    storing_host = &host;
    host.install_notify_handler(0, &store_again);

    // The switch is read at the moment of the change: with none, an own change of a watched
    // element leaves nothing waiting.
    services.own_stores = host::Own_store_notices::none;
    host::note_own_change(host, guid);
    EXPECT_TRUE(services.pending.empty());

    services.own_stores = host::Own_store_notices::after_callback;
    host::note_own_change(host, guid);
    host::note_own_change(host, guid);
    ASSERT_EQ(services.pending.size(), 1u) << "one notice per element and round";
    EXPECT_EQ(services.pending[0].code, 3);
    // The one waiting notice starts the chain. The handler answers each notice with another
    // change, which queues a notice for the next round, so delivery would never finish by itself.
    // It must stop at own_notice_limit, set the flag and drop what is still waiting.
    notices_seen = 0;
    host::deliver_edit_notifications(host);
    EXPECT_EQ(notices_seen, host::own_notice_limit);
    EXPECT_TRUE(services.own_notices_cut_off);
    EXPECT_TRUE(services.pending.empty());

    // Nothing has taken the flag yet, so it is cleared by hand; otherwise the check below could
    // pass on the result of the earlier chain.
    services.own_notices_cut_off = false;
    // In this mode note_own_change calls the handler before it returns, so the chain becomes
    // recursion instead of a queue, and the limit is what bounds the stack. The depth must be back
    // at 0 afterwards, or later changes would start with part of the limit used up.
    services.own_stores = host::Own_store_notices::during_store;
    notices_seen = 0;
    host::note_own_change(host, guid);
    EXPECT_EQ(notices_seen, host::own_notice_limit) << "each notice nested in the store";
    EXPECT_TRUE(services.own_notices_cut_off);
    EXPECT_EQ(services.own_notice_depth, 0u);
    // The step's result says so as its error, once.
    EXPECT_NE(host::take_own_notice_cut_off(host).find("after 64 rounds"), std::string::npos);
    EXPECT_FALSE(services.own_notices_cut_off);
    EXPECT_EQ(host::take_own_notice_cut_off(host), "");
    // The host belongs to the fixture and is destroyed after the test, so the global must not go
    // on pointing at it.
    storing_host = nullptr;
}

} // namespace

#pragma once

// Scenarios of the simulated host: what the project holds, then what the user does, step by
// step, with the answers the user gives to the dialogs and alerts each step brings up. A
// scenario is read from a JSON file and checked as a whole before anything runs, so a bad file
// is refused with a message that names the place, and nothing is done half.
//
//   {
//     "title": "First run",                      // optional texts, copied into the result
//     "description": "...",
//     "project": {                               // optional; an empty untitled project without
//       "file": "C:\\Projects\\Site.pln",        //   it. The project file in the host's form
//       "stories": [ { "index": 0, "level": 0.0, "name": "Ground Floor" } ],
//       "current_story": 0,
//       "attributes": { "layers": ["Site"], "zone_categories": ["Site", "Building"] },
//       "library": [ { "name": "Vellacor Boundary", "file": "Vellacor Boundary.gsm" } ]
//     },
//     "steps": [
//       { "menu": 8 },                           // item 8 of the add-on's menu (32500)
//       { "menu": "Zuzi vo Vedev" },             // the item of that text
//       { "menu": { "id": 32500, "item": 8 } },
//       { "import": { "file": "site.xyz", "type": 1 } },  // a file beside the scenario
//       { "notification": { "code": 4, "element_type": 10, "parameter": 0 } },
//       { "notification": null },                // a notification without a record
//       { "menu": 12,
//         "dialogs": [ { "dialog": 32514, "actions": [ { "click": 1 } ] } ],  // dialog_script.h
//         "alerts": [ 1, 2 ],                    // the buttons pressed, in order
//         "note": "..." }                        // optional text
//     ]
//   }
//
// Attribute kinds: pens, layers, line_types, fills, composites, materials, cities,
// layer_combinations, zone_categories, fonts; names or records (host/scenario_attributes.h).
// Library parts: library files by name or parts inline (host/scenario_library.h).
//
// Every key is checked: a key no reader knows is refused with its place ("step 2: unknown key
// \"actoins\""), in dialog runs and actions too, and a document nested deeper than
// scenario_depth_limit is refused before any of it is read or copied.
//
// Adding a section (a key of the scenario, of "project" or of a step, or a kind of step):
// 1. Keep what it reads in a member of Scenario, Scenario_project or Scenario_step (a new step
//    kind also gets its Scenario_step::Kind).
// 2. Write its reader in a host file of its own, of the form of Scenario_key::read: check the
//    value with the checks of host/scenario_values.h, name places below `place` (place +
//    ".name", place + "[3]"), keep the result in reading.scenario (or *reading.step), answer
//    false through reading.problem. Declare it in that file's header.
// 3. Add one line {"key", reader} to the table of the object it belongs to in
//    host/scenario.cpp (document_keys, project_keys, step_kinds or step_keys); the keys are
//    read in table order, so a reader may use what the lines above it read.

#include "host/environment_store.h"
#include "host/project_store.h"
#include "host/scenario_attributes.h"
#include "host/scenario_change.h"
#include "host/scenario_copy.h"
#include "host/scenario_elements.h"
#include "host/scenario_sandbox.h"
#include "host/scenario_site.h"
#include "host/scenario_values.h"
#include "platform/api/records.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace host
{

struct Scenario_project
{
    std::optional<std::string> file; // the host's form; none: untitled
    std::vector<Project_story> stories;
    std::int16_t current_story = 0;
    // In the order given (host/scenario_attributes.h).
    std::vector<Fixture_attribute> attributes;
    // The parts with their default sizes and parameter lists (scenario_library.h).
    std::vector<Project_part> library;
    // The elements, the selection and the defaults (scenario_elements.h).
    Element_fixture elements;
    // The north and the angle unit (scenario_site.h).
    Scenario_site_project site;
    // The layer combination in force, in the host's code page; empty: none
    // (scenario_stories.h).
    std::string layer_combination;
    // Whether the add-on's own creations notify it (scenario_place.h).
    bool notify_own_placements = false;
    // The story insertions the host makes before it refuses every further one; none: all.
    std::optional<std::size_t> story_insertions_allowed;
    // Whether the add-on's own changes of watched elements notify it (scenario_change.h).
    Own_store_notices own_store_notices = Own_store_notices::none;
    // The add-on's data stored in the project, by name (scenario_addon_data.h).
    std::map<std::string, Stored_addon_data> addon_data;
};

struct Scenario_step
{
    enum class Kind
    {
        menu,
        import,
        notification,
        select,
        undo,
        edit,
        palette,
        watched,
        place,
        change,
        copy,
    };
    Kind kind = Kind::menu;
    std::string place; // "step 3", for messages

    // Menu: the id and item, or the item's text to look up in the module's menu.
    std::uint16_t menu_id = 32500;
    std::int16_t menu_item = 0;
    std::string menu_text;

    // The user presses Cancel in the progress window once its position reaches this value.
    std::optional<std::uint32_t> cancel_progress_at;

    // Import: the file type's reference number, the file's POSIX path and its path below the
    // scenario's folder.
    std::uint16_t file_type = 1;
    std::string import_path;
    std::string import_relative;

    // Notification: none for a notification without a record.
    bool has_record = true;
    std::uint32_t notify_code = 0;
    std::uint32_t element_type = 0;
    std::uint64_t parameter = 0;

    // Select: the ids of the fixture's elements to select, and the elements earlier steps made
    // (a 1-based step number and an element type, 0 for any).
    std::vector<std::string> select_ids;
    std::vector<std::pair<std::size_t, std::uint32_t>> select_made;

    // Edit (scenario_edit.h): the ids of the fixture's elements the user edits, and the edit.
    std::vector<std::string> edit_ids;
    platform::api::Element_edit_record edit;

    // Place (scenario_place.h): the element the user places, its id and the host's step name.
    Stored_element placed;
    std::string placed_id;
    std::string placed_name;

    // Clicks and object settings answers; palette actions and watched elements
    // (scenario_site.h).
    Scenario_site_step site;

    // Change (scenario_change.h): the object and the parameters the user sets.
    Scenario_change_step change;

    // Copy (scenario_copy.h): the wall the user copies with its openings.
    Scenario_copy_step copy;

    nlohmann::json dialogs = nlohmann::json::array();
    std::vector<std::int16_t> alerts;
    std::string note;
};

struct Scenario
{
    std::string path;   // the file it was read from ("" when made in code)
    std::string folder; // where the files it names lie
    std::string title;
    std::string description;
    Scenario_project project;
    // The files the run's folder starts with, and the faults it injects (scenario_sandbox.h).
    Scenario_files files;
    std::vector<Scenario_step> steps;
    // Whether the result lists every host call (for debugging; otherwise only their counts).
    bool call_log = false;
};

// What a key's reader works on: the scenario being read (the caller's scenario is replaced only
// once all of it reads), the step being read (null outside the steps), the folder of the
// scenario file, and the first problem.
struct Scenario_reading
{
    Scenario& scenario;
    Scenario_step* step;
    const std::string& folder;
    Scenario_problem& problem;
};

// A key of an object of a scenario and the reader of its value, which lies at `place`
// ("project.stories", "step 3.menu"). False, with the problem recorded, for a malformed value.
struct Scenario_key
{
    std::string_view name;
    bool (*read)(const nlohmann::json& value, const std::string& place, Scenario_reading& reading);
};

// Reads and checks the scenario file. False, with a message naming the file and the place, for
// a file that cannot be read, is not JSON or does not describe a scenario.
bool read_scenario_file(const std::string& path, Scenario& scenario, std::string& error);
// The same for the text of a scenario file; files it names are looked up in `folder`.
bool read_scenario_text(std::string_view text, const std::string& folder, Scenario& scenario,
                        std::string& error);
// The same for a document in hand.
bool read_scenario(const nlohmann::json& document, const std::string& folder, Scenario& scenario,
                   std::string& error);

// Where a played scenario goes: the result document, written as a stream (the stream's state
// tells whether it could be written); the outline of the document, in which every element
// stands by reference only (what a summary reads); and a call with the host as the scenario
// left it, before it goes (the plan drawing reads the project there).
struct Scenario_output
{
    std::ostream* document = nullptr;
    nlohmann::ordered_json* outline = nullptr;
    std::function<void(Host&)> project_done;
};

// Sets the scenario's project up in the host, as the run does before the module loads: the
// place and reason of the first part the host refused ("" when all of it is set up, which it
// is for every scenario the reader takes).
std::string set_up_project(Host& host, const Scenario_project& project);

// Starts the module in a fresh host, plays the scenario, releases and unloads the module, and
// writes what happened and the resulting project (result_document.h). False when the module
// could not be started or a step could not be played (the result then says how far it got,
// and error why).
bool run_scenario(const Scenario& scenario, const std::string& module_path,
                  const Scenario_output& output, std::string& error);
// The same with the document read back into `result`, each step's element that the project
// holds as the step left it in full in the step too.
// `inspect`, when given, sees the host once the result is written and before the host goes.
bool run_scenario(const Scenario& scenario, const std::string& module_path,
                  nlohmann::ordered_json& result, std::string& error,
                  const std::function<void(Host&)>& inspect = {});

// What the pictures of a played project read, while the host still holds it: the scenario's
// "title" and the "project" as the result document gives it, its elements in full.
nlohmann::ordered_json picture_document(Host& host, const Scenario& scenario);

} // namespace host

#pragma once

// The scenario's site settings and the scripted user's answers the site tools ask for:
//
//   "project": { "north": 1.5707963267948966, "angle_unit": 3 }      // 'GPLA' and 'GPRF'
//   step keys:
//     "inputs": [ { "click": [0, 0] }, { "click": [1, 2, 0.5] }, { "cancel": true } ]
//                                      // the point clicks ('IPOI') of the step, in order
//     "object_settings": [ { "ok": true }, { "cancel": true },
//                          { "part": "Boundary Element", "layer": "Survey",
//                            "parameters": { "arrowGUID": "", "zzyzx": 1.2 } } ]
//                                      // the object settings dialogs ('OBJS'): OK on the
//                                      // settings shown, OK after changing them, or Cancel
//   step kinds:
//     { "palette": { "dialog": 32503, "actions": [ { "set_value": [4, 90] }, { "click": 1 } ] } }
//                                      // actions on the open palette, one after another
//     { "watched": { "part": "Vellacor North Arrow", "rotate": 90 } }
//                                      // the user turns the watched objects of the part by the
//                                      // angle in degrees about their placement points
//     { "watched": { "part": "Vellacor North Arrow", "code": 12 } }
//                                      // the host notifies them with the code
//
// Each step's result gives the north after it, the clicks and object settings dialogs it
// asked for, the rebuilds it asked for and, for the palette, each action's answer.

#include "host/environment_store.h"
#include "host/host.h"
#include "host/site_settings.h"
#include "platform/dg/dialog_user.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host
{

struct Scenario_reading;
struct Scenario_step;

struct Scenario_site_project
{
    std::optional<double> north;
    std::optional<std::uint32_t> angle_unit;
};

struct Scenario_site_step
{
    std::vector<Input_answer> inputs;
    std::vector<Object_settings_answer> object_settings;
    // "palette": the dialog resource and the actions.
    std::int16_t palette = 0;
    std::vector<DG_user_action> palette_actions;
    // "watched": the part (empty: every watched element), and a turn in degrees or a code.
    std::string watched_part;
    std::optional<double> rotate_degrees;
    std::uint32_t notify_code = 0;
};

bool read_scenario_north(const nlohmann::json& value, const std::string& place,
                         Scenario_reading& reading);
bool read_scenario_angle_unit(const nlohmann::json& value, const std::string& place,
                              Scenario_reading& reading);
bool read_step_inputs(const nlohmann::json& value, const std::string& place,
                      Scenario_reading& reading);
bool read_step_object_settings(const nlohmann::json& value, const std::string& place,
                               Scenario_reading& reading);
bool read_palette_step(const nlohmann::json& value, const std::string& place,
                       Scenario_reading& reading);
bool read_watched_step(const nlohmann::json& value, const std::string& place,
                       Scenario_reading& reading);

void set_up_site(Host& host, const Scenario_site_project& site);
// Before a step plays: its clicks and dialog answers queued, the watched elements remembered
// as they are (slot 220 answers them after an edit), the rebuild counts marked.
void begin_site_step(Host& host, const Scenario_step& step);
// A "palette" or "watched" step.
Host_result play_site_step(Host& host, const Scenario_step& step, nlohmann::ordered_json& out);
// After it: the north, the clicks and dialogs asked for, the rebuilds; answers left unused.
void end_site_step(Host& host, const Scenario_step& step, nlohmann::ordered_json& out);
// The project's site settings for the result.
nlohmann::ordered_json site_result(Host& host);

} // namespace host

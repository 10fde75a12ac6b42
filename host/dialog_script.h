#pragma once

// Dialog scripts in a scenario file: a JSON array of runs, each naming the dialog and the
// user's actions in it, in order:
//
//   [ { "dialog": 32505,                      // resource id; omitted or "any": the next one
//       "actions": [ { "set_value": [2, 8.5] },
//                    { "set_text": [4, "Survey"] },
//                    { "click": 3 },
//                    { "message": [9, 0, 1] },  // code, item, data (data optional)
//                    { "cancel": true },
//                    { "click": 4, "page": [5, 1] } ] } ]  // item 4 of page 1 of tab item 5

#include "host/dialog_user.h"

#include <nlohmann/json.hpp>

#include <string>

namespace host
{

// Queues every run of the array with the user. False, with a message naming the run and the
// action, for a malformed entry; nothing is queued then.
bool read_dialog_scripts(const nlohmann::json& runs, Dialog_user& user, std::string& error);
// One action of a run, in the same form; false with why for a malformed one.
bool read_dialog_action(const nlohmann::json& entry, DG_user_action& action, std::string& why);

} // namespace host

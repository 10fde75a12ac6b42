#include "host/dialog_script.h"

#include "host/scenario_values.h"

#include <limits>
#include <utility>
#include <vector>

namespace host
{

namespace
{

// Every number is range-checked as the scenario's own numbers are: a large unsigned number does
// not wrap into a small item (18446744073709551615 is not item -1, the close box).
bool read_int16(const nlohmann::json& value, std::int16_t& out)
{
    long long v = 0;
    if (!scenario_whole_number(value, std::numeric_limits<std::int16_t>::min(),
                               std::numeric_limits<std::int16_t>::max(), v))
        return false;
    out = static_cast<std::int16_t>(v);
    return true;
}

bool read_message_data(const nlohmann::json& value, DGMessageData& out)
{
    long long v = 0;
    if (!scenario_whole_number(value, std::numeric_limits<DGMessageData>::min(),
                               std::numeric_limits<DGMessageData>::max(), v))
        return false;
    out = static_cast<DGMessageData>(v);
    return true;
}

bool read_action(const nlohmann::json& entry, DG_user_action& action, std::string& why)
{
    if (!entry.is_object())
    {
        why = "an action is an object";
        return false;
    }
    if (const std::string key = scenario_unknown_key(
            entry, {"set_value", "set_text", "click", "message", "cancel", "page"});
        !key.empty())
    {
        why = "unknown key \"" + key + "\"";
        return false;
    }
    int kinds = 0;
    for (const char* key : {"set_value", "set_text", "click", "message", "cancel"})
        kinds += entry.contains(key) ? 1 : 0;
    if (kinds != 1)
    {
        why = "an action names exactly one of set_value, set_text, click, message, cancel";
        return false;
    }
    if (entry.contains("set_value"))
    {
        const auto& v = entry["set_value"];
        std::int16_t item = 0;
        if (!v.is_array() || v.size() != 2 || !read_int16(v[0], item) || !v[1].is_number())
        {
            why = "set_value takes [item, number]";
            return false;
        }
        action = DG_user_action::set_value_of(item, v[1].get<double>());
    }
    else if (entry.contains("set_text"))
    {
        const auto& v = entry["set_text"];
        std::int16_t item = 0;
        if (!v.is_array() || v.size() != 2 || !read_int16(v[0], item) || !v[1].is_string())
        {
            why = "set_text takes [item, text]";
            return false;
        }
        action = DG_user_action::set_text_of(item, v[1].get<std::string>());
    }
    else if (entry.contains("click"))
    {
        std::int16_t item = 0;
        if (!read_int16(entry["click"], item))
        {
            why = "click takes an item";
            return false;
        }
        action = DG_user_action::click_on(item);
    }
    else if (entry.contains("message"))
    {
        const auto& v = entry["message"];
        std::int16_t code = 0;
        std::int16_t item = 0;
        DGMessageData data = 0;
        if (!v.is_array() || v.size() < 2 || v.size() > 3 || !read_int16(v[0], code) ||
            !read_int16(v[1], item) || (v.size() == 3 && !read_message_data(v[2], data)))
        {
            why = "message takes [code, item] or [code, item, data], data a whole number that "
                  "fits the message";
            return false;
        }
        action = DG_user_action::send(code, item, data);
    }
    else
    {
        if (entry["cancel"] != true)
        {
            why = "cancel takes true";
            return false;
        }
        action = DG_user_action::cancel_dialog();
    }
    if (entry.contains("page"))
    {
        const auto& v = entry["page"];
        std::int16_t tab_item = 0;
        std::int16_t tab_index = 0;
        if (!v.is_array() || v.size() != 2 || !read_int16(v[0], tab_item) ||
            !read_int16(v[1], tab_index) || tab_item < 1 || tab_index < 1)
        {
            why = "page takes [tab control item, page index from 1]";
            return false;
        }
        action = action.on_page(tab_item, tab_index);
    }
    return true;
}

} // namespace

bool read_dialog_action(const nlohmann::json& entry, DG_user_action& action, std::string& why)
{
    return read_action(entry, action, why);
}

bool read_dialog_scripts(const nlohmann::json& runs, Dialog_user& user, std::string& error)
{
    if (!runs.is_array())
    {
        error = "dialog scripts: an array of runs is expected";
        return false;
    }
    std::vector<std::pair<std::int16_t, std::vector<DG_user_action>>> read;
    for (std::size_t r = 0; r < runs.size(); ++r)
    {
        const auto& run = runs[r];
        const std::string where = "dialog run " + std::to_string(r + 1);
        if (!run.is_object())
        {
            error = where + ": a run is an object";
            return false;
        }
        if (const std::string key = scenario_unknown_key(run, {"dialog", "actions"}); !key.empty())
        {
            error = where + ": unknown key \"" + key + "\"";
            return false;
        }
        std::int16_t resource_id = Dialog_user::any_dialog;
        if (run.contains("dialog") && run["dialog"] != "any" &&
            (!read_int16(run["dialog"], resource_id) || resource_id < 0))
        {
            error = where + ": \"dialog\" is a resource id or \"any\"";
            return false;
        }
        std::vector<DG_user_action> actions;
        if (run.contains("actions"))
        {
            const auto& list = run["actions"];
            if (!list.is_array())
            {
                error = where + ": \"actions\" is an array";
                return false;
            }
            for (std::size_t a = 0; a < list.size(); ++a)
            {
                DG_user_action action;
                std::string why;
                if (!read_action(list[a], action, why))
                {
                    error = where + ", action " + std::to_string(a + 1) + ": " + why;
                    return false;
                }
                actions.push_back(std::move(action));
            }
        }
        read.emplace_back(resource_id, std::move(actions));
    }
    for (auto& [resource_id, actions] : read)
        user.expect(resource_id, std::move(actions));
    error.clear();
    return true;
}

} // namespace host

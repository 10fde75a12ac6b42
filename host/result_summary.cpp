// The short account of a played scenario that scripts/run-example prints: a line for the
// scenario, then one per step with what it was and what it changed.

#include "host/scenario_elements.h"

#include <string>

namespace host
{

using ojson = nlohmann::ordered_json;

namespace
{

// A string is taken without the quotes dump would add: "menu" prints as menu, while the number 3
// goes through dump and prints as 3.
std::string text_of(const ojson& value)
{
    return value.is_string() ? value.get<std::string>() : value.dump();
}

// "2 created (Object 5, Object 6)", or empty for none.
std::string listed(const ojson& changes, const char* key)
{
    // This test has to come before the lookup below, because operator[] on a const JSON object
    // requires the key to exist.
    if (!changes.contains(key) || !changes[key].is_array() || changes[key].empty())
        return std::string();
    const ojson& list = changes[key];
    std::string out = std::to_string(list.size()) + " " + key + " (";
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        if (i > 0)
            out += ", ";
        const ojson& entry = list[i];
        // An entry's own id wins; without one the name is put together from type and index, so
        // type Object with index 5 gives "Object 5". The second arm of the conditional takes in
        // the whole sum. Entries that are not objects, such as the GUIDs of deleted elements, are
        // printed directly.
        if (entry.is_object())
            out += entry.contains("id") ? text_of(entry["id"])
                                        : text_of(entry.value("type", ojson("element"))) + " " +
                                              text_of(entry.value("index", ojson(0)));
        else
            out += text_of(entry);
    }
    return out + ")";
}

// Each part is added only when its key is present. Step 2 of kind menu with item 3 that created
// one object gives "  step 2 menu 3: 1 created (Object 5)".
std::string step_line(const ojson& step)
{
    std::string line = "  step " + text_of(step.value("step", ojson(0))) + " " +
                       text_of(step.value("kind", ojson("")));
    if (step.contains("command"))
        line += " \"" + text_of(step["command"]) + "\"";
    else if (step.contains("item"))
        line += " " + text_of(step["item"]);
    if (step.contains("file"))
        line += " " + text_of(step["file"]);
    if (step.contains("select") && step["select"].is_array())
        line += " " + std::to_string(step["select"].size()) + " element(s)";
    // The key with a null value means an undo that found nothing, which differs from a step
    // without the key.
    if (step.contains("undone"))
        line += step["undone"].is_null() ? " (nothing to undo)"
                                         : " \"" + text_of(step["undone"]) + "\"";
    if (step.contains("undo_steps") && !step["undo_steps"].empty())
        line += " in step " + step["undo_steps"].dump();
    std::string changes;
    if (step.contains("elements"))
        for (const char* key : {"created", "changed", "deleted"})
        {
            // An empty part is skipped before the separator is chosen, so a step that only deleted
            // something starts without a stray comma.
            const std::string part = listed(step["elements"], key);
            if (!part.empty())
                changes += (changes.empty() ? "" : ", ") + part;
        }
    line += ": " + (changes.empty() ? std::string("no element changed") : changes);
    if (step.contains("alerts") && !step["alerts"].empty())
        line += "; " + std::to_string(step["alerts"].size()) + " alert(s)";
    return line + "\n";
}

} // namespace

std::string result_summary(const ojson& result, const std::string& name)
{
    // Missing sections count as zero, so a result that stopped early still gets its headline.
    std::size_t elements = 0;
    if (result.contains("project") && result["project"].contains("elements"))
        elements = result["project"]["elements"].size();
    const std::size_t steps = result.contains("steps") ? result["steps"].size() : 0;
    std::string out = name + ": " + std::to_string(steps) + " step(s) played, " +
                      std::to_string(elements) + " element(s) in the project";
    // The error goes on the headline; the steps the result holds are still listed below it.
    if (result.contains("error"))
        out += "; stopped: " + text_of(result["error"]);
    out += "\n";
    if (result.contains("steps"))
        for (const ojson& step : result["steps"])
            out += step_line(step);
    return out;
}

} // namespace host

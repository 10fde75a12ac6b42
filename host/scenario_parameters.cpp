// Reading the "parameters" of a scenario and listing parameters in the result document.

#include "host/scenario_parameters.h"

#include "host/parameter_list.h"
#include "platform/gsroot/text.h"

#include <limits>

namespace host
{

using nlohmann::json;

namespace
{

// Both limits leave one place for the terminating 0 of the fixed-size field. The refusal messages
// further down spell the limits out as 543 and 255, so they need changing together with the sizes.
constexpr std::size_t name_limit = sizeof(env::Parameter_record::name) - 1;
constexpr std::size_t text_limit = env::parameter_text_size - 1;

// Builds the place named in refusals; nested calls give a cell's full path, such as "value[1][0]"
// for the first cell of the second row.
std::string at_index(const std::string& place, std::size_t i)
{
    return place + "[" + std::to_string(i) + "]";
}

// Accepts a type by name or by number and sets `type` only on success. A text is looked up as a
// name only, so "13" in quotes is not read as the code 13.
bool read_type(const json& value, const std::string& place, Scenario_problem& problem,
               std::uint32_t& type)
{
    if (value.is_string())
    {
        const auto code = parameter_type_by_name(value.get<std::string>());
        if (!code)
            return problem.fail(place,
                                "unknown parameter type \"" + value.get<std::string>() + "\"");
        type = *code;
        return true;
    }
    long long code = 0;
    if (!scenario_whole_number(value, 1, 15, code))
        return problem.fail(place, "must be a parameter type name or a code from 1 to 15");
    type = std::uint32_t(code);
    return true;
}

// One cell of the parameter's kind: a number (a boolean for the boolean kinds too) or a text.
bool read_cell(const json& value, const std::string& place, Scenario_problem& problem,
               std::uint32_t type, double& number, std::u16string& text)
{
    // The parameter's type decides which of the two outputs is filled; the other keeps the value
    // the caller gave it.
    if (parameter_type_text(type))
    {
        std::string utf8;
        if (!scenario_text(value, utf8, place, problem))
            return false;
        text = CHUTF8ToUnicode(utf8);
        // Counted after the conversion, in UTF-16 units: a character outside the basic plane takes
        // two of the 255.
        if (text.size() > text_limit)
            return problem.fail(place, "a text has at most 255 characters");
        // JSON can carry an escaped 0 inside a text. It would cut the text short wherever it is
        // read up to its terminator.
        if (text.find(u'\0') != std::u16string::npos)
            return problem.fail(place, "a text holds no 0 character");
        return true;
    }
    // true and false are taken for types 5 and 13 only. A plain number for those types goes on to
    // the last line and is stored as given.
    if (value.is_boolean() && (type == 5 || type == 13))
    {
        number = value.get<bool>() ? 1.0 : 0.0;
        return true;
    }
    return scenario_number(value, number, place, problem);
}

// Reads a row or a table into one flat list, row after row. The first entry decides the shape: [1,
// 2, 3] becomes 1 x 3, [[1, 2], [3, 4]] becomes 2 x 2. `rows` holds pointers into `value`, so a
// flat list is handled as a table whose single row is the value itself.
bool read_array(const json& value, const std::string& place, Scenario_problem& problem,
                Host_parameter& p)
{
    const bool table = !value.empty() && value.front().is_array();
    std::vector<const json*> rows;
    if (table)
        for (const json& row : value)
            rows.push_back(&row);
    else
        rows.push_back(&value);
    p.array = true;
    p.rows = std::int32_t(rows.size());
    p.columns = std::int32_t(rows.front()->size());
    // Catches both an empty list, which counts as one row without cells, and a table whose first
    // row is empty.
    if (p.columns == 0)
        return problem.fail(table ? at_index(place, 0) : place, "an array needs at least one cell");
    for (std::size_t r = 0; r < rows.size(); ++r)
    {
        const std::string row_place = table ? at_index(place, r) : place;
        // Only the first entry was looked at when the shape was chosen, so [[1, 2], 3] is found
        // out here, at its second entry.
        if (!rows[r]->is_array())
            return problem.fail(row_place, "every row of a table is a list");
        // Equal row lengths are what make the flat storage work: cell_json finds a cell by row
        // times columns plus column.
        if (rows[r]->size() != std::size_t(p.columns))
            return problem.fail(row_place, "has " + std::to_string(rows[r]->size()) +
                                               " cells where the first row has " +
                                               std::to_string(p.columns));
        for (std::size_t c = 0; c < rows[r]->size(); ++c)
        {
            double number = 0.0;
            std::u16string text;
            if (!read_cell((*rows[r])[c], at_index(row_place, c), problem, p.type, number, text))
                return false;
            // Only the list that matches the type grows, so its length ends as rows times columns
            // and the other stays empty.
            if (parameter_type_text(p.type))
                p.texts.push_back(std::move(text));
            else
                p.numbers.push_back(number);
        }
    }
    return true;
}

// Checks run from the object's form to its name, type and value, and the first failure is the one
// reported. `p` may be partly filled by then, so both callers pass a local one.
bool read_parameter(const json& entry, const std::string& at, Scenario_problem& problem,
                    Host_parameter& p)
{
    if (!entry.is_object())
        return problem.fail(at, "must be an object");
    if (!scenario_only_keys(entry, {"name", "type", "value"}, at, problem))
        return false;
    if (!entry.contains("name"))
        return problem.fail(at, "needs a \"name\"");
    if (!entry.contains("type"))
        return problem.fail(at, "needs a \"type\"");
    if (!scenario_host_text(entry["name"], p.name, at + ".name", problem))
        return false;
    // The length is that of the name after its conversion to the host's encoding, in bytes,
    // because the field it has to fit holds those.
    if (p.name.empty() || p.name.size() > name_limit)
        return problem.fail(at + ".name", "a name has 1 to 543 characters");
    if (p.name.find('\0') != std::string::npos)
        return problem.fail(at + ".name", "a name holds no 0 character");
    if (!read_type(entry["type"], at + ".type", problem, p.type))
        return false;
    const auto value = entry.find("value");
    // A parameter without "value" is complete: it stays a scalar with the contents Host_parameter
    // starts with.
    if (value == entry.end())
        return true;
    if (!parameter_type_valued(p.type))
        return problem.fail(at + ".value", "a " + parameter_type_name(p.type) + " has no value");
    // A list makes the parameter an array even when it has one cell: [5] is a 1 x 1 array and 5 a
    // scalar.
    if (value->is_array())
        return read_array(*value, at + ".value", problem, p);
    return read_cell(*value, at + ".value", problem, p.type, p.number, p.text);
}

// `i` is the cell's place in the flat list. A cell the list does not reach is shown as 0, false or
// an empty text, so a short list does not cause a read past its end.
nlohmann::ordered_json cell_json(const Host_parameter& p, std::size_t i)
{
    if (parameter_type_text(p.type))
        return i < p.texts.size() ? CHUnicodeToUTF8(p.texts[i]) : std::string();
    const double number = i < p.numbers.size() ? p.numbers[i] : 0.0;
    if (p.type == 5 || p.type == 13)
        return number != 0.0;
    return number;
}

} // namespace

// Gathers the parameters in a local list and replaces `out` only when the whole list was accepted,
// so a refusal at the third entry does not leave the first two behind.
bool read_scenario_parameters(const json& value, const std::string& place,
                              Scenario_problem& problem, std::vector<Host_parameter>& out)
{
    if (!value.is_array())
        return problem.fail(place, "must be a list");
    std::vector<Host_parameter> read;
    for (std::size_t i = 0; i < value.size(); ++i)
    {
        Host_parameter p;
        if (!read_parameter(value[i], at_index(place, i), problem, p))
            return false;
        read.push_back(std::move(p));
    }
    out = std::move(read);
    return true;
}

bool read_scenario_parameter(const json& entry, const std::string& place,
                             Scenario_problem& problem, Host_parameter& out)
{
    Host_parameter p;
    if (!read_parameter(entry, place, problem, p))
        return false;
    out = std::move(p);
    return true;
}

nlohmann::ordered_json scenario_parameters_json(const std::vector<Host_parameter>& list)
{
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const Host_parameter& p : list)
    {
        nlohmann::ordered_json entry = {{"name", CHANSIToUTF8(p.name)},
                                        {"type", parameter_type_name(p.type)}};
        // A type without a known name is listed by its number, replacing the text just written.
        if (!parameter_type_known(p.type))
            entry["type"] = p.type;
        if (p.array)
        {
            nlohmann::ordered_json rows = nlohmann::ordered_json::array();
            // With no rows or no columns the value becomes an empty list and not a list of empty
            // rows.
            const bool cells = p.rows > 0 && p.columns > 0;
            for (std::int32_t r = 0; cells && r < p.rows; ++r)
            {
                nlohmann::ordered_json row = nlohmann::ordered_json::array();
                // In a table of 3 columns, row 1 and column 2 give place 1 * 3 + 2 = 5, the sixth
                // cell.
                for (std::int32_t c = 0; c < p.columns; ++c)
                    row.push_back(cell_json(p, std::size_t(r) * std::size_t(p.columns) + c));
                rows.push_back(row);
            }
            entry["value"] = rows;
        }
        else if (parameter_type_text(p.type))
            entry["value"] = CHUnicodeToUTF8(p.text);
        else if (p.type == 5 || p.type == 13)
            entry["value"] = p.number != 0.0;
        else if (parameter_type_valued(p.type))
            entry["value"] = p.number;
        // A type that takes none of the branches above, such as a title, is listed without a
        // "value" key, the same form in which read_parameter accepts it.
        out.push_back(entry);
    }
    return out;
}

nlohmann::ordered_json scenario_parameters_json(GSConstHandle records)
{
    std::vector<Host_parameter> list;
    std::string why;
    if (!read_parameter_handle(records, &list, &why))
        return {{"unreadable", why}};
    return scenario_parameters_json(list);
}

} // namespace host

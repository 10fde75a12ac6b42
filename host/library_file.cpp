// Reading the stand-in's library-part files and the parameter sections written in their form.

#include "host/library_file.h"

#include "host/parameter_list.h"
#include "host/scenario_parameters.h"
#include "host/scenario_values.h"
#include "platform/api/fourcc.h"
#include "platform/gsroot/text.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace host
{

using nlohmann::json;

namespace
{

constexpr std::size_t name_room = 255; // UTF-16 units of a name or file name
constexpr std::size_t id_room = 127;   // bytes of an own or parent id
constexpr std::size_t line_limit = 1 << 20;
// A value nests no deeper than a table of rows.
constexpr int value_depth = 2;

// The place in the table is the type's code: "window" is 2 and "picture" is 11. Codes 0 and 1 have
// no name, which leaves 0 free to mean "unknown" in part_type_code.
const char* const type_names[] = {nullptr,     nullptr, "window",     "door",
                                  "object",    "light", "zone_stamp", "property",
                                  "plan_sign", "label", "macro",      "picture"};

// One line split into its words: a word is a JSON string, a JSON array, or a run of characters
// without blanks.
class Line_reader
{
  public:
    // The reader keeps a view and no copy, so the line's text must outlive it.
    explicit Line_reader(std::string_view text) : text(text) {}

    bool at_end()
    {
        skip_blanks();
        return pos >= text.size();
    }
    std::string_view rest()
    {
        skip_blanks();
        return text.substr(pos);
    }
    // The rest of the line, which is then read.
    std::string_view take_rest()
    {
        const std::string_view all = rest();
        pos = text.size();
        return all;
    }
    // A bare word; empty at the end of the line.
    std::string_view word()
    {
        skip_blanks();
        const std::size_t start = pos;
        // Blanks alone end a word, so quotes and brackets are ordinary characters here.
        while (pos < text.size() && text[pos] != ' ' && text[pos] != '\t')
            ++pos;
        return text.substr(start, pos - start);
    }
    // A JSON string; false when the line has none here.
    bool string(std::string& out, std::string& why)
    {
        skip_blanks();
        if (pos >= text.size() || text[pos] != '"')
            return fail(why, "a text in double quotes");
        std::size_t end = pos + 1;
        // A backslash takes the next character with it, so \" does not end the text. A backslash
        // at the very end of the line carries `end` past the size, which the test below catches.
        while (end < text.size() && text[end] != '"')
            end += text[end] == '\\' ? 2 : 1;
        if (end >= text.size())
            return fail(why, "a text that ends with its double quote");
        // The text goes to the JSON parser with its quotes on and exceptions off, so a bad escape
        // gives a discarded value, which is not a string. The position moves on only after
        // success.
        const json parsed = json::parse(text.substr(pos, end + 1 - pos), nullptr, false);
        if (!parsed.is_string())
            return fail(why, "a text of valid escapes and UTF-8");
        out = parsed.get<std::string>();
        pos = end + 1;
        return true;
    }
    bool number(double& out, std::string& why)
    {
        // strtod needs a closing 0, which a view into the line does not have.
        const std::string token(word());
        char* end = nullptr;
        out = token.empty() ? 0.0 : std::strtod(token.c_str(), &end);
        // The whole word must be used up, so "12x" is refused, and so are "inf", "nan" and an
        // overflowing "1e999". The grammar is strtod's and not JSON's, so "+5" and "0x10" pass.
        // `out` is written even when the word is refused.
        if (token.empty() || end != token.c_str() + token.size() || !std::isfinite(out))
            return fail(why, "a finite number");
        return true;
    }

  private:
    static bool fail(std::string& why, const std::string& what)
    {
        // Returns false so that a caller can set the reason and leave in one statement.
        why = "expected " + what;
        return false;
    }
    void skip_blanks()
    {
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
            ++pos;
    }

    std::string_view text;
    std::size_t pos = 0;
};

// How deep the brackets of a JSON text nest outside its strings.
int bracket_depth(std::string_view text)
{
    // Counts without parsing, so the text need not be valid JSON. [[1,2],[3,4]] gives 2, and "[["
    // inside quotes gives 0.
    int depth = 0;
    int deepest = 0;
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (in_string)
        {
            // The escaped character is passed over, or a \" would seem to end the string and the
            // brackets after it would be counted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                in_string = false;
        }
        else if (c == '"')
            in_string = true;
        else if (c == '[' || c == '{')
            deepest = std::max(deepest, ++depth);
        else if (c == ']' || c == '}')
            --depth;
    }
    return deepest;
}

bool parse_yes_no(std::string_view word, bool& out)
{
    if (word == "yes")
        out = true;
    else if (word == "no")
        out = false;
    else
        return false;
    return true;
}

// The caller makes sure that the text reaches at + n; there is no length test here.
bool hex_run(std::string_view text, std::size_t at, std::size_t n)
{
    for (std::size_t i = at; i < at + n; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i])))
            return false;
    return true;
}

bool is_braced_guid(std::string_view text, std::size_t at)
{
    // 32 hex digits, four dashes and two braces make 38 characters. With this length known, the
    // reads below need no bounds test.
    if (text.size() < at + 38 || text[at] != '{' || text[at + 37] != '}')
        return false;
    const std::size_t runs[] = {8, 4, 4, 4, 12};
    std::size_t p = at + 1;
    for (std::size_t i = 0; i < 5; ++i)
    {
        if (!hex_run(text, p, runs[i]))
            return false;
        p += runs[i];
        // The test itself steps over the dash. After the fifth run there is none, and p stands at
        // the closing brace checked above.
        if (i < 4 && text[p++] != '-')
            return false;
    }
    return true;
}

// "{main}-{revision}".
bool is_part_id(std::string_view text)
{
    // Two braced GUIDs of 38 characters and the dash between them make 77, so the second one
    // starts at 39.
    return text.size() == 77 && is_braced_guid(text, 0) && text[38] == '-' &&
           is_braced_guid(text, 39);
}

// The parameter of a "parameter" line after its keyword.
bool read_parameter_line(Line_reader& line, Host_parameter& out, std::string& why)
{
    const std::string type(line.word());
    // The line is turned into the JSON entry that read_scenario_parameter takes, so that function
    // judges the type and value here as well.
    json entry = json::object();
    entry["type"] = type;
    std::string name;
    if (!line.string(name, why))
        return false;
    entry["name"] = name;
    // The rest of the line is the value, so an array may have blanks in it. With nothing left, the
    // entry simply has no "value".
    const std::string_view value = line.take_rest();
    if (!value.empty())
    {
        // The depth is checked before the parse, so deeply nested text is turned away without a
        // tree being built for it.
        if (bracket_depth(value) > value_depth)
            return (why = "a value is a number, a text, a row or a table"), false;
        json parsed = json::parse(value, nullptr, false);
        if (parsed.is_discarded())
            return (why = "the value is not valid JSON"), false;
        entry["value"] = std::move(parsed);
    }
    std::string error;
    Scenario_problem problem(error);
    Host_parameter p;
    if (!read_scenario_parameter(entry, "parameter", problem, p))
        return (why = error), false;
    // Both the single number and each cell are checked, and `out` is set only after that, so a
    // refused line leaves it as it was.
    bool finite = std::isfinite(p.number);
    for (double cell : p.numbers)
        finite = finite && std::isfinite(cell);
    if (!finite)
        return (why = "a number is finite"), false;
    out = std::move(p);
    return true;
}

// A part while its lines are being read. `keys` holds the keys seen so far, to refuse a second
// one, and `file_given` tells finish_part whether to make the file name from the part's name.
struct Part_reading
{
    Project_part part;
    std::set<std::string> keys;
    bool file_given = false;
};

bool read_part_key(std::string_view key, Line_reader& line, Part_reading& reading, std::string& why)
{
    Project_part& part = reading.part;
    // These three keys may be repeated. Another key is noted on first sight, and insert reports a
    // second one.
    if (key != "parameter" && key != "hotspot" && key != "section" &&
        !reading.keys.insert(std::string(key)).second)
        return (why = "a second \"" + std::string(key) + "\""), false;
    std::string text;
    if (key == "type")
    {
        const std::string word(line.word());
        part.type = part_type_code(word);
        if (part.type == 0)
        {
            char* end = nullptr;
            const long code = word.empty() ? 0 : std::strtol(word.c_str(), &end, 10);
            // A type may also be given by its number, so "type 5" means the same as "type light".
            // The range is that of the named codes in type_names. An overflowing number comes back
            // from strtol as its limit and falls outside the range.
            if (word.empty() || end != word.c_str() + word.size() || code < 2 || code > 11)
                return (why = "unknown part type \"" + word + "\""), false;
            part.type = std::uint32_t(code);
        }
        return true;
    }
    if (key == "file" || key == "location")
    {
        if (!line.string(text, why))
            return false;
        if (key == "location")
        {
            part.location = text;
            return true;
        }
        part.file_name = CHUTF8ToUnicode(text);
        reading.file_given = true;
        if (part.file_name.empty() || part.file_name.size() > name_room ||
            part.file_name.find(u'\0') != std::u16string::npos)
            return (why = "a file name has 1 to 255 characters and no 0"), false;
        return true;
    }
    if (key == "id" || key == "parent")
    {
        if (!line.string(text, why))
            return false;
        if (text.size() > id_room || !is_part_id(text))
            return (why = "an id is two GUIDs in braces joined by \"-\""), false;
        (key == "id" ? part.own_id : part.parent_id) = text;
        return true;
    }
    if (key == "size")
        return line.number(part.default_a, why) && line.number(part.default_b, why);
    if (key == "absolute" || key == "parameter_section")
    {
        bool flag = false;
        if (!parse_yes_no(line.word(), flag))
            return (why = "expected yes or no"), false;
        (key == "absolute" ? part.absolute_size : part.parameter_section) = flag;
        return true;
    }
    if (key == "hotspot")
    {
        Part_hotspot spot;
        if (!line.number(spot.a, why) || !line.number(spot.b, why))
            return false;
        part.hotspots.push_back(spot);
        return true;
    }
    if (key == "parameter")
    {
        // 11 is the code of "picture" in type_names.
        if (part.type == 11)
            return (why = "a picture part holds no parameters"), false;
        Host_parameter p;
        if (!read_parameter_line(line, p, why))
            return false;
        part.parameters.push_back(std::move(p));
        return true;
    }
    if (key == "section")
    {
        std::string code;
        if (!line.string(code, why))
            return false;
        if (code.size() != 4)
            return (why = "a section code has four characters"), false;
        double sub = 0.0;
        // The number is read as a double, so it must be whole and within 32 bits for the cast
        // below to keep its value: 4294967295 passes, 1.5 and 4294967296 do not.
        if (!line.number(sub, why) || sub < 0 || sub > 4294967295.0 || sub != std::floor(sub))
            return (why = "a section's sub-id is a whole number from 0"), false;
        Project_section section;
        if (!line.string(section.data, why))
            return false;
        // The second text is optional. Without it section.text stays as it was constructed.
        if (!line.at_end())
        {
            std::string section_text;
            if (!line.string(section_text, why))
                return false;
            section.text = section_text;
        }
        // The first character goes into the highest byte, so "ABCD" gives 0x41424344. Going
        // through uint8_t keeps a byte above 0x7F from spreading its sign into the others.
        const std::uint32_t type = std::uint32_t(std::uint8_t(code[0])) << 24 |
                                   std::uint32_t(std::uint8_t(code[1])) << 16 |
                                   std::uint32_t(std::uint8_t(code[2])) << 8 |
                                   std::uint32_t(std::uint8_t(code[3]));
        if (type == platform::api::fourcc("PARD"))
            return (why = "the parameter section is made from the parameters"), false;
        // The key is the code together with the sub-id, so one code may occur several times with
        // different sub-ids. emplace refuses only a pair that is there already.
        if (!part.sections.emplace(std::make_pair(type, std::uint32_t(sub)), section).second)
            return (why =
                        "a second section \"" + code + "\" " + std::to_string(std::uint32_t(sub))),
                   false;
        return true;
    }
    return (why = "unknown key \"" + std::string(key) + "\""), false;
}

// Calls `each` with every line that is not blank or a comment and its number; stops at the
// first false. Refuses a NUL byte and very long lines.
template <class Each>
bool for_each_line(std::string_view text, std::string& why, std::size_t& number, Each each)
{
    // The count lives with the caller, so after a refusal it still names the line at fault. Blank
    // lines and comments are counted too, which keeps it in step with an editor's numbering.
    number = 0;
    std::size_t start = 0;
    while (start < text.size())
    {
        std::size_t end = text.find('\n', start);
        // The last line needs no line break at its end.
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++number;
        // Lines ending in CR LF read the same as those ending in LF.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // This test and the next come before the one for comments, so they hold for comment lines
        // too.
        if (line.size() > line_limit)
            return (why = "the line is too long"), false;
        if (line.find('\0') != std::string_view::npos)
            return (why = "the line holds a 0 byte"), false;
        std::size_t first = 0;
        while (first < line.size() && (line[first] == ' ' || line[first] == '\t'))
            ++first;
        // A # opens a comment only as the first character that is not blank; further along it
        // belongs to the line's words.
        if (first == line.size() || line[first] == '#')
            continue;
        Line_reader reader(line);
        if (!each(reader))
            return false;
    }
    return true;
}

bool finish_part(Part_reading& reading, std::string& why)
{
    Project_part& part = reading.part;
    if (!reading.file_given)
    {
        // The ending adds four units, so a name of 251 still fits, while one of 252 gives 256 and
        // needs a "file" line.
        part.file_name = part.name + u".gsm";
        if (part.file_name.size() > name_room)
            return (why = "the name is too long for its file name; give a \"file\""), false;
    }
    // Two empty ids are no clash. Loops over several parts are left to check_library, which sees
    // the parts together.
    if (!part.parent_id.empty() && part.parent_id == part.own_id)
        return (why = "a part is not its own parent"), false;
    return true;
}

std::string at_line(const std::string& file, std::size_t line)
{
    return file + " line " + std::to_string(line);
}

std::string json_text(const std::string& utf8)
{
    // The quotes and escapes keep a name with a line break in it on one line, as the line reader
    // needs. Bytes that are not valid UTF-8 are replaced, where dump would otherwise throw.
    return json(utf8).dump(-1, ' ', false, json::error_handler_t::replace);
}

} // namespace

std::string library_folder()
{
    return std::string(LANDOVAR_SOURCE_DIR) + "/host/library";
}

std::string part_type_name(std::uint32_t type)
{
    return type < std::size(type_names) && type_names[type] != nullptr ? type_names[type] : "";
}

std::uint32_t part_type_code(std::string_view name)
{
    for (std::uint32_t i = 0; i < std::size(type_names); ++i)
        if (type_names[i] != nullptr && name == type_names[i])
            return i;
    return 0;
}

bool read_library_text(std::string_view text, const std::string& file,
                       std::vector<Project_part>& out, std::string& error)
{
    // Parts gather here and move to `out` only at the end, so a text refused halfway adds nothing
    // to it.
    std::vector<Project_part> parts;
    std::optional<Part_reading> current;
    std::size_t part_line = 0;
    std::string why;
    std::size_t number = 0;
    // Closes the part in hand. It runs at each "part" line, for the part before it, and once more
    // after the last line, as no line marks a part's end. On failure it sets the number back to
    // the "part" line, so the message points at the part and not at where its end was noticed.
    const auto finish = [&]
    {
        if (!current)
            return true;
        if (!finish_part(*current, why))
        {
            number = part_line;
            return false;
        }
        parts.push_back(std::move(current->part));
        return true;
    };
    const bool read = for_each_line(
        text, why, number,
        [&](Line_reader& line)
        {
            const std::string key(line.word());
            if (key == "part")
            {
                if (!finish())
                    return false;
                // A fresh reading also empties the set of seen keys, so each part may have its own
                // "type" or "id".
                current.emplace();
                part_line = number;
                current->part.source = at_line(file, number);
                std::string name;
                if (!line.string(name, why))
                    return false;
                current->part.name = CHUTF8ToUnicode(name);
                if (current->part.name.empty() || current->part.name.size() > name_room ||
                    current->part.name.find(u'\0') != std::u16string::npos)
                    return (why = "a name has 1 to 255 characters and no 0"), false;
            }
            else if (!current)
                return (why = "expected a \"part\" line first"), false;
            else if (!read_part_key(key, line, *current, why))
                return false;
            // Each key reads just the words it needs, so anything left over is a mistake in the
            // line: "size 1 2 3" is refused at the 3.
            if (!line.at_end())
                return (why = "unexpected \"" + std::string(line.rest()) + "\""), false;
            return true;
        });
    // The last part is finished only when the lines were read without a refusal, so `why` and
    // `number` keep the first problem.
    if (!read || !finish())
    {
        error = at_line(file, number) + ": " + why;
        return false;
    }
    if (parts.empty())
    {
        error = file + ": holds no part";
        return false;
    }
    for (Project_part& part : parts)
        out.push_back(std::move(part));
    return true;
}

bool read_library_file(const std::string& name, std::vector<Project_part>& out, std::string& error)
{
    const std::string shown = "host/library/" + name;
    // The name must be a bare file name. Both kinds of slash are refused, as either may separate
    // folders, depending on the platform.
    if (name.empty() || name.find('/') != std::string::npos ||
        name.find('\\') != std::string::npos || name == "." || name == "..")
    {
        error = shown + ": not a file of the library folder";
        return false;
    }
    std::ifstream in(library_folder() + "/" + name, std::ios::binary);
    std::ostringstream text;
    // Inserting a stream buffer that yields no characters sets the fail bit, so an empty file is
    // also reported as one that cannot be read.
    if (!in || !(text << in.rdbuf()))
    {
        error = shown + ": cannot be read";
        return false;
    }
    return read_library_text(text.str(), shown, out, error);
}

bool check_library(const std::vector<Project_part>& parts, const std::vector<std::string>& places,
                   std::string& error)
{
    // Names a part for a message: by the line it was read from, else by the caller's name for it,
    // else by its position counted from 1.
    const auto place = [&](std::size_t i)
    {
        if (!parts[i].source.empty())
            return parts[i].source;
        return i < places.size() ? places[i] : std::string("part ") + std::to_string(i + 1);
    };
    std::map<std::string, std::size_t> by_id;
    for (std::size_t i = 0; i < parts.size(); ++i)
    {
        // Parts without an id do not clash with each other, and no chain can lead to them.
        if (parts[i].own_id.empty())
            continue;
        const auto [it, fresh] = by_id.emplace(parts[i].own_id, i);
        if (!fresh)
        {
            error = place(i) + ": the id of \"" + CHUnicodeToUTF8(parts[i].name) +
                    "\" is that of " + place(it->second) + " already";
            return false;
        }
    }
    // Each part's chain is walked at most as far as the number of parts; a chain that meets a
    // part twice loops. Parts already known to end are not walked again.
    std::vector<bool> ends(parts.size(), false);
    for (std::size_t i = 0; i < parts.size(); ++i)
    {
        std::vector<std::size_t> walked;
        std::set<std::size_t> seen;
        std::size_t at = i;
        bool loops = false;
        while (true)
        {
            // With 0 under 1 under 2, the walk from 0 marks the three as ending, and the walks
            // from 1 and 2 stop here at once. This spares walking shared ancestors again.
            if (ends[at])
                break;
            if (!seen.insert(at).second)
            {
                loops = true;
                break;
            }
            walked.push_back(at);
            const auto parent = by_id.find(parts[at].parent_id);
            // A parent id that belongs to no part in the list ends the chain and is not an error
            // here.
            if (parts[at].parent_id.empty() || parent == by_id.end())
                break;
            at = parent->second;
        }
        if (loops)
        {
            // `at` is the part met twice, which lies on the loop and need not be the one the walk
            // began from: for 0, 1, 2, 1 the message names part 1.
            error = place(at) + ": the parent chain of \"" + CHUnicodeToUTF8(parts[at].name) +
                    "\" comes back to it";
            return false;
        }
        // Reached only when the walk ended without a loop, so the parts on it need no second walk.
        for (std::size_t w : walked)
            ends[w] = true;
    }
    return true;
}

std::string parameter_section_text(double a, double b, const std::vector<Host_parameter>& list)
{
    std::ostringstream out;
    // Seventeen digits are enough for a double to read back as the same value; the stream's
    // default of six would lose some.
    out.precision(17);
    out << "size " << a << ' ' << b << '\n';
    const nlohmann::ordered_json entries = scenario_parameters_json(list);
    for (const auto& entry : entries)
    {
        out << "parameter " << entry["type"].get<std::string>() << ' '
            << json_text(entry["name"].get<std::string>());
        // An indent of -1 keeps the value on one line, which read_parameter_section needs, as it
        // reads line by line.
        if (entry.contains("value"))
            out << ' ' << entry["value"].dump(-1, ' ', false, json::error_handler_t::replace);
        out << '\n';
    }
    return out.str();
}

bool read_parameter_section(std::string_view text, double& a, double& b,
                            std::vector<Host_parameter>& list, std::string& error)
{
    // Without a "size" line both sizes are 1. Everything is read into locals first, so a refused
    // text leaves the caller's sizes and list untouched.
    double size_a = 1.0;
    double size_b = 1.0;
    bool sized = false;
    std::vector<Host_parameter> read;
    std::string why;
    std::size_t number = 0;
    const bool ok =
        for_each_line(text, why, number,
                      [&](Line_reader& line)
                      {
                          const std::string_view key = line.word();
                          if (key == "size")
                          {
                              if (sized)
                                  return (why = "a second \"size\""), false;
                              sized = true;
                              if (!line.number(size_a, why) || !line.number(size_b, why))
                                  return false;
                          }
                          else if (key == "parameter")
                          {
                              Host_parameter p;
                              if (!read_parameter_line(line, p, why))
                                  return false;
                              read.push_back(std::move(p));
                          }
                          else
                              return (why = "unknown key \"" + std::string(key) + "\""), false;
                          if (!line.at_end())
                              return (why = "unexpected \"" + std::string(line.rest()) + "\""),
                                     false;
                          return true;
                      });
    if (!ok)
    {
        error = "line " + std::to_string(number) + ": " + why;
        return false;
    }
    a = size_a;
    b = size_b;
    // The list read takes the place of the caller's list and is not added to it.
    list = std::move(read);
    return true;
}

} // namespace host

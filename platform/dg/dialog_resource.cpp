/*
 * Turns the text of a dialog resource into a template: lines are split into tokens, the tokens are
 * checked and stored, and the first one that does not fit stops the reading with a message.
 * DG_load_dialog finds the block and hands it to DG_parse_dialog, which reads the header, then the
 * lines, and gives item lines to parse_item. Item attributes are driven by a table that pairs a
 * keyword with the tokens it takes and a setter. The helpers report bare reasons, and
 * DG_parse_dialog puts the dialog and line in front. The template is built in a local object, so a
 * failed parse leaves the caller's unchanged.
 */
#include "platform/dg/dialog_resource.h"

#include "platform/dg/dg.h"
#include "platform/gsroot/resource_text.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <set>

namespace
{

// The quoted flag keeps the text "hidden" apart from the keyword hidden, and lets an empty text ""
// count as a token of its own.
struct Token
{
    std::string text;
    bool quoted = false;
};

// Splits a line into bare words and quoted texts (escapes decoded).
bool tokenize(std::string_view line, std::vector<Token>& tokens, std::string& error)
{
    std::size_t i = 0;
    while (i < line.size())
    {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r')
        {
            ++i;
            continue;
        }
        Token token;
        if (c != '"')
        {
            const std::size_t start = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            {
                // A quote must start a token: ab"c" is refused here instead of being split in two.
                if (line[i] == '"')
                {
                    error = "a quote inside a word";
                    return false;
                }
                ++i;
            }
            token.text = std::string(line.substr(start, i - start));
            tokens.push_back(std::move(token));
            continue;
        }
        token.quoted = true;
        // The loop does not move i itself on this path, so parse_quoted_text has to leave it
        // behind the closing quote.
        if (!gsroot::parse_quoted_text(line, i, token.text))
        {
            error = "a malformed text (a missing quote or a bad escape)";
            return false;
        }
        tokens.push_back(std::move(token));
    }
    return true;
}

// Reads a whole bare token as a decimal number from low to high and writes value only on success.
// A quoted "12" is refused, and so is 12px, because strtol must stop at the end of the text.
bool read_int(const Token& token, long low, long high, long& value)
{
    if (token.quoted || token.text.empty())
        return false;
    // strtol reports overflow through errno but does not clear it on success, so an old error
    // would otherwise reject a good number.
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(token.text.c_str(), &end, 10);
    if (errno != 0 || end == nullptr || *end != '\0' || v < low || v > high)
        return false;
    value = v;
    return true;
}

// The upper limit is fixed at 32767 and callers choose the lower one: 1 for ids, 0 for sizes,
// -32768 for positions. The range check comes before the cast, which therefore cannot change the
// number.
bool read_int16(const Token& token, long low, std::int16_t& value)
{
    long v = 0;
    if (!read_int(token, low, std::numeric_limits<std::int16_t>::max(), v))
        return false;
    value = static_cast<std::int16_t>(v);
    return true;
}

// Numbers are written bare or quoted ("0.00", ".000001").
bool read_double(const Token& token, double& value)
{
    if (token.text.empty())
        return false;
    // Cleared for the same reason as in read_int; a number too large for a double, such as 1e999,
    // sets it and is refused.
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(token.text.c_str(), &end);
    if (errno != 0 || end == nullptr || *end != '\0')
        return false;
    value = v;
    return true;
}

struct Type_word
{
    const char* word;
    std::int16_t type;
};

// The words are matched exactly, case included. DG_item_type_of returns 0 for a word that is not
// listed, so no type in this table may be 0.
constexpr Type_word type_words[] = {
    {"button", DG_item_button},
    {"checkbox", DG_item_check_box},
    {"radio", DG_item_radio},
    {"listbox", DG_item_list_box},
    {"popup", DG_item_popup},
    {"listview", DG_item_list_view},
    {"treeview", DG_item_tree_view},
    {"groupbox", DG_item_group_box},
    {"separator", DG_item_separator},
    {"picture", DG_item_picture},
    {"usercontrol", DG_item_user_control},
    {"edit", DG_item_text_edit},
    {"text", DG_item_static_text},
    {"tabcontrol", DG_item_tab_control},
    {"intedit", DG_item_integer_edit},
    {"icon", DG_item_icon},
    {"realedit", DG_item_real_edit},
    {"lengthedit", DG_item_length_edit},
};

// How many tokens an item attribute takes after its keyword.
enum class Arity
{
    none,        // a flag
    one,         // one value, whatever it is
    quoted_list, // the quoted texts that follow
    number_list  // the bare words starting with a digit that follow
};

// Sets an attribute from its values; false, with the error, for values it refuses.
using Attribute_setter = bool (*)(DG_item_template& item, const std::string& key,
                                  const Token* values, std::size_t count, std::string& error);

// The arity decides how many of the following tokens go to set, which also gets the keyword so
// that one function can serve several rows.
struct Item_attribute
{
    const char* keyword;
    Arity arity;
    Attribute_setter set;
};

// Serves subtype, font and group, told apart by key; a key that is neither of the first two is
// taken as group. The range is 0 to 32767 for all three, also for font, whose field is wider. The
// number is read first, so a bad group number is reported before a wrong item type.
bool set_int16_attribute(DG_item_template& item, const std::string& key, const Token* values,
                         std::size_t, std::string& error)
{
    long v = 0;
    if (!read_int(values[0], 0, std::numeric_limits<std::int16_t>::max(), v))
    {
        error = "bad " + key + " \"" + values[0].text + "\"";
        return false;
    }
    if (key == "subtype")
        item.subtype = static_cast<std::int16_t>(v);
    else if (key == "font")
        item.font = static_cast<std::int32_t>(v);
    else if (item.type != DG_item_radio)
    {
        error = "only a radio button belongs to a group";
        return false;
    }
    else
        item.radio_group = static_cast<std::int16_t>(v);
    return true;
}

// Serves value, min and max; a key that is neither value nor min sets max. The has_ flags keep a
// written 0 apart from an attribute that was left out. The value is not held against the limits
// here; that happens when the item is added to a dialog.
bool set_number_attribute(DG_item_template& item, const std::string& key, const Token* values,
                          std::size_t, std::string& error)
{
    double v = 0.0;
    if (!read_double(values[0], v))
    {
        error = "bad " + key + " \"" + values[0].text + "\"";
        return false;
    }
    if (key == "value")
        item.has_value = true, item.value = v;
    else if (key == "min")
        item.has_min = true, item.min = v;
    else
        item.has_max = true, item.max = v;
    return true;
}

// A setter returns true to go on; the two flags return the result of their own assignment, which
// is true. They must not read values, which points past the last token when the flag ends the
// line. A repeated attribute overwrites the earlier one, except entries and pages, which append.
const Item_attribute item_attributes[] = {
    {"hidden", Arity::none,
     [](DG_item_template& item, const std::string&, const Token*, std::size_t, std::string&)
     { return item.hidden = true; }},
    {"disabled", Arity::none,
     [](DG_item_template& item, const std::string&, const Token*, std::size_t, std::string&)
     { return item.disabled = true; }},
    {"subtype", Arity::one, &set_int16_attribute},
    {"group", Arity::one, &set_int16_attribute},
    {"font", Arity::one, &set_int16_attribute},
    {"image", Arity::one,
     [](DG_item_template& item, const std::string&, const Token* values, std::size_t,
        std::string& error)
     {
         // Unlike the numbers read by set_int16_attribute, an image id may be negative and may use
         // the full 32 bits.
         long v = 0;
         if (!read_int(values[0], std::numeric_limits<std::int32_t>::min(),
                       std::numeric_limits<std::int32_t>::max(), v))
         {
             error = "bad image \"" + values[0].text + "\"";
             return false;
         }
         item.image_id = static_cast<std::int32_t>(v);
         return true;
     }},
    {"value", Arity::one, &set_number_attribute},
    {"min", Arity::one, &set_number_attribute},
    {"max", Arity::one, &set_number_attribute},
    {"entries", Arity::quoted_list,
     [](DG_item_template& item, const std::string&, const Token* values, std::size_t count,
        std::string&)
     {
         for (std::size_t k = 0; k < count; ++k)
             item.entries.push_back(values[k].text);
         return true;
     }},
    {"pages", Arity::number_list,
     [](DG_item_template& item, const std::string&, const Token* values, std::size_t count,
        std::string& error)
     {
         // The check relies on parse_item having set the type before it reads the attributes.
         if (item.type != DG_item_tab_control)
         {
             error = "only a tab control has pages";
             return false;
         }
         for (std::size_t k = 0; k < count; ++k)
         {
             std::int16_t page = 0;
             // Page ids start at 1, so resource 0, the empty dialog, cannot be written as a page.
             if (!read_int16(values[k], 1, page))
             {
                 error = "bad page resource \"" + values[k].text + "\"";
                 return false;
             }
             item.pages.push_back(page);
         }
         return true;
     }},
};

// The number of tokens from `first` on that a list of that arity takes.
std::size_t list_length(const std::vector<Token>& t, std::size_t first, Arity arity)
{
    // The list ends at the first token of another kind, so the resource needs no count: for pages
    // 101 102 font 3 the result is 2. A negative number does not start with a digit and ends the
    // list too; parse_item then refuses it as an unknown attribute.
    std::size_t end = first;
    while (end < t.size() &&
           (arity == Arity::quoted_list ? t[end].quoted
                                        : !t[end].quoted && !t[end].text.empty() &&
                                              t[end].text[0] >= '0' && t[end].text[0] <= '9'))
        ++end;
    return end - first;
}

// Reads the eight fixed tokens, then the attributes in whatever order they stand. On failure the
// item may be partly filled, so the caller has to drop it.
bool parse_item(const std::vector<Token>& t, DG_item_template& item, std::string& error)
{
    // item <id> <type> "<text>" <x> <y> <w> <h> [attributes]
    if (t.size() < 8)
    {
        error = "an item needs an id, a type, a text and x, y, width, height";
        return false;
    }
    if (!read_int16(t[1], 1, item.id))
    {
        error = "bad item id \"" + t[1].text + "\"";
        return false;
    }
    // A quoted type word gives 0 and so ends in the same error as an unknown one.
    item.type = t[2].quoted ? 0 : DG_item_type_of(t[2].text);
    if (item.type == 0)
    {
        error = "unknown item type \"" + t[2].text + "\"";
        return false;
    }
    if (!t[3].quoted)
    {
        error = "the item text must be quoted";
        return false;
    }
    item.text = t[3].text;
    // The pointers follow the order of tokens 4 to 7, so one loop can check and store them. The
    // position may be negative, the width and height may not.
    std::int16_t* rect[4] = {&item.x, &item.y, &item.width, &item.height};
    for (int k = 0; k < 4; ++k)
    {
        const long low = k < 2 ? std::numeric_limits<std::int16_t>::min() : 0;
        if (!read_int16(t[4 + k], low, *rect[k]))
        {
            error = "bad rectangle value \"" + t[4 + k].text + "\"";
            return false;
        }
    }
    std::size_t i = 8;
    while (i < t.size())
    {
        const std::string& key = t[i].text;
        if (t[i].quoted)
        {
            error = "a text where an attribute was expected";
            return false;
        }
        const Item_attribute* attribute = nullptr;
        for (const Item_attribute& candidate : item_attributes)
        {
            if (key == candidate.keyword)
                attribute = &candidate;
        }
        if (attribute == nullptr)
        {
            error = "unknown attribute \"" + key + "\"";
            return false;
        }
        std::size_t count = 0;
        if (attribute->arity == Arity::one)
        {
            if (i + 1 >= t.size())
            {
                error = "attribute " + key + " needs a value";
                return false;
            }
            count = 1;
        }
        else if (attribute->arity != Arity::none)
            count = list_length(t, i + 1, attribute->arity);
        if (!attribute->set(item, key, t.data() + i + 1, count, error))
            return false;
        // Steps over the keyword and its values: i grows by 1 for hidden, by 2 for font 3 and by 3
        // for pages 101 102.
        i += 1 + count;
    }
    // Checked after the loop because min and max may come in either order. Equal limits are
    // allowed.
    if (item.has_min && item.has_max && item.min > item.max)
    {
        error = "min above max";
        return false;
    }
    return true;
}

// Accepts two forms, such as "Options" 400 300 and "Options" 400 300 at 20 -10; other token counts
// fail. The second form alone sets has_position, without which make_dialog centres the dialog.
bool parse_header(std::string_view header, DG_dialog_template& dialog, std::string& error)
{
    std::vector<Token> t;
    if (!tokenize(header, t, error))
        return false;
    if (t.size() < 3 || !t[0].quoted)
    {
        error = "the header needs a quoted title, a width and a height";
        return false;
    }
    dialog.title = t[0].text;
    if (!read_int16(t[1], 0, dialog.width) || !read_int16(t[2], 0, dialog.height))
    {
        error = "bad dialog size";
        return false;
    }
    if (t.size() == 3)
        return true;
    if (t.size() == 6 && !t[3].quoted && t[3].text == "at" &&
        read_int16(t[4], std::numeric_limits<std::int16_t>::min(), dialog.x) &&
        read_int16(t[5], std::numeric_limits<std::int16_t>::min(), dialog.y))
    {
        dialog.has_position = true;
        return true;
    }
    error = "the header ends in \"at <x> <y>\" or nothing";
    return false;
}

} // namespace

std::int16_t DG_item_type_of(std::string_view word)
{
    for (const Type_word& entry : type_words)
    {
        if (word == entry.word)
            return entry.type;
    }
    return 0;
}

bool DG_parse_dialog(std::int16_t resource_id, std::string_view header,
                     const std::vector<std::string>& lines, DG_dialog_template& dialog,
                     std::string& error)
{
    DG_dialog_template result;
    result.resource_id = resource_id;
    const std::string prefix = "dialog " + std::to_string(resource_id) + ": ";
    std::string why;
    if (!parse_header(header, result, why))
    {
        error = prefix + "header: " + why;
        return false;
    }
    std::set<std::int16_t> ids;
    for (std::size_t n = 0; n < lines.size(); ++n)
    {
        std::vector<Token> t;
        // Lines are counted from 1 within the block, and the header is not one of them.
        const std::string where = prefix + "line " + std::to_string(n + 1) + ": ";
        if (!tokenize(lines[n], t, why))
        {
            error = where + why;
            return false;
        }
        // Blank lines and lines whose first word starts with # are skipped but still counted. A #
        // further on in a line is an ordinary token.
        if (t.empty() || (!t[0].quoted && !t[0].text.empty() && t[0].text[0] == '#'))
            continue;
        if (t[0].quoted)
        {
            error = where + "a line starts with a keyword";
            return false;
        }
        if (t[0].text == "cancel")
        {
            // A later cancel line replaces an earlier one. Whether the item exists is checked
            // after the loop, because it may be written further down.
            if (t.size() != 2 || !read_int16(t[1], 1, result.cancel_item))
            {
                error = where + "cancel names one item id";
                return false;
            }
            continue;
        }
        if (t[0].text != "item")
        {
            error = where + "unknown line \"" + t[0].text + "\"";
            return false;
        }
        DG_item_template item;
        if (!parse_item(t, item, why))
        {
            error = where + why;
            return false;
        }
        // Ids have to be unique because find_item returns the first match, which would leave a
        // second item with the same id out of reach.
        if (!ids.insert(item.id).second)
        {
            error = where + "item " + std::to_string(item.id) + " appears twice";
            return false;
        }
        result.items.push_back(std::move(item));
    }
    if (result.cancel_item != 0 && ids.count(result.cancel_item) == 0)
    {
        error = prefix + "the cancel item " + std::to_string(result.cancel_item) +
                " is not an item of the dialog";
        return false;
    }
    dialog = std::move(result);
    error.clear();
    return true;
}

bool DG_load_dialog(GSResModule module, std::int16_t resource_id, DG_dialog_template& dialog,
                    std::string& error)
{
    // Resource 0 is answered before the module is looked at, so it also works when no module is
    // active.
    if (resource_id == 0)
    {
        dialog = DG_dialog_template();
        error.clear();
        return true;
    }
    // The active module may itself turn out to be rs_no_module; the lookup below is then skipped
    // and the message is the one for a missing resource.
    if (module == rs_active_module)
        module = RSGetActiveModule();
    std::vector<std::string> lines;
    std::string header;
    if (module == rs_no_module ||
        !RSGetResourceBlock(module, "dialog", resource_id, lines, &header))
    {
        error = "dialog " + std::to_string(resource_id) + ": no such resource in module " +
                std::to_string(module);
        return false;
    }
    return DG_parse_dialog(resource_id, header, lines, dialog, error);
}

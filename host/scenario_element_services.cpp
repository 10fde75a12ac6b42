/*
 * Reads what a fixture element says for the element services and hands it to the store once the
 * element is placed. read_fixture_services fills a Fixture_services while the scenario is read,
 * refusing bad input with its place. set_up_fixture_services runs later, with the header the host
 * gave the placed element, because the store files answers under its GUID and list entries under
 * its type and index.
 */
#include "host/scenario_element_services.h"

#include "platform/api/result_codes.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace host
{

namespace api = platform::api;
using nlohmann::json;

namespace
{

// The key is matched as text and gives the slot number, so a key such as "0133" is refused like an
// unknown question.
bool read_answers(const json& value, Fixture_services& out, const std::string& place,
                  Scenario_problem& problem)
{
    if (!value.is_object())
        return problem.fail(place, "must be an object of questions (\"133\", \"134\", \"306\")");
    for (auto it = value.begin(); it != value.end(); ++it)
    {
        const std::string at = place + "." + it.key();
        std::size_t slot = 0;
        if (it.key() == "133")
            slot = 133;
        else if (it.key() == "134")
            slot = 134;
        else if (it.key() == "306")
            slot = 306;
        else
            return problem.fail(at, "is no yes/no question (\"133\", \"134\" or \"306\")");
        // A yes or no is turned into its result code here, and continue keeps it from the
        // whole-number reading below.
        if (it.value().is_boolean())
        {
            out.answers[slot] = it.value().get<bool>() ? api::err_ok : api::err_not_found;
            continue;
        }
        long long code = 0;
        if (!scenario_integer(it.value(), 0, std::numeric_limits<std::uint32_t>::max(), code, at,
                              problem))
            return false;
        out.answers[slot] = Host_result(code);
    }
    return true;
}

bool read_word(const json& value, std::uint32_t& out, const std::string& place,
               Scenario_problem& problem)
{
    // A long long holds the full range from 0 to 4294967295, so the bounds are checked before the
    // value is narrowed to 32 bits.
    long long word = 0;
    if (!scenario_integer(value, 0, std::numeric_limits<std::uint32_t>::max(), word, place,
                          problem))
        return false;
    out = std::uint32_t(word);
    return true;
}

bool read_entry(const json& value, Stored_list_entry& out, const std::string& place,
                Scenario_problem& problem)
{
    if (!value.is_object())
        return problem.fail(place, "must be an object");
    if (!scenario_only_keys(value, {"words", "selector", "value", "texts", "answer"}, place,
                            problem))
        return false;
    if (value.contains("words"))
    {
        const json& words = value["words"];
        if (!words.is_array() || words.size() != 3)
            return problem.fail(place + ".words", "must be a list of three whole numbers");
        // Pointers to the three words let one loop fill them in the order of the list.
        std::uint32_t* fields[] = {&out.entry.word_0, &out.entry.word_4, &out.entry.word_8};
        for (std::size_t i = 0; i < 3; ++i)
            if (!read_word(words[i], *fields[i], place + ".words[" + std::to_string(i) + "]",
                           problem))
                return false;
    }
    if (value.contains("selector") &&
        !read_word(value["selector"], out.entry.selector, place + ".selector", problem))
        return false;
    if (value.contains("value"))
    {
        if (!scenario_number(value["value"], out.entry.value, place + ".value", problem))
            return false;
        if (!std::isfinite(out.entry.value))
            return problem.fail(place + ".value", "must be a finite number");
    }
    if (value.contains("answer") &&
        !read_word(value["answer"], out.answer, place + ".answer", problem))
        return false;
    if (value.contains("texts"))
    {
        const json& texts = value["texts"];
        struct Field
        {
            char* text;
            std::size_t size;
        };
        // The order of this table is the order of the texts in the fixture: the first text goes to
        // text_16, the fifth to text_240. A shorter list leaves the later fields as they were.
        const Field fields[] = {{out.data.text_16, sizeof out.data.text_16},
                                {out.data.text_48, sizeof out.data.text_48},
                                {out.data.text_80, sizeof out.data.text_80},
                                {out.data.text_208, sizeof out.data.text_208},
                                {out.data.text_240, sizeof out.data.text_240}};
        if (!texts.is_array() || texts.size() > 5)
            return problem.fail(place + ".texts", "must be a list of at most five texts");
        for (std::size_t i = 0; i < texts.size(); ++i)
        {
            const std::string at = place + ".texts[" + std::to_string(i) + "]";
            std::string text;
            if (!scenario_host_text(texts[i], text, at, problem))
                return false;
            // One character stays free for the terminator, so a field of 32 would take 31. The
            // copy below writes no terminator itself and counts on the rest of the field being
            // zero.
            if (text.size() >= fields[i].size)
                return problem.fail(at, "has at most " + std::to_string(fields[i].size - 1) +
                                            " characters");
            std::memcpy(fields[i].text, text.data(), text.size());
        }
    }
    // The data record repeats two words of its entry, so this has to follow the reading of
    // "words"; done earlier, it would copy the values from before.
    out.data.kind = 3;
    out.data.word_4 = out.entry.word_4;
    out.data.word_8 = out.entry.word_8;
    return true;
}

} // namespace

bool read_fixture_services(const json& element, Fixture_services& out, const std::string& place,
                           Scenario_problem& problem)
{
    if (element.contains("watched"))
    {
        if (!element["watched"].is_boolean())
            return problem.fail(place + ".watched", "must be true or false");
        out.watched = element["watched"].get<bool>();
    }
    if (element.contains("answers") &&
        !read_answers(element["answers"], out, place + ".answers", problem))
        return false;
    // Returning here means that a key read after this point would be passed over for elements
    // without list entries.
    if (!element.contains("list_entries"))
        return true;
    const json& entries = element["list_entries"];
    if (!entries.is_array())
        return problem.fail(place + ".list_entries", "must be a list of entries");
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        // A fresh entry for each turn keeps the texts and words of one entry from showing up in
        // the next.
        Stored_list_entry entry;
        if (!read_entry(entries[i], entry, place + ".list_entries[" + std::to_string(i) + "]",
                        problem))
            return false;
        out.list_entries.push_back(entry);
    }
    return true;
}

void set_up_fixture_services(Host& host, const Fixture_services& services,
                             const api::Element_header& placed)
{
    Element_services_store& store = element_services_store(host);
    // The test keeps a GUID from being entered as watched twice.
    if (services.watched && !store.is_watched(placed.guid))
        store.watched.push_back(placed.guid);
    for (const auto& [slot, code] : services.answers)
    {
        // The last branch takes every slot but 133 and 134, which fits because read_answers lets
        // in no other slot than 306. A new question needs a branch here too.
        auto& answers = slot == 133   ? store.answers_133
                        : slot == 134 ? store.answers_134
                                      : store.answers_306;
        answers[guid_key(placed.guid)] = code;
    }
    // Without entries the store gets no key for the element, rather than an empty list.
    if (!services.list_entries.empty())
        store.list_entries[{placed.type, placed.index}] = services.list_entries;
}

} // namespace host

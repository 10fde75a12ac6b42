// The key=value settings file in the host's "Add-Ons" folder, read from a file of the fuzzer's
// bytes. Its lines hold no line ends and join back into the file's text; every entry gives a
// key without "=", and an index past the entries is refused with the outputs untouched. Typed
// reads of every key are defined for any value; what is written reads back to the same lines,
// and an edit replaces the entry's line or adds one.

#include "framework/files/settings_file.h"
#include "fuzz/support/fuzz_support.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzz::Host_environment environment(true);
    environment.fresh_host();
    fuzz::No_leak no_leak;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    environment.write_posix("App/Add-Ons/Fuzz.txt", text);

    Archi_frame::Archi_settings_file settings;
    FUZZ_CHECK(settings.open("Fuzz.txt"));
    FUZZ_CHECK(settings.get_path() == "C:\\App\\Add-Ons\\Fuzz.txt");

    // The lines joined with their ends, which are CR, LF or CR LF.
    std::size_t at = 0;
    const Archi_frame::Archi_string_list& lines = settings.get_lines();
    for (std::int32_t i = 0; i < lines.count(); ++i)
    {
        const std::string line = lines.at(i);
        FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos);
        FUZZ_CHECK(text.substr(at, line.size()) == line);
        at += line.size();
        if (at < text.size() && text[at] == '\r')
            ++at;
        if (at < text.size() && text[at] == '\n')
            ++at;
    }
    FUZZ_CHECK(at == text.size());

    const std::int32_t entries = settings.count_entries();
    FUZZ_CHECK(entries >= 0 && entries <= lines.count());
    for (std::int32_t i = 0; i < std::min(entries, 64); ++i)
    {
        std::string key;
        std::string value;
        FUZZ_CHECK(settings.get_entry(i, key, value));
        FUZZ_CHECK(key.find('=') == std::string::npos);
    }
    std::string key = "untouched";
    std::string value = "untouched";
    FUZZ_CHECK(!settings.get_entry(entries, key, value));
    FUZZ_CHECK(!settings.get_entry(-1, key, value));
    FUZZ_CHECK(key == "untouched" && value == "untouched");

    for (std::int32_t i = 0; i < std::min(entries, 64); ++i)
    {
        std::string entry_key;
        std::string entry_value;
        settings.get_entry(i, entry_key, entry_value);
        FUZZ_CHECK(settings.has_key(entry_key));
        std::int32_t line = 0;
        settings.get_double(line, entry_key, 0.0);
        FUZZ_CHECK(line >= 0 && line <= lines.count());
        line = 0;
        settings.get_int(line, entry_key, 0);
        FUZZ_CHECK(line >= 0 && line <= lines.count());
    }

    // The lines written read back as they were (the file is replaced, never cut).
    FUZZ_CHECK(settings.write());
    Archi_frame::Archi_settings_file again("Fuzz.txt");
    FUZZ_CHECK(again.get_lines().count() == lines.count());
    for (std::int32_t i = 0; i < lines.count(); ++i)
        FUZZ_CHECK(again.get_lines().at(i) == lines.at(i));

    Archi_frame::Archi_settings_file edited(settings);
    edited.set_value("fuzz key", "fuzz value");
    FUZZ_CHECK(edited.get_value("FUZZ KEY", "") == "fuzz value");
    FUZZ_CHECK(edited.get_lines().count() - lines.count() ==
               (settings.get_value("fuzz key", "\n") == "\n" ? 1 : 0));
    return 0;
}

// The key=value settings file in the host's "Add-Ons" folder, read from a file of the fuzzer's
// bytes. Its lines hold no line ends and join back into the file's text; every entry gives a
// key without "=", and an index past the entries is refused with the outputs untouched.

#include "framework/files/settings_file.h"
#include "fuzz/support/fuzz_support.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzz::Host_environment environment(true);
    fuzz::No_leak no_leak;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    environment.write_posix("App/Add-Ons/Fuzz.txt", text);

    Archi_frame::Archi_settings_file settings;
    FUZZ_CHECK(settings.open("Fuzz.txt"));
    FUZZ_CHECK(settings.get_path() == "C:\\App\\Add-Ons\\Fuzz.txt");

    // The lines joined with their ends, which are CR, LF or CR LF.
    std::size_t at = 0;
    for (const std::string& line : settings.get_lines())
    {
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
    FUZZ_CHECK(entries >= 0 && std::size_t(entries) <= settings.get_lines().size());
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
    return 0;
}

// The reader of the stand-in's library-part files and of the parameter sections written in
// their form, on arbitrary text. A refusal names the file and line and keeps nothing; an
// accepted file's parts check as a library or are refused with a place, and every part's
// parameter list written as a section reads back as the same text.

#include "host/library_file.h"
#include "fuzz/support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    std::vector<host::Project_part> parts(1);
    std::string error;
    if (!host::read_library_text(text, "fuzz.libpart", parts, error))
    {
        FUZZ_CHECK(error.rfind("fuzz.libpart", 0) == 0);
        FUZZ_CHECK(parts.size() == 1);
    }
    else
    {
        FUZZ_CHECK(parts.size() > 1);
        parts.erase(parts.begin());
        std::string why;
        if (!host::check_library(parts, {}, why))
            FUZZ_CHECK(why.rfind("fuzz.libpart line ", 0) == 0);
        for (const host::Project_part& part : parts)
        {
            FUZZ_CHECK(!part.name.empty() && part.name.size() <= 255);
            FUZZ_CHECK(part.type != 11 || part.parameters.empty());
            const std::string section =
                host::parameter_section_text(part.default_a, part.default_b, part.parameters);
            double a = 0;
            double b = 0;
            std::vector<host::Host_parameter> list;
            FUZZ_CHECK(host::read_parameter_section(section, a, b, list, why));
            FUZZ_CHECK(host::parameter_section_text(a, b, list) == section);
        }
    }

    // The same text as a parameter section: refused with its line, or read and written again
    // to a text that reads the same.
    double a = 7;
    double b = 7;
    std::vector<host::Host_parameter> list;
    if (!host::read_parameter_section(text, a, b, list, error))
    {
        FUZZ_CHECK(error.rfind("line ", 0) == 0);
        FUZZ_CHECK(a == 7 && b == 7 && list.empty());
    }
    else
    {
        const std::string again = host::parameter_section_text(a, b, list);
        double a2 = 0;
        double b2 = 0;
        std::vector<host::Host_parameter> list2;
        FUZZ_CHECK(host::read_parameter_section(again, a2, b2, list2, error));
        FUZZ_CHECK(host::parameter_section_text(a2, b2, list2) == again);
    }
    return 0;
}

// The language file "Vellacor_Language.xml" as the user's copy. Loading never changes the file;
// a copy that does not parse leaves English as the only, default and chosen language. A name
// that is not listed changes nothing; choosing a listed one writes a file that reads back with
// the same number of languages.

#include "framework/files/language_file.h"
#include "framework/files/xml_document.h"
#include "framework/files/xml_text.h"
#include "fuzz/support/fuzz_support.h"

#include <algorithm>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzz::Host_environment environment(true);
    environment.fresh_host();
    fuzz::No_leak no_leak;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string user_file = std::string(environment.user_folder) + "/Vellacor_Language.xml";
    environment.write_posix(user_file, text);

    Archi_frame::Archi_language_file language;
    FUZZ_CHECK(environment.read_posix(user_file) == text);
    Archi_frame::Archi_xml_document document;
    std::unique_ptr<Archi_frame::Archi_xml_node> root(
        document.parse(reinterpret_cast<const char*>(data), size));
    if (root == nullptr)
    {
        FUZZ_CHECK(!language.is_loaded());
        FUZZ_CHECK(language.get_languages() == std::vector<std::u16string>{u"English"});
        FUZZ_CHECK(language.get_current_language() == u"English");
        FUZZ_CHECK(language.get_default_language() == u"English");
    }
    else
    {
        FUZZ_CHECK(language.is_loaded() == (root->get_name() == u"Language_File"));
    }
    FUZZ_CHECK(!language.load() || language.is_loaded());

    const std::u16string odd = u"\u00A4 not a language \u00A4";
    if (std::none_of(language.get_languages().begin(), language.get_languages().end(),
                     [&](const std::u16string& name)
                     { return Archi_frame::trim(name, false) == odd; }))
    {
        FUZZ_CHECK(!language.set_language(odd));
        FUZZ_CHECK(environment.read_posix(user_file) == text);
    }
    if (language.is_loaded() && !language.get_languages().empty())
    {
        FUZZ_CHECK(language.set_language(language.get_languages().front()));
        Archi_frame::Archi_language_file written;
        FUZZ_CHECK(written.is_loaded());
        FUZZ_CHECK(written.get_languages().size() == language.get_languages().size());
        FUZZ_CHECK(written.get_show_on_startup() == language.get_show_on_startup());
    }
    return 0;
}

// The language file "Vellacor_Language.xml" as the user's copy. Loading never changes the file;
// a copy that does not parse leaves English as the only, default and chosen language.

#include "framework/files/language_file.h"
#include "framework/files/xml_document.h"
#include "fuzz/support/fuzz_support.h"

#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzz::Host_environment environment(true);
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
    return 0;
}

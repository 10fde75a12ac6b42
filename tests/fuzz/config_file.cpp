// The configuration file "VelsoraTools.xml" as the user's copy. A copy that does not parse is
// refused and left on disk as it was; a copy that reads takes a base hotspot count and a zone
// category, is saved, and reads back with both and with every other element as it was.

#include "framework/files/config_file.h"
#include "fuzz/support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzz::Host_environment environment(true);
    environment.fresh_host();
    fuzz::No_leak no_leak;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string user_file = std::string(environment.user_folder) + "/VelsoraTools.xml";
    environment.write_posix(user_file, text);

    Archi_frame::Archi_config_file config;
    if (!config.read(false))
    {
        FUZZ_CHECK(!config.has_document());
        FUZZ_CHECK(environment.read_posix(user_file) == text);
        return 0;
    }
    FUZZ_CHECK(config.has_document());
    const std::u16string root_name = config.get_document()->get_name();
    const std::int32_t children = config.get_document()->child_count();
    FUZZ_CHECK(config.set_base_hotspots(7));
    FUZZ_CHECK(config.set_zone_category(u"Site", u"Lot"));
    FUZZ_CHECK(config.write(false));

    Archi_frame::Archi_config_file again;
    FUZZ_CHECK(again.read(false));
    FUZZ_CHECK(again.get_document()->get_name() == root_name);
    FUZZ_CHECK(again.get_document()->child_count() >= children);
    FUZZ_CHECK(again.get_base_hotspots() == 7);
    std::string code;
    FUZZ_CHECK(again.get_zone_category(u"Site", code) && code == "Lot");
    return 0;
}

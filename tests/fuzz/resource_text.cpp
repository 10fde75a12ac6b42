// The resource text form: parsed as a module registers it, then every string list and dialog
// block read back as the add-on reads them. A text that parses parses again to the same
// blocks, a module of it registers and goes again, and every dialog block either loads or is
// refused with a message.

#include "platform/gsroot/resource_text.h"
#include "fuzz/support/fuzz_support.h"
#include "platform/dg/dialog_resource.h"
#include "platform/gsroot/resources.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::No_leak no_leak;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    gsroot::Resource_text parsed;
    std::string error;
    if (!gsroot::parse_resource_text(text, parsed, &error))
    {
        FUZZ_CHECK(!error.empty());
        FUZZ_CHECK(RSAddModule(text) == rs_no_module);
        return 0;
    }
    gsroot::Resource_text again;
    FUZZ_CHECK(gsroot::parse_resource_text(text, again, nullptr));
    FUZZ_CHECK(again.blocks.size() == parsed.blocks.size());
    FUZZ_CHECK(again.strings.size() == parsed.strings.size());

    const std::size_t modules = RSGetModuleCount();
    const GSResModule module = RSAddModule(text);
    FUZZ_CHECK(module != rs_no_module);
    for (const auto& [key, list] : parsed.strings)
    {
        char buffer[rs_string_size];
        for (std::size_t i = 0; i < list.items.size() && i < 64; ++i)
        {
            FUZZ_CHECK(RSGetIndString(buffer, key.first, static_cast<std::int32_t>(i + 1), module,
                                      key.second ? 1 : 0));
            std::string expected = list.items[i].substr(0, rs_string_size - 1);
            expected = expected.substr(0, expected.find('\0'));
            FUZZ_CHECK(std::string(buffer) == expected);
        }
        FUZZ_CHECK(!RSGetIndString(buffer, key.first,
                                   static_cast<std::int32_t>(list.items.size() + 1), module,
                                   key.second ? 1 : 0));
        FUZZ_CHECK(buffer[0] == '\0');
    }
    for (const gsroot::Resource_block& block : parsed.blocks)
    {
        FUZZ_CHECK(parsed.find_block(block.kind, block.id) != nullptr);
        if (block.kind != "dialog" || block.id < -32768 || block.id > 32767)
            continue;
        DG_dialog_template dialog;
        std::string why;
        if (!DG_load_dialog(module, static_cast<std::int16_t>(block.id), dialog, why))
            FUZZ_CHECK(!why.empty());
    }
    RSRemoveModule(module);
    FUZZ_CHECK(RSGetModuleCount() == modules);
    return 0;
}

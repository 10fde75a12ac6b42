// How the tools read the project's data tree once it is loaded: a stored tree of any bytes (the
// tools' own declaration when it is refused), asked for a field through the reader the tools
// use, with a key path and a keyword of any text. Input: a byte choosing the record's platform
// sign (bit 0 set: the other byte order), the stored length (u16) and that many bytes, the
// answer's limit (u32), then the key's base, folder and name, one a line.
// An answer of 0 gives a code per entry, a number for each entry that names one (each within
// the numbers), and a text block; any other answer gives no handle; the project keeps its
// record; no handle outlives the input.

#include "framework/app/application.h"
#include "framework/app/project_context.h"
#include "framework/app/project_data_reader.h"
#include "fuzz/support/fuzz_support.h"
#include "host/host.h"
#include "host/project_store.h"
#include "tools/mass/project_data.h"

#include <cstring>
#include <string>

namespace
{

std::string line_of(std::string_view& rest)
{
    const std::size_t end = rest.find('\n');
    const std::string line(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return line;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzz::Host_environment environment;
    environment.fresh_host();
    fuzz::No_leak no_leak;
    fuzz::Byte_reader bytes(data, size);
    const std::uint16_t sign = (bytes.take<std::uint8_t>() & 1) != 0 ? 0x5758 : 0x5757;
    const std::string stream(bytes.take_bytes(bytes.take<std::uint16_t>()));
    const std::uint32_t limit = bytes.take<std::uint32_t>();
    std::string_view rest = bytes.rest();
    const std::string base = line_of(rest);
    const std::string folder = line_of(rest);
    const std::string name = line_of(rest);

    host::Project_store& project = host::project_store(environment.host());
    project.addon_data[""] = {project_data::data_version, sign, stream};
    project_data declaration;
    {
        Archi_frame::Archi_application application;
        application.set_data_loader(&declaration);
        application.get_context(0)->get_data_tree();
        std::int32_t count = -7;
        GSHandle codes = nullptr, reals = nullptr, texts = nullptr;
        const std::int16_t answer =
            Archi_frame::read_project_data(application, base, folder.c_str(), name.c_str(), limit,
                                           &count, &codes, &reals, &texts);
        if (answer != 0)
        {
            FUZZ_CHECK(codes == nullptr && reals == nullptr && texts == nullptr && count == -7);
        }
        else
        {
            FUZZ_CHECK(count >= 0 && codes != nullptr && reals != nullptr && texts != nullptr);
            FUZZ_CHECK(BMGetHandleSize(codes) == GSSize(count) * 4);
            const std::size_t numbers = std::size_t(BMGetHandleSize(reals)) / sizeof(double);
            std::size_t named = 0;
            for (std::int32_t i = 0; i < count; ++i)
            {
                std::int32_t code = 0;
                std::memcpy(&code, *codes + i * sizeof code, sizeof code);
                if (code > 0)
                {
                    FUZZ_CHECK(std::size_t(code) <= numbers);
                    ++named;
                }
            }
            FUZZ_CHECK(named <= numbers);
        }
        BMKillHandle(&codes);
        BMKillHandle(&reals);
        BMKillHandle(&texts);
        application.set_data_loader(nullptr);
    }
    // Reading loses nothing: the record is there still (a tree the tools' declaration filled
    // in is stored anew).
    FUZZ_CHECK(project.addon_data.count("") == 1);
    return 0;
}

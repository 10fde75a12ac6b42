// The add-on's walk of a folder tree on drive C:, with entries of any name (bytes the host may
// not hold, points, backslashes) and links that lead back up the tree or twice to one folder.
// Input: the filter's name and extension patterns (a length byte and that many bytes each), a
// byte of files after which the inspector ends the walk (0: never), then up to 48 entries,
// each a kind byte (even a file, 1 mod 4 a folder, 3 mod 4 a link to an earlier folder or the
// start), a byte choosing the folder it lies in among the earlier ones, and its name (a length
// byte and that many bytes; '/' and NUL become '_'). The walk ends; it reports its end unless
// the inspector ended it, which it then did at that very file; every file it gives is a file
// the filter accepts and no file comes twice, however the links lead.

#include "framework/files/file.h"
#include "framework/files/file_filter.h"
#include "framework/files/file_inspector.h"
#include "framework/files/file_search.h"
#include "fuzz/support/fuzz_support.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

class Recorder : public Archi_frame::Archi_file_inspector
{
  public:
    explicit Recorder(std::size_t stop_after) : stop_after(stop_after) {}
    bool inspect(const Archi_frame::Archi_file& file) override
    {
        FUZZ_CHECK(file.is_file());
        ++seen;
        const std::string posix = file.get_path();
        found.push_back(posix);
        return stop_after == 0 || seen < stop_after;
    }

    std::size_t stop_after;
    std::size_t seen = 0;
    std::vector<std::string> found;
};

std::string name_of(std::string_view bytes)
{
    std::string name(bytes);
    for (char& c : name)
        if (c == '/' || c == '\0')
            c = '_';
    if (name.empty() || name == "." || name == "..")
        name += "_x";
    return name;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzz::Host_environment environment(true);
    environment.fresh_host();
    fuzz::No_leak no_leak;
    fuzz::Byte_reader bytes(data, size);
    const std::string pattern(bytes.take_bytes(bytes.take<std::uint8_t>()));
    const std::string extension(bytes.take_bytes(bytes.take<std::uint8_t>()));
    const std::size_t stop_after = bytes.take<std::uint8_t>();

    namespace fs = std::filesystem;
    const fs::path root = fs::path(environment.root()) / "Walk";
    std::error_code ignored;
    fs::remove_all(root, ignored);
    fs::create_directories(root);
    std::vector<fs::path> folders = {root};
    std::size_t files = 0;
    for (int entry = 0; entry < 48 && !bytes.empty(); ++entry)
    {
        const std::uint8_t kind = bytes.take<std::uint8_t>();
        const fs::path& parent = folders[bytes.take<std::uint8_t>() % folders.size()];
        const fs::path path = parent / name_of(bytes.take_bytes(bytes.take<std::uint8_t>() % 64));
        if (fs::exists(fs::symlink_status(path)))
            continue;
        if (kind % 2 == 0)
        {
            std::ofstream(path) << "part";
            ++files;
        }
        else if (kind % 4 == 1)
        {
            if (fs::create_directory(path, ignored))
                folders.push_back(path);
        }
        else
        {
            const fs::path& target = folders[kind / 4 % folders.size()];
            (void)::symlink(target.c_str(), path.c_str());
        }
    }

    Archi_frame::Archi_file_filter filter(pattern, extension, "????", "????");
    Recorder recorder(stop_after);
    Archi_frame::Archi_file_search search;
    const bool ended = search.search(Archi_frame::Archi_file("C:\\Walk"), &recorder, &filter);
    FUZZ_CHECK(recorder.found.size() <= files);
    FUZZ_CHECK(ended == (stop_after == 0 || recorder.seen < stop_after));
    if (!ended)
        FUZZ_CHECK(recorder.seen == stop_after);
    const std::set<std::string> distinct(recorder.found.begin(), recorder.found.end());
    FUZZ_CHECK(distinct.size() == recorder.found.size());
    for (const std::string& path : recorder.found)
        FUZZ_CHECK(filter.matches(Archi_frame::Archi_file(path)));
    fs::remove_all(root, ignored);
    return 0;
}

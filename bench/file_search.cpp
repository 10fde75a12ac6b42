// The file search with the filter (*, gsm) over folder trees of 10^3 to 10^5 files (folders of
// 100 files, ten folders to a parent, three in four files a part), beside
// std::filesystem::recursive_directory_iterator with the same extension test on the same tree,
// timed in the same run. The "ratio" counter is the search's time over the reference's; it
// stays flat when the walk grows linearly with the tree.

#include "framework/files/file_search.h"
#include "framework/files/file.h"
#include "framework/files/file_filter.h"
#include "framework/files/file_inspector.h"
#include "platform/io/sandbox.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class Counter : public Archi_frame::Archi_file_inspector
{
  public:
    bool inspect(const Archi_frame::Archi_file&) override
    {
        ++count;
        return true;
    }
    std::int64_t count = 0;
};

// Folder k holds files k*100 .. k*100+99; folder k lies inside folder k/10 (folder 0 is the
// root), so the tree is about three levels deep at 10^5 files.
fs::path make_tree(std::int64_t files)
{
    std::string name = (fs::temp_directory_path() / "file-search-bench-XXXXXX").string();
    const fs::path root = ::mkdtemp(name.data());
    const std::int64_t folders = (files + 99) / 100;
    std::vector<fs::path> paths(static_cast<std::size_t>(folders));
    paths[0] = root / "Library";
    fs::create_directory(paths[0]);
    for (std::int64_t k = 1; k < folders; ++k)
    {
        paths[std::size_t(k)] = paths[std::size_t(k / 10)] / ("Folder " + std::to_string(k));
        fs::create_directory(paths[std::size_t(k)]);
    }
    for (std::int64_t i = 0; i < files; ++i)
    {
        const char* extension = i % 4 == 3 ? ".txt" : (i % 8 == 1 ? ".GSM" : ".gsm");
        std::ofstream(paths[std::size_t(i / 100)] / ("Part " + std::to_string(i) + extension));
    }
    return root;
}

bool is_part(const fs::path& path)
{
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension == ".gsm";
}

void BM_file_search(benchmark::State& state)
{
    const std::int64_t files = state.range(0);
    const fs::path root = make_tree(files);
    IO::Sandbox::SetDrive(u'C', root.string());
    const Archi_frame::Archi_file_filter filter("*", "gsm", "GSAC", "????");
    double searching = 0;
    double reference = 0;
    std::int64_t found = 0;
    for (auto _ : state)
    {
        const auto start = Clock::now();
        Counter counter;
        Archi_frame::Archi_file_search search;
        Archi_frame::Archi_file_filter walk_filter = filter;
        search.search(Archi_frame::Archi_file(std::string("C:\\Library")), &counter, &walk_filter);
        const auto middle = Clock::now();
        std::int64_t same = 0;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / "Library"))
            same += entry.is_regular_file() && is_part(entry.path()) ? 1 : 0;
        const auto end = Clock::now();
        if (same != counter.count)
            state.SkipWithError("the search and the reference found different files");
        found = counter.count;
        searching += std::chrono::duration<double>(middle - start).count();
        reference += std::chrono::duration<double>(end - middle).count();
    }
    IO::Sandbox::RemoveDrive(u'C');
    fs::remove_all(root);
    state.counters["found"] = double(found);
    state.counters["ratio"] = reference > 0 ? searching / reference : 0;
}

} // namespace

BENCHMARK(BM_file_search)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);

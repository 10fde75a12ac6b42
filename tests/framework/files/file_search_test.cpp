/*
 * Tests the recursive walk of `Archi_file_search` together with the name filter it applies. The
 * searcher offers matching files to an inspector's `inspect` and asks `enter_folder` before going
 * into a sub-folder; `Recorder` notes both calls in order and lets a test steer the walk through
 * its hooks. The filter tests need no files on disk, while the search tests build a small library
 * tree and add links, missing files or odd names to it. Results are compared as ordered lists, so
 * the order of the walk is part of what is checked.
 */
#include "framework/files/file_search.h"

#include "framework/files/file.h"
#include "framework/files/file_filter.h"
#include "framework/files/file_inspector.h"
#include "support/io_sandbox.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

using Archi_frame::Archi_file;
using Archi_frame::Archi_file_filter;
using Archi_frame::Archi_file_search;

// Records the path of every file it is given; the hooks decide whether the walk goes on.
class Recorder : public Archi_frame::Archi_file_inspector
{
  public:
    bool inspect(const Archi_file& file) override
    {
        found.push_back(file.get_path());
        // The walk may hand over only existing files, so a folder, a dangling link or a file
        // deleted in the meantime fails here, with its path in the message.
        EXPECT_TRUE(file.is_file()) << found.back();
        return on_file ? on_file(file) : true;
    }
    bool enter_folder(const Archi_file& folder) override
    {
        // The folder is noted before the hook decides, so `entered` also lists folders that are
        // then skipped.
        entered.push_back(folder.get_path());
        return on_folder ? on_folder(folder) : true;
    }

    std::vector<std::string> found;
    std::vector<std::string> entered;
    // An empty hook counts as true, so a plain `Recorder` lets the walk run to its end.
    std::function<bool(const Archi_file&)> on_file;
    std::function<bool(const Archi_file&)> on_folder;
};

class FileSearch : public Io_sandbox
{
  protected:
    void SetUp() override
    {
        // Three files match `gsm`, one of them in upper case and one in a sub-folder; `readme.txt`
        // is there to be filtered out.
        write_posix("Lib/Door.gsm", "d");
        write_posix("Lib/Window.GSM", "w");
        write_posix("Lib/readme.txt", "r");
        write_posix("Lib/Doors/Entry.gsm", "e");
    }
    void link(const std::string& target, const std::string& relative)
    {
        // The target is stored as given, so a relative one is resolved from the folder holding the
        // link, not from the sandbox root. A failed assertion here leaves only this helper; the
        // test itself goes on.
        ASSERT_EQ(::symlink(target.c_str(), (root() + "/" + relative).c_str()), 0) << relative;
    }
    std::vector<std::string> search(const std::string& start, Recorder& recorder,
                                    bool expect_end = true)
    {
        Archi_file_filter filter("*", "gsm", "GSAC", "????");
        Archi_file_search searcher;
        // `search` answers true when the walk came to its end and false when `inspect` stopped it;
        // `expect_end` states which is expected.
        EXPECT_EQ(searcher.search(Archi_file(start), &recorder, &filter), expect_end) << start;
        // The recorder keeps adding to `found`, so a second search needs a new one.
        return recorder.found;
    }
};

TEST(FileFilter, NamesAndExtensionsMatchInLowerCaseAtTheirLastShortExtension)
{
    struct Case
    {
        const char* name_pattern;
        const char* extension_pattern;
        const char* file_name;
        bool matches;
    };
    // Patterns and names are compared in lower case, and a pattern without a star at its start
    // must match from the first character. `archive.jpeg` has four characters after its point, so
    // it counts as a name without extension: `jpeg` fails, an empty pattern matches, and so does
    // `*`.
    const Case cases[] = {
        {"*", "gsm", "Door.GSM", true},
        {"*", "GSM", "door.gsm", true},
        {"*", "gsm", "door.gsm.bak", false},
        {"*", "gsm", "door", false},
        {"Door*", "*", "doorframe.gsm", true},
        {"Door*", "*", "frontdoor.gsm", false},
        {"*door", "*", "frontdoor.gsm", true},
        {"*", "jpeg", "archive.jpeg", false},
        {"archive.jpeg", "", "archive.jpeg", true},
        {"*", "*", "archive.jpeg", true},
    };
    for (const Case& c : cases)
    {
        // The code patterns take no part in matching.
        for (const char* code : {"????", "GSAC", "xxxx"})
        {
            const Archi_file_filter filter(c.name_pattern, c.extension_pattern, code, "????");
            EXPECT_EQ(filter.matches(Archi_file(std::string("C:\\Lib\\") + c.file_name)), c.matches)
                << c.name_pattern << " " << c.extension_pattern << " " << c.file_name;
        }
    }
    // The host holds no name ending in a point; the name tests still read one as the name and
    // an empty extension.
    const Archi_file_filter readme("readme", "", "????", "????");
    EXPECT_TRUE(readme.name_matches(std::string("readme.")));
    EXPECT_TRUE(readme.extension_matches(std::string("readme.")));

    const Archi_file_filter filter("*", "gsm", "GSAC", "????");
    // A file without a location matches nothing, even though the name pattern is `*`.
    EXPECT_FALSE(filter.matches(Archi_file()));
    EXPECT_TRUE(filter.get_second_code().match("anything"));
    EXPECT_FALSE(filter.get_first_code().match("gsac"));
}

TEST(FileFilter, TheExtensionIsAtTheLastPointWithAtMostThreeCharactersAfterIt)
{
    using Archi_frame::Archi_file_filter;
    // The result is the index of the point itself: in `a.b.c` the last one is at 3. Nothing after
    // the point still counts as an extension, so `readme.` gives 6, while the four characters of
    // `jpeg` are one too many.
    EXPECT_EQ(Archi_file_filter::extension_position("a.gsm"), 1u);
    EXPECT_EQ(Archi_file_filter::extension_position("a.b.c"), 3u);
    EXPECT_EQ(Archi_file_filter::extension_position("readme."), 6u);
    EXPECT_EQ(Archi_file_filter::extension_position("archive.jpeg"), std::nullopt);
    EXPECT_EQ(Archi_file_filter::extension_position("noext"), std::nullopt);
    EXPECT_EQ(Archi_file_filter("Door*", "GSM", "????", "????").to_text(), "door*.gsm");
}

TEST_F(FileSearch, FindsEveryMatchingFileByItsFullNameFilesBeforeSubFolders)
{
    Recorder recorder;
    EXPECT_EQ(search("C:\\Lib", recorder),
              (std::vector<std::string>{"C:\\Lib\\Door.gsm", "C:\\Lib\\Window.GSM",
                                        "C:\\Lib\\Doors\\Entry.gsm"}));
    // The start folder is walked without asking `enter_folder`; only folders below it are offered.
    EXPECT_EQ(recorder.entered, std::vector<std::string>{"C:\\Lib\\Doors"});
}

TEST_F(FileSearch, AStartAtAFileWalksTheFolderHoldingIt)
{
    Recorder recorder;
    // All three matches appear, including the one in `Doors`, so the walk covers the holding
    // folder and everything below it, not just the file given.
    EXPECT_EQ(search("C:\\Lib\\readme.txt", recorder).size(), 3u);
    Recorder nothing;
    // A start that does not exist finds nothing but still counts as a walk that reached its end,
    // since `expect_end` keeps its default.
    EXPECT_TRUE(search("C:\\Missing", nothing).empty());
}

TEST_F(FileSearch, AFalseFromInspectEndsEverythingAndAFalseFromEnterFolderSkipsOneFolder)
{
    Recorder stopping;
    stopping.on_file = [](const Archi_file&) { return false; };
    EXPECT_EQ(search("C:\\Lib", stopping, false), std::vector<std::string>{"C:\\Lib\\Door.gsm"});
    // Files are inspected before sub-folders are entered, so stopping at the first file means that
    // `Doors` was never offered.
    EXPECT_TRUE(stopping.entered.empty());

    write_posix("Lib/Windows/Sash.gsm", "s");
    Recorder skipping;
    // Only `Doors` is refused; its neighbour `Windows` must still be walked and the search must
    // still report a full run.
    skipping.on_folder = [](const Archi_file& folder) { return folder.get_name() != "Doors"; };
    EXPECT_EQ(search("C:\\Lib", skipping),
              (std::vector<std::string>{"C:\\Lib\\Door.gsm", "C:\\Lib\\Window.GSM",
                                        "C:\\Lib\\Windows\\Sash.gsm"}));
}

TEST_F(FileSearch, LinksToAnAncestorOrTwiceToOneFolderGiveEachFileOnce)
{
    // `Up` and `Self` lead back to `Lib`, while `Alias` and `Second` are further ways into
    // `Doors`. Following them by path alone would never end.
    link("..", "Lib/Doors/Up");
    link(root() + "/Lib/Doors", "Lib/Alias");
    link("Doors", "Lib/Second");
    link(root() + "/Lib", "Lib/Doors/Self");
    Recorder recorder;
    const std::vector<std::string> found = search("C:\\Lib", recorder);
    // Folders are recognised by what they are, not by their path. `Alias` comes first in order, so
    // the file is reported through it, and `Doors` and `Second` are passed over as already
    // visited.
    EXPECT_EQ(found, (std::vector<std::string>{"C:\\Lib\\Door.gsm", "C:\\Lib\\Window.GSM",
                                               "C:\\Lib\\Alias\\Entry.gsm"}));
}

TEST_F(FileSearch, ChainsOfDoubledLinksAreWalkedOnceEach)
{
    // Each level links twice to the next: a walk by names would visit 2^30 folders.
    const int levels = 30;
    for (int level = 0; level < levels; ++level)
    {
        const std::string here = "Chain/L" + std::to_string(level);
        write_posix(here + "/f" + std::to_string(level) + ".gsm", "x");
        // The last level has no successor and therefore no links, which ends the chain.
        if (level + 1 < levels)
        {
            make_posix_folder("Chain/L" + std::to_string(level + 1));
            link(root() + "/Chain/L" + std::to_string(level + 1), here + "/a");
            link(root() + "/Chain/L" + std::to_string(level + 1), here + "/b");
        }
    }
    Recorder recorder;
    // Each level holds one matching file and is reachable only through links, so exactly 30
    // results show that every level was walked and none twice.
    EXPECT_EQ(search("C:\\Chain\\L0", recorder).size(), std::size_t(levels));
}

TEST_F(FileSearch, LinksOffTheDriveAndUnnamableOrVanishedFilesContributeNothing)
{
    // `mkdtemp` replaces the X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char outside_template[] = "/tmp/search-outside-XXXXXX";
    ASSERT_NE(::mkdtemp(outside_template), nullptr);
    const std::string outside = outside_template;
    std::FILE* stray = std::fopen((outside + "/Stray.gsm").c_str(), "w");
    ASSERT_NE(stray, nullptr);
    std::fclose(stray);
    // The linked folder holds a matching file, so a walk that left the drive would show it in the
    // results.
    link(outside, "Lib/Out");
    link(root() + "/Lib/nowhere", "Lib/Dangling.gsm");
    // The byte 0xFF cannot occur in valid UTF-8, so this file has no name the host side can
    // express.
    write_posix("Lib/Bad\xff.gsm", "b");
    write_posix("Lib/Gone.gsm", "g");

    Recorder recorder;
    // Door.gsm removes Gone.gsm after the folder was listed.
    recorder.on_file = [this](const Archi_file& file)
    {
        // `Door` is inspected before `Gone` would be, so the file disappears between listing and
        // inspection. It must be passed over without ending the search.
        if (file.get_name() == "Door")
            ::unlink((root() + "/Lib/Gone.gsm").c_str());
        return true;
    };
    EXPECT_EQ(search("C:\\Lib", recorder),
              (std::vector<std::string>{"C:\\Lib\\Door.gsm", "C:\\Lib\\Window.GSM",
                                        "C:\\Lib\\Doors\\Entry.gsm"}));
    ::unlink((outside + "/Stray.gsm").c_str());
    ::rmdir(outside.c_str());
}

} // namespace

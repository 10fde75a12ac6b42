// The library browser over library folders in a sandbox, as the stand-in's 'GLIB' lists them:
// files by type folder after folder, one scan per type change, the name pattern, the single
// location, the look-up of an entry, and host answers that claim more than they hold.

#include "framework/libpart/library_browser.h"

#include "framework/base/exception.h"
#include "framework/files/file.h"

#include "host/environment_store.h"
#include "host/project_store.h"
#include "platform/api/environment_records.h"
#include "platform/api/fourcc.h"
#include "platform/api/slots.h"
#include "support/host_fixture.h"
#include "support/io_sandbox.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <vector>

namespace
{

using namespace Archi_frame;
namespace api = platform::api;
namespace env = platform::api::environment;
using Names = std::vector<std::u16string>;

// Two library folders on disk, searched through the host's list of libraries. A new fixture is
// made for each test, so changes to the folders, the host's answers or the call counts do not
// carry over.
class LibraryBrowser : public Host_fixture
{
  protected:
    void SetUp() override
    {
        Host_fixture::SetUp();
        // Chair.gsm lies in both folders, so a name can occur twice in a list. The files in A/Sub
        // show that subfolders are searched, and Notes.txt has an extension no type lists.
        for (const char* file : {"A/Chair.gsm", "A/Door.dor", "A/Window.win", "A/Lamp.lmp",
                                 "A/Notes.txt", "A/Sub/Table.gsm", "A/Sub/Stamp.rsm",
                                 "A/Sub/Macro.gdl", "B/Chair.gsm", "B/Label.lsm", "B/Prop.gps"})
            sandbox.write_posix(std::string("Lib/") + file, "part");
        // The order of the folders decides the order of the found files.
        host::environment_store(host()).library_folders = {"C:\\Lib\\A", "C:\\Lib\\B"};
    }

    std::size_t library_calls() const
    {
        return own_host_calls(api::slot_host_environment_call, api::fourcc("GLIB"));
    }
    // Counting changes nothing, but the fixture's host is reached through a function that is not
    // const, hence the cast.
    std::size_t own_host_calls(std::size_t slot, std::uint32_t code) const
    {
        return const_cast<LibraryBrowser*>(this)->host().count_calls(slot, code);
    }
    // Replaces the host's 'GLIB' with a test's answer.
    void answer_library(std::function<api::Host_result(env::Library_list&)> fill)
    {
        // The answer is captured by value, so the registered function stays usable after the
        // caller's own object is gone.
        host().register_code(api::slot_host_environment_call, api::fourcc("GLIB"),
                             [fill](void* p1, void*, void*)
                             { return fill(*static_cast<env::Library_list*>(p1)); });
    }

    // As a member it exists before SetUp writes the files and lasts until the test is over.
    Temporary_sandbox sandbox;
};

TEST_F(LibraryBrowser, EachTypeListsItsFilesFolderAfterFolder)
{
    Archi_library_browser browser;
    EXPECT_EQ(browser.get_type(), 0u);
    EXPECT_TRUE(browser.get_list().empty());
    struct Case
    {
        std::uint32_t type;
        Names names;
    };
    // One browser goes through all the types, so each scan must replace the former list and not
    // add to it. Types 4 and 8 share an extension and give the same files: Chair from A, Table
    // from A/Sub, then Chair from B.
    for (const Case& c :
         {Case{4, {u"Chair.gsm", u"Table.gsm", u"Chair.gsm"}}, Case{2, {u"Window.win"}},
          Case{3, {u"Door.dor"}}, Case{5, {u"Lamp.lmp"}}, Case{6, {u"Stamp.rsm"}},
          Case{7, {u"Prop.gps"}}, Case{8, {u"Chair.gsm", u"Table.gsm", u"Chair.gsm"}},
          Case{9, {u"Label.lsm"}}, Case{10, {u"Macro.gdl"}}})
    {
        browser.scan(c.type);
        EXPECT_EQ(browser.get_type(), c.type);
        EXPECT_EQ(browser.get_list(), c.names) << c.type;
    }
    // The extensions are held in capitals, one table without the dot and one with it. The files
    // are written in small letters, so case does not count in the match.
    EXPECT_EQ(Archi_library_browser::extensions().at(8), "GSM");
    EXPECT_EQ(Archi_library_browser::file_types().at(7), ".GPS");
}

TEST_F(LibraryBrowser, OnlyAChangeOfTypeAsksTheHost)
{
    Archi_library_browser browser;
    browser.scan(3);
    // The type is already current, so the list is kept and the host is not asked again. A file
    // added meanwhile would not show up.
    browser.scan(3);
    EXPECT_EQ(library_calls(), 1u);
    browser.scan(2);
    EXPECT_EQ(library_calls(), 2u);
    // These codes have no files to look for. The window found before must disappear, but without a
    // call to the host.
    for (std::uint32_t code : {1u, 11u, 0u, 99u})
    {
        browser.scan(code);
        EXPECT_TRUE(browser.get_list().empty()) << code;
    }
    EXPECT_EQ(library_calls(), 2u);
}

TEST_F(LibraryBrowser, TheNamePatternRescansTheCurrentType)
{
    Archi_library_browser browser;
    // With no type chosen there is nothing to scan. The pattern is stored, the call returns false,
    // and the next scan applies it.
    EXPECT_FALSE(browser.set_name_pattern(u"Ch*"));
    EXPECT_TRUE(browser.get_list().empty());
    EXPECT_EQ(library_calls(), 0u);
    EXPECT_EQ(browser.get_name_pattern(), u"Ch*");

    browser.scan(4);
    EXPECT_EQ(browser.get_list(), (Names{u"Chair.gsm", u"Chair.gsm"}));
    // The result tells whether the rescan found anything: true for T*, which matches Table.gsm,
    // and false for Z* below. The type stays as it was.
    EXPECT_TRUE(browser.set_name_pattern(u"T*"));
    EXPECT_EQ(browser.get_list(), Names{u"Table.gsm"});
    EXPECT_EQ(browser.get_type(), 4u);
    EXPECT_FALSE(browser.set_name_pattern(u"Z*"));
    EXPECT_TRUE(browser.set_name_pattern(u""));
    EXPECT_EQ(browser.size(), 3);
}

TEST_F(LibraryBrowser, TheSingleLocationIsSearchedAlone)
{
    // Both folders are still listed, yet only the single location is searched: one chair, not two.
    host::environment_store(host()).library_single = IO::Location("C:\\Lib\\B");
    Archi_library_browser browser;
    browser.scan(4);
    EXPECT_EQ(browser.get_list(), Names{u"Chair.gsm"});
    host::environment_store(host()).library_folders.clear();
    // A new type is needed here to make the browser ask again; repeating type 4 would just return
    // the list it holds.
    browser.scan(9);
    EXPECT_EQ(browser.get_list(), Names{u"Label.lsm"});
}

TEST_F(LibraryBrowser, ABadIndexThrowsAndGivesNoPartRecord)
{
    Archi_library_browser browser;
    browser.scan(4);
    // The list has entries 0 to 2, so these are the nearest indexes outside it. The same bad index
    // throws from name_at but only gives false from part_record.
    for (std::int32_t index : {-1, 3})
    {
        try
        {
            browser.name_at(index);
            ADD_FAILURE() << "no throw for " << index;
        }
        catch (const Archi_except_badindex& e)
        {
            EXPECT_NE(e.get_message().find("Archi_library_browser"), std::string::npos);
        }
        platform::api::project::Libpart_record record;
        EXPECT_FALSE(browser.part_record(record, index));
    }
    // The browser is still usable after the throws.
    EXPECT_EQ(browser.name_at(1), u"Table.gsm");
}

TEST_F(LibraryBrowser, AnEntryIsLookedUpAsAPartOfTheType)
{
    host::Project_part part;
    part.type = 4;
    part.name = u"Chair.gsm";
    part.file_name = u"Chair.gsm";
    // Only one part is put into the project, so the other files in the list have no part to be
    // matched with.
    const std::int32_t chair = host::project_store(host()).add_part(part);
    Archi_library_browser browser;
    browser.scan(4);
    platform::api::project::Libpart_record record;
    // Entry 2 is the chair from folder B. The look-up goes by file name and type and not by
    // folder, so entry 0 would lead to the same part.
    ASSERT_TRUE(browser.part_record(record, 2));
    EXPECT_EQ(record.index, chair);
    EXPECT_EQ(record.type, 4u);
    EXPECT_EQ(std::u16string(record.name), u"Chair.gsm");
    // No part of that name, or none of that type.
    EXPECT_FALSE(browser.part_record(record, 1));
    browser.scan(8);
    // The file is the same Chair.gsm, but the part is of type 4 and the browser now asks for type
    // 8.
    EXPECT_FALSE(browser.part_record(record, 0));
}

TEST_F(LibraryBrowser, HostListsAreReadWithinTheirHandles)
{
    // An answer of the host, put together by hand, and the names the browser may make of it.
    struct Case
    {
        const char* what;
        std::function<api::Host_result(env::Library_list&)> fill;
        Names names;
    };
    const std::vector<Case> cases = {
        {"refused", [](env::Library_list&) { return api::err_not_found; }, {}},
        {"null handle",
         [](env::Library_list& list)
         {
             list.count = 2;
             return api::err_ok;
         },
         {}},
        {"negative count",
         [](env::Library_list& list)
         {
             list.count = -1;
             // There is room for one location but none was built in it, so the browser must stop
             // at the count without touching the memory.
             list.locations = BMAllocateHandle(GSSize(env::location_object_size), 2, 0);
             return api::err_ok;
         },
         {}},
        {"count beyond the handle",
         [](env::Library_list& list)
         {
             // The count claims 50 while the handle has room for one. What the handle really holds
             // is read, so the chair in B is still found.
             list.count = 50;
             list.locations = BMAllocateHandle(GSSize(env::location_object_size), 2, 0);
             // The handle gives raw memory, so the location has to be constructed in place before
             // it can be read as one.
             new (*list.locations) IO::Location("C:\\Lib\\B");
             return api::err_ok;
         },
         {u"Chair.gsm"}},
        {"single without a location",
         [](env::Library_list& list)
         {
             list.single = 1;
             return api::err_ok;
         },
         {}},
    };
    for (const Case& c : cases)
    {
        answer_library(c.fill);
        // A new browser for each case, because one that already holds type 4 would not ask the
        // host again and the new answer would go unseen.
        Archi_library_browser browser;
        browser.scan(4);
        EXPECT_EQ(browser.get_list(), c.names) << c.what;
    }
}

TEST_F(LibraryBrowser, AFileWithoutANameIsPassedOverAndTheSearchGoesOn)
{
    Names names;
    // The recorder writes into the vector it is given, which therefore has to outlive it.
    Library::Record_libparts recorder(&names);
    // The return value means go on searching. False here would end the scan at the first nameless
    // file and lose the ones after it.
    EXPECT_TRUE(recorder.inspect(Archi_file()));
    EXPECT_TRUE(names.empty());
    EXPECT_TRUE(recorder.inspect(Archi_file(std::string("C:\\Lib\\A\\Chair.gsm"))));
    EXPECT_EQ(names, Names{u"Chair.gsm"});
}

} // namespace

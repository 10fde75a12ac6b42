// The stand-in's library: the part files under host/library and their reader, and the slots of
// a part's details, sections, parameter section and subtypes.

#include "host/environment_store.h"
#include "host/host.h"
#include "host/library_file.h"
#include "host/library_parts.h"
#include "host/parameter_list.h"
#include "host/project_store.h"
#include "host/scenario.h"
#include "platform/api/fourcc.h"
#include "platform/api/slot_functions.h"
#include "platform/gsroot/memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace api = platform::api;
namespace pr = platform::api::project;
using api::fourcc;

namespace
{

// An id is two GUIDs in braces joined by "-". The first is the main GUID, which COMP compares; the
// second tells revisions apart.
const char* const door_subtype =
    "{11E85B84-8DD1-491B-A2FE-337454A91545}-{B048F933-A411-48E6-A43C-51517599774E}";
const char* const light_subtype =
    "{51A838E5-0F40-4F6D-A658-CF2845581749}-{A8509390-DCF5-47B1-B3C5-DAE2C9C9F097}";

// Uses EXPECT because a gtest ASSERT returns without a value and cannot stand in a function that
// returns one. After a failed read the caller goes on with an empty vector, so a test should check
// the size before it indexes.
std::vector<host::Project_part> read_file(const std::string& name)
{
    std::vector<host::Project_part> parts;
    std::string error;
    EXPECT_TRUE(host::read_library_file(name, parts, error)) << error;
    return parts;
}

TEST(LibraryFiles, EveryFileOfTheLibraryFolderReadsAndTheirPartsGoTogether)
{
    // The reader appends, so one vector gathers the parts of all the files.
    std::vector<host::Project_part> all;
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(host::library_folder()))
    {
        std::string error;
        ASSERT_TRUE(host::read_library_file(entry.path().filename().string(), all, error)) << error;
        ++files;
    }
    // Without a lower bound an empty folder would pass, as the loop would never run.
    EXPECT_GE(files, 5u);
    std::string error;
    // Checked once at the end because ids and parents may cross files, and a directory iterator
    // gives the files in no fixed order.
    EXPECT_TRUE(host::check_library(all, {}, error)) << error;
}

TEST(LibraryFiles, TheBoundaryPartCarriesItsSizesHotspotsAndParameters)
{
    const auto parts = read_file("vellacor.libpart");
    ASSERT_EQ(parts.size(), 2u);
    const host::Project_part& boundary = parts[0];
    EXPECT_EQ(boundary.name, u"Vellacor Boundary");
    EXPECT_EQ(boundary.file_name, u"Vellacor Boundary.gsm");
    EXPECT_EQ(boundary.type, 4u);
    EXPECT_TRUE(boundary.absolute_size);
    EXPECT_EQ(boundary.default_a, 1.0);
    EXPECT_EQ(boundary.default_b, 0.0);
    ASSERT_EQ(boundary.hotspots.size(), 2u);
    EXPECT_EQ(boundary.hotspots[1].a, 1.0);
    EXPECT_EQ(boundary.source, "host/library/vellacor.libpart line 4");
    // Looked up by name, so other parameters may be added or moved in the file without breaking
    // the test.
    const auto height =
        std::find_if(boundary.parameters.begin(), boundary.parameters.end(),
                     [](const host::Host_parameter& p) { return p.name == "edge_height"; });
    // An ASSERT, since the lines below dereference the iterator.
    ASSERT_NE(height, boundary.parameters.end());
    EXPECT_TRUE(height->array);
    EXPECT_EQ(height->rows, 1);
    EXPECT_EQ(height->type, 2u);
}

TEST(LibraryFiles, GermanNamesReadAsTheirCharacters)
{
    const auto parts = read_file("templates-german.libpart");
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_EQ(parts[0].name, u"T\u00fcr (Wand)");
    // This parent is what makes CLST accept the part as a door in
    // ClstFollowsTheParentChainAndCompMatchesMainGuids.
    EXPECT_EQ(parts[0].parent_id, door_subtype);
}

TEST(LibraryFiles, BadTextIsRefusedWithItsFileAndLine)
{
    // Carries its own double quotes, so it can be spliced straight into a case's text.
    const std::string id =
        "\"{11E85B84-8DD1-491B-A2FE-337454A91545}-{B048F933-A411-48E6-A43C-51517599774E}\"";
    const struct
    {
        // A std::string and not a char pointer, because one text holds a 0 byte. That case passes
        // its length, 11: nine characters up to the first line break, then the 0 and a second line
        // break. Without the length the text would end at the 0.
        std::string text;
        std::string error;
    } cases[] = {
        {"", "f.libpart: holds no part"},
        {"type object\n", "f.libpart line 1: expected a \"part\" line first"},
        {"part \"A\"\ncolour red\n", "f.libpart line 2: unknown key \"colour\""},
        {"part \"A\"\ntype object\ntype door\n", "f.libpart line 3: a second \"type\""},
        {"part \"A\"\ntype 12\n", "f.libpart line 2: unknown part type \"12\""},
        {"part \"A\"\nid \"{1}-{2}\"\n",
         "f.libpart line 2: an id is two GUIDs in braces joined by \"-\""},
        {"part \"A\"\nid " + id + "\nparent " + id + "\n",
         "f.libpart line 1: a part is not its own parent"},
        {"part \"A\nsize 1 1\n",
         "f.libpart line 1: expected a text that ends with its double quote"},
        {"part \"A\"\nsize 1\n", "f.libpart line 2: expected a finite number"},
        {"part \"A\"\nsize 1 nan\n", "f.libpart line 2: expected a finite number"},
        {"part \"A\"\nabsolute maybe\n", "f.libpart line 2: expected yes or no"},
        {"part \"A\"\ntype picture\nparameter length \"x\" 1\n",
         "f.libpart line 3: a picture part holds no parameters"},
        {"part \"A\"\nparameter length \"x\" \"tall\"\n",
         "f.libpart line 2: parameter.value: must be a number"},
        {"part \"A\"\nparameter colourful \"x\" 1\n",
         "f.libpart line 2: parameter.type: unknown parameter type \"colourful\""},
        {"part \"A\"\nparameter real \"x\" [[[1]]]\n",
         "f.libpart line 2: a value is a number, a text, a row or a table"},
        {"part \"A\"\nparameter real \"x\" [1,\n", "f.libpart line 2: the value is not valid JSON"},
        {"part \"A\"\nparameter title \"x\" 1\n",
         "f.libpart line 2: parameter.value: a title has no value"},
        {"part \"A\"\nsection \"TEXT\" 0 \"a\"\nsection \"TEXT\" 0 \"b\"\n",
         "f.libpart line 3: a second section \"TEXT\" 0"},
        {"part \"A\"\nsection \"PARD\" 0 \"a\"\n",
         "f.libpart line 2: the parameter section is made from the parameters"},
        {"part \"A\"\nsize 1 1 1\n", "f.libpart line 2: unexpected \"1\""},
        {std::string("part \"A\"\n\0\n", 11), "f.libpart line 2: the line holds a 0 byte"},
        {"part \"\"\n", "f.libpart line 1: a name has 1 to 255 characters and no 0"},
    };
    for (const auto& c : cases)
    {
        // Starts with one part, so a refused read that added something or emptied the vector would
        // both show as a size other than 1.
        std::vector<host::Project_part> parts(1);
        std::string error;
        EXPECT_FALSE(host::read_library_text(c.text, "f.libpart", parts, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_EQ(parts.size(), 1u) << "nothing is kept";
    }
}

TEST(LibraryFiles, ANameThatLeavesTheFolderOrAMissingFileIsRefused)
{
    // Covers names that climb out of the folder, an empty name, a file that does not exist and a
    // name with a backslash.
    for (const std::string name : {"../CMakeLists.txt", "", "missing.libpart", "..", "a\\b"})
    {
        std::vector<host::Project_part> parts;
        std::string error;
        EXPECT_FALSE(host::read_library_file(name, parts, error)) << name;
        // rfind from position 0 tests for a prefix. Only the path part of the message is fixed
        // here, and the reason after it may vary by name.
        EXPECT_EQ(error.rfind("host/library/" + name + ": ", 0), 0u) << error;
        EXPECT_TRUE(parts.empty());
    }
}

TEST(LibraryFiles, ParentChainsThatLoopAndSharedIdsAreRefused)
{
    const std::string text = "part \"A\"\n"
                             "id \"{00000000-0000-0000-0000-00000000000A}-{00000000-0000-0000-"
                             "0000-000000000000}\"\n"
                             "parent \"{00000000-0000-0000-0000-00000000000B}-{00000000-0000-"
                             "0000-0000-000000000000}\"\n"
                             "part \"B\"\n"
                             "id \"{00000000-0000-0000-0000-00000000000B}-{00000000-0000-0000-"
                             "0000-000000000000}\"\n"
                             "parent \"{00000000-0000-0000-0000-00000000000A}-{00000000-0000-"
                             "0000-0000-000000000000}\"\n";
    std::vector<host::Project_part> parts;
    std::string error;
    // Reading looks at the text alone and accepts the loop; it takes check_library, which sees the
    // parts together, to find it.
    ASSERT_TRUE(host::read_library_text(text, "loop.libpart", parts, error)) << error;
    EXPECT_FALSE(host::check_library(parts, {}, error));
    EXPECT_EQ(error, "loop.libpart line 1: the parent chain of \"A\" comes back to it");

    // Cutting B's parent leaves a chain that ends, A to B, so the same list now passes.
    parts[1].parent_id.clear();
    EXPECT_TRUE(host::check_library(parts, {}, error)) << error;
    // The duplicate is reported at the later part and points back to the first one that holds the
    // id.
    parts[1].own_id = parts[0].own_id;
    EXPECT_FALSE(host::check_library(parts, {}, error));
    EXPECT_EQ(error, "loop.libpart line 4: the id of \"B\" is that of loop.libpart line 1 already");
}

TEST(LibraryFiles, AParameterSectionReadsBackAsItWasWritten)
{
    const auto parts = read_file("vellacor.libpart");
    // 2.5 and 0.125 are exact in binary, so the values read back can be compared with plain
    // equality.
    const std::string text = host::parameter_section_text(2.5, 0.125, parts[0].parameters);
    double a = 0;
    double b = 0;
    std::vector<host::Host_parameter> list;
    std::string error;
    ASSERT_TRUE(host::read_parameter_section(text, a, b, list, error)) << error;
    EXPECT_EQ(a, 2.5);
    EXPECT_EQ(b, 0.125);
    // Writing the list that was just read must give the same text again, which covers the
    // parameters without comparing them field by field.
    EXPECT_EQ(host::parameter_section_text(a, b, list), text);
    EXPECT_FALSE(host::read_parameter_section("size 1 1\npart \"x\"\n", a, b, list, error));
    EXPECT_EQ(error, "line 2: unknown key \"part\"");
    EXPECT_EQ(a, 2.5) << "a refused section changes nothing";
}

// Loads four library files into a fresh Host for each test and reaches the parts by name. Tests
// own the handles that slots give them and must kill them, or TearDown fails.
class LibrarySlots : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        std::vector<host::Project_part> parts;
        for (const char* file : {"templates-english.libpart", "templates-german.libpart",
                                 "vellacor.libpart", "doors-and-windows.libpart"})
        {
            std::string error;
            ASSERT_TRUE(host::read_library_file(file, parts, error)) << error;
        }
        // The key narrows each UTF-16 unit to one char, so a u with umlaut becomes the single byte
        // 0xFC. Lookups have to spell it that way, not as UTF-8.
        for (auto& part : parts)
            index[std::string(part.name.begin(), part.name.end())] =
                host::add_library_part(host, part);
    }
    // Runs before the members are destroyed, so it compares while the Host still lives: a handle
    // the Host itself still held would count as a leak too.
    void TearDown() override
    {
        EXPECT_EQ(BMLiveHandleCount(), handles_before) << "every handle handed out was killed";
    }

    // The slot number is a template argument, so the function type follows from it and the two
    // cannot be mismatched.
    template <std::size_t Slot> api::slot_function_t<Slot> slot()
    {
        return api::slot_cast<api::slot_function_t<Slot>>(host.slot(Slot));
    }
    // Taking the code as an array of 5 admits only literals of four characters plus the 0. The
    // const_cast is there because the dispatcher takes plain void pointers; the third one is
    // always null here.
    api::Host_result goodies(const char (&code)[5], const char* p1, const char* p2)
    {
        return slot<api::slot_host_goodies_call>()(0, fourcc(code), const_cast<char*>(p1),
                                                   const_cast<char*>(p2), nullptr);
    }
    // map::at throws for an unknown name, which fails the test, where operator[] would quietly add
    // the name with index 0.
    std::int32_t at(const std::string& name) { return index.at(name); }
    // Gives a reference into the project store, so copy the part before changing it or adding
    // others.
    const host::Project_part& part(const std::string& name)
    {
        return *host::project_store(host).part_at(at(name));
    }

    // Members are initialised in order of declaration, so the count is taken before the Host is
    // built. Moving this below host would hide handles made by its constructor.
    std::int64_t handles_before = BMLiveHandleCount();
    host::Host host;
    std::map<std::string, std::int32_t> index;
};

TEST_F(LibrarySlots, DetailsCarryTheAbsoluteSizeFlag)
{
    pr::Libpart_details details;
    // Both bytes start as 7 so that the slot has to write them: byte 0 becomes the flag, byte 9
    // becomes 0.
    details.bytes[0] = 7;
    details.bytes[9] = 7;
    ASSERT_EQ(
        slot<api::slot_host_libpart_call_104>()(std::uint32_t(at("Vellacor Boundary")), &details),
        api::err_ok);
    EXPECT_EQ(details.bytes[0], 1);
    EXPECT_EQ(details.bytes[9], 0);
    // The same struct is used again with byte 0 still 1, so the 0 expected next must have been
    // written by this call.
    ASSERT_EQ(slot<api::slot_host_libpart_call_104>()(std::uint32_t(at("Vellacor North Arrow")),
                                                      &details),
              api::err_ok);
    EXPECT_EQ(details.bytes[0], 0);
    EXPECT_EQ(slot<api::slot_host_libpart_call_104>()(999, &details), api::err_not_found);
}

TEST_F(LibrarySlots, TheSectionListHoldsTheParameterSectionAndTheOthers)
{
    // Sections are keyed by type and sub id. 65535 is the largest 16-bit value and must come back
    // unchanged.
    host::project_store(host).part_at(at("Light"))->sections[{fourcc("GIFF"), 65535}] = {"g", {}};
    std::int32_t count = 0;
    GSHandle sections = nullptr;
    ASSERT_EQ(
        slot<api::slot_host_libpart_call_103>()(std::uint32_t(at("Light")), &count, &sections),
        api::err_ok);
    // The stored GIFF section plus the parameter section, which is listed first although it was
    // never added to the map.
    ASSERT_EQ(count, 2);
    // Two records of 12 bytes each.
    ASSERT_EQ(BMGetHandleSize(sections), 24);
    // A handle points to the pointer to its block, hence the single dereference. The records live
    // in that block and cannot be read after the kill.
    const auto* records = reinterpret_cast<const pr::Section_record*>(*sections);
    EXPECT_EQ(records[0].type, fourcc("PARD"));
    EXPECT_EQ(records[1].type, fourcc("GIFF"));
    EXPECT_EQ(records[1].sub_id, 65535u);
    BMKillHandle(&sections);
    EXPECT_EQ(slot<api::slot_host_libpart_call_103>()(0, &count, &sections), api::err_not_found);
}

TEST_F(LibrarySlots, AWrittenParameterSectionBecomesThePartsDefaults)
{
    const std::uint32_t door = std::uint32_t(at("Door Single"));
    // The values go round the full circle: list, parameter handle, section text, written section,
    // defaults of the part, and back to a list. One number and one text are used because they are
    // stored in different fields.
    std::vector<host::Host_parameter> list(2);
    list[0].name = "A";
    list[0].type = 2;
    list[0].number = 1.25;
    list[1].name = "Mark";
    list[1].type = 12;
    list[1].text = u"D1";
    GSHandle parameters = host::make_parameter_handle(list);
    pr::Libpart_record record;
    record.index = std::int32_t(door);
    double a = 1.25;
    double b = 2.5;
    GSHandle section = nullptr;
    // Only builds the section text and hands it out in a new handle; the part changes with the
    // write that follows.
    ASSERT_EQ(
        slot<api::slot_host_libpart_param_handle>()(&record, parameters, &a, &b, nullptr, &section),
        api::err_ok);
    pr::Section_record pard{fourcc("PARD"), 0, 0};
    ASSERT_EQ(slot<api::slot_host_libpart_write_section>()(door, &pard, section, nullptr),
              api::err_ok);
    // Killed before anything is read back, so the reads below cannot depend on the caller's
    // handle.
    BMKillHandle(&section);
    // Parameter lists are given back through their own function, sections through BMKillHandle.
    host::dispose_parameter_handle(&parameters);

    double got_a = 0;
    double got_b = 0;
    std::int32_t count = 0;
    GSHandle defaults = nullptr;
    ASSERT_EQ(slot<api::slot_host_libpart_get_params>()(door, &got_a, &got_b, &count, &defaults),
              api::err_ok);
    EXPECT_EQ(got_a, 1.25);
    EXPECT_EQ(got_b, 2.5);
    std::vector<host::Host_parameter> read;
    std::string why;
    ASSERT_TRUE(host::read_parameter_handle(defaults, &read, &why)) << why;
    host::dispose_parameter_handle(&defaults);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1].text, u"D1");

    // The section read back is the new defaults' text.
    GSHandle data = nullptr;
    ASSERT_EQ(slot<api::slot_host_libpart_read_section>()(door, &pard, &data, nullptr),
              api::err_ok);
    // The length comes from the handle's size, as the block is not taken to end in a 0.
    EXPECT_EQ(std::string(*data, std::size_t(BMGetHandleSize(data))),
              host::parameter_section_text(1.25, 2.5, read));
    BMKillHandle(&data);
}

TEST_F(LibrarySlots, AParameterSectionThatDoesNotReadIsRefusedAndChangesNothing)
{
    const std::uint32_t door = std::uint32_t(at("Door Single"));
    // Plain auto makes a copy. A reference would follow the store, and the comparison at the end
    // would compare the list with itself.
    const auto before = host::environment_store(host).part_parameters.at(std::int32_t(door));
    // The first line is valid and the second gives a text where a length needs a number, so a
    // write that applied lines as it read them would be noticed.
    const std::string garbage = "size 1 1\nparameter length \"A\" \"wide\"\n";
    GSHandle data = BMAllocateHandle(GSSize(garbage.size()), 2, 0);
    std::memcpy(*data, garbage.data(), garbage.size());
    pr::Section_record pard{fourcc("PARD"), 0, 0};
    EXPECT_EQ(slot<api::slot_host_libpart_write_section>()(door, &pard, data, nullptr),
              api::err_bad_argument);
    BMKillHandle(&data);
    const auto after = host::environment_store(host).part_parameters.at(std::int32_t(door));
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after[0].number, before[0].number);

    // A list of records that does not fit is no section either.
    GSHandle short_list = BMAllocateHandle(100, 2, 0);
    pr::Libpart_record record;
    record.index = std::int32_t(door);
    double a = 1;
    double b = 1;
    GSHandle section = nullptr;
    EXPECT_EQ(
        slot<api::slot_host_libpart_param_handle>()(&record, short_list, &a, &b, nullptr, &section),
        api::err_bad_argument);
    // A refused call hands out nothing, so there is no section to kill.
    EXPECT_EQ(section, nullptr);
    BMKillHandle(&short_list);
}

TEST_F(LibrarySlots, APartWithoutAParameterSectionHasNoneToRead)
{
    // Switches the part's parameter section off in the store, since the library files loaded here
    // give this part one.
    host::project_store(host).part_at(at("Light"))->parameter_section = false;
    pr::Section_record pard{fourcc("PARD"), 0, 0};
    GSHandle data = nullptr;
    EXPECT_EQ(slot<api::slot_host_libpart_read_section>()(std::uint32_t(at("Light")), &pard, &data,
                                                          nullptr),
              api::err_not_found);
    // Still null after the failure, so the test has nothing to release.
    EXPECT_EQ(data, nullptr);
}

TEST_F(LibrarySlots, OtherSectionsAreKeptAsWritten)
{
    const std::uint32_t light = std::uint32_t(at("Light"));
    // Any type other than PARD is kept as raw bytes under its type and sub id, here TEXT and 3,
    // without being parsed.
    pr::Section_record text_section{fourcc("TEXT"), 3, 0};
    GSHandle data = BMAllocateHandle(3, 2, 0);
    // Three bytes without a terminating 0, which is why the comparison below passes the length 3.
    std::memcpy(*data, "abc", 3);
    ASSERT_EQ(slot<api::slot_host_libpart_write_section>()(light, &text_section, data, nullptr),
              api::err_ok);
    BMKillHandle(&data);
    GSHandle read = nullptr;
    ASSERT_EQ(slot<api::slot_host_libpart_read_section>()(light, &text_section, &read, nullptr),
              api::err_ok);
    EXPECT_EQ(std::string(*read, 3), "abc");
    BMKillHandle(&read);
}

TEST_F(LibrarySlots, ClstFollowsTheParentChainAndCompMatchesMainGuids)
{
    // The escape ends before the r, which is no hex digit, and gives the byte 0xFC that SetUp left
    // in the key.
    const std::string german_door = part("T\xfcr (Wand)").own_id;
    const std::string door = part("Door Single").own_id;
    const std::string lamp = part("Ceiling Lamp").own_id;
    EXPECT_EQ(goodies("CLST", door.c_str(), door_subtype), api::err_ok);
    EXPECT_EQ(goodies("CLST", german_door.c_str(), door_subtype), api::err_ok);
    // The walk starts at the id itself and not at its parent, so a template counts as its own
    // kind.
    EXPECT_EQ(goodies("CLST", door_subtype, door_subtype), api::err_ok) << "a template is one";
    // The same lamp passes against light_subtype on the next line, so this refusal is about the
    // chain and not about an id that cannot be found.
    EXPECT_EQ(goodies("CLST", lamp.c_str(), door_subtype), api::err_not_found);
    EXPECT_EQ(goodies("CLST", lamp.c_str(), light_subtype), api::err_ok);
    EXPECT_EQ(goodies("CLST", "{unknown}", door_subtype), api::err_not_found);
    EXPECT_EQ(goodies("CLST", nullptr, door_subtype), api::err_bad_argument);

    std::string other_revision = door_subtype;
    // The first GUID with its braces takes indexes 0 to 37, then come "-" and "{", so index 40 is
    // the first digit of the second GUID. It is B here and becomes 0: same main GUID, other
    // revision.
    other_revision[40] = other_revision[40] == '0' ? '1' : '0';
    // A match has its own result code, separate from err_ok.
    EXPECT_EQ(goodies("COMP", door_subtype, other_revision.c_str()), api::ok_comp_match);
    // Door Single descends from door_subtype but has another main GUID: COMP compares the two ids
    // and does not follow parents.
    EXPECT_EQ(goodies("COMP", door_subtype, door.c_str()), api::err_not_found);
}

TEST_F(LibrarySlots, ClstEndsOnAChainThatLoops)
{
    // Parts added in code are not checked as files are; the host must still answer.
    host::Project_part a = part("Door Single");
    // The copy needs a name and an id of its own, or it would share those of Door Single.
    a.name = u"Loop A";
    a.own_id = "{00000000-0000-0000-0000-00000000000A}-{00000000-0000-0000-0000-000000000000}";
    a.parent_id = "{00000000-0000-0000-0000-00000000000B}-{00000000-0000-0000-0000-000000000000}";
    host::Project_part b = a;
    b.name = u"Loop B";
    // Exchanging the two ids of the copy closes the loop: A has parent B and B has parent A.
    std::swap(b.own_id, b.parent_id);
    host::add_library_part(host, a);
    host::add_library_part(host, b);
    // The walk never meets door_subtype and never reaches a part without a parent, so it has to
    // stop by itself and answer not found.
    EXPECT_EQ(goodies("CLST", a.own_id.c_str(), door_subtype), api::err_not_found);
}

TEST(LibraryScenario, AScenarioNamesLibraryFilesBesideInlineParts)
{
    host::Scenario scenario;
    std::string error;
    ASSERT_TRUE(host::read_scenario_text(
        R"({"project": {"library": ["vellacor.libpart",
             {"name": "Tree", "size": [2, 3], "absolute": true}]}, "steps": []})",
        ".", scenario, error))
        << error;
    // Two parts from the file and the inline one after them, in the order of the array: indexes 0
    // and 1 are from vellacor.libpart and index 2 is "Tree".
    ASSERT_EQ(scenario.project.library.size(), 3u);
    EXPECT_EQ(scenario.project.library[1].name, u"Vellacor North Arrow");
    // The inline size [2, 3] gives the defaults a and b in that order.
    EXPECT_EQ(scenario.project.library[2].default_b, 3.0);
    EXPECT_TRUE(scenario.project.library[2].absolute_size);

    host::Scenario bad;
    EXPECT_FALSE(host::read_scenario_text(
        R"({"project": {"library": ["nothing.libpart"]}, "steps": []})", ".", bad, error));
    // A fault in one entry is reported with its place in the array, followed by the reader's own
    // message.
    EXPECT_EQ(error, "project.library[0]: host/library/nothing.libpart: cannot be read");
    EXPECT_FALSE(host::read_scenario_text(
        R"({"project": {"library": ["vellacor.libpart", "vellacor.libpart"]}, "steps": []})", ".",
        bad, error));
    EXPECT_EQ(error.rfind("project.library: host/library/vellacor.libpart line 4: the id", 0), 0u)
        << error;
}

} // namespace

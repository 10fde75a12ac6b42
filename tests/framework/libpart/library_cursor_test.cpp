// The library cursor through the stand-in: walks with each filter, searches by name, file name
// and id with and without the type restriction, definition classes by subtype, both language
// sets of templates, the cached count and the cache's copies.

#include "framework/libpart/lib_cache.h"
#include "framework/libpart/library.h"

#include "library_fixture.h"
#include "platform/api/slot_functions.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace
{

using namespace Archi_frame;
namespace api = platform::api;

// Tests here rely on the numbers the host gives out in load order, so a change to the file list or
// its order shifts the indices and the expected walks below.
class Cursor : public Library_fixture
{
  protected:
    void SetUp() override
    {
        // The base set-up comes first because load_files adds the parts through host(), which the
        // base fixture provides.
        Library_fixture::SetUp();
        // 1-4 English templates, 5-8 German ones, 9-10 Vellacor, 11-13 door, window, lamp.
        load_files({"templates-english.libpart", "templates-german.libpart", "vellacor.libpart",
                    "doors-and-windows.libpart"});
    }

    // The names the cursor stands on from first to last.
    static std::vector<std::string> walk(Archi_library& library)
    {
        // Starts with first(), so wherever the cursor stood before, the walk covers the whole
        // filtered library. It ends on a failed next(), which leaves the cursor on the last
        // admitted part. Names are turned into UTF-8 so that expected lists can be narrow
        // literals, with "T\xc3\xbcr" for the u-umlaut.
        std::vector<std::string> names;
        for (bool on = library.first(); on; on = library.next())
            names.push_back(CHUnicodeToUTF8(library.current_name()));
        return names;
    }
};

// The failed next() that ends walk() must not push the cursor past the end: the index is 13
// afterwards, and a further next() fails and leaves it at 13. The same holds at the front, where
// previous() on part 1 fails and the index stays 1.
TEST_F(Cursor, WalksEveryPartBothWaysAndStaysOnTheLastOneAtTheEnd)
{
    Archi_library library(nullptr);
    EXPECT_EQ(library.get_current_index(), 1) << "a new library stands on the first part";
    EXPECT_EQ(library.count(), 13);
    EXPECT_EQ(walk(library).size(), 13u);
    EXPECT_EQ(library.get_current_index(), 13);
    EXPECT_FALSE(library.next());
    EXPECT_EQ(library.get_current_index(), 13);
    EXPECT_TRUE(library.last());
    EXPECT_EQ(library.current_name(), u"Ceiling Lamp");
    EXPECT_TRUE(library.previous());
    // One step back from 13 lands on 12, the window loaded just before the lamp.
    EXPECT_EQ(library.current_file_name(), u"Window Casement.gsm");
    EXPECT_TRUE(library.first());
    EXPECT_FALSE(library.previous());
    EXPECT_EQ(library.get_current_index(), 1);
}

// The filter takes a template and the parts derived from it, in library order. For subtype 3 that
// is the English door, the German door and then "Door Single" from the last file.
TEST_F(Cursor, TheSubtypeFilterAdmitsPartsDerivedFromTheSubtype)
{
    Archi_library library(nullptr);
    EXPECT_TRUE(library.set_filter(3, nullptr, u""));
    EXPECT_EQ(walk(library),
              (std::vector<std::string>{"Door (Wall)", "T\xc3\xbcr (Wand)", "Door Single"}));
    EXPECT_TRUE(library.set_filter(4, nullptr, u""));
    EXPECT_EQ(walk(library),
              (std::vector<std::string>{"Vellacor Boundary", "Vellacor North Arrow"}));
    EXPECT_TRUE(library.set_filter(6, nullptr, u""));
    EXPECT_EQ(walk(library), (std::vector<std::string>{"Zone Stamp", "Raumstempel"}));
    // A filter that admits nothing reports false but still stays in force, so callers must set
    // another one to see parts again.
    EXPECT_FALSE(library.set_filter(9, nullptr, u"")) << "no labels";
    EXPECT_EQ(library.get_subtype_filter(), 9u);
}

TEST_F(Cursor, TheNamePrefixIsCaseSensitiveAndWholeUnits)
{
    Archi_library library(nullptr);
    library.set_filter(0, nullptr, u"Vell");
    EXPECT_EQ(walk(library),
              (std::vector<std::string>{"Vellacor Boundary", "Vellacor North Arrow"}));
    EXPECT_FALSE(library.set_filter(0, nullptr, u"vell"));
    // A name shorter than the prefix ("Light" against "Lighter") is rejected.
    EXPECT_FALSE(library.set_filter(0, nullptr, u"Lighter"));
    // Subtype and prefix must both hold: "Ceiling Lamp" also gives a light definition, but its
    // name does not begin with "L".
    EXPECT_TRUE(library.set_filter(5, nullptr, u"L"));
    EXPECT_EQ(walk(library), (std::vector<std::string>{"Light", "Lichtquelle"}));
}

// Notes the class of each definition it is shown, then admits the part only if `answer` is set and
// the default A is above 1.0. The vector belongs to the test, while the library owns the
// predicate.
class Recording_predicate : public Archi_library_predicate
{
  public:
    explicit Recording_predicate(std::vector<std::string>* seen, bool answer)
        : seen(seen), answer(answer)
    {
    }
    bool accepts(Archi_libpart_definition& definition) override
    {
        // The parameter is a reference to a polymorphic class, so typeid gives the class of the
        // actual object. The name is stored rather than the address, because the definition is
        // temporary.
        seen->push_back(typeid(definition).name());
        return answer && definition.get_default_a() > 1.0;
    }

  private:
    std::vector<std::string>* seen;
    bool answer;
};

// With `answer` false no part is admitted, so set_filter has to try the whole library before it
// gives up, and the predicate is called 13 times, once for each part.
TEST_F(Cursor, APredicateSeesATemporaryDefinitionOfEachPart)
{
    Archi_library library(nullptr);
    std::vector<std::string> seen;
    EXPECT_FALSE(library.set_filter(0, std::make_unique<Recording_predicate>(&seen, false), u""));
    EXPECT_EQ(seen.size(), 13u);
    EXPECT_EQ(seen[0], typeid(Archi_door_definition).name());
    EXPECT_TRUE(library.has_predicate());

    // The second predicate writes to the same vector, so the 13 names of the first run are
    // cleared.
    seen.clear();
    library.set_filter(0, std::make_unique<Recording_predicate>(&seen, true), u"");
    // Only the three windows have a default A above 1.0.
    EXPECT_EQ(walk(library),
              (std::vector<std::string>{"Window (Wall)", "Fenster (Wand)", "Window Casement"}));
    // Passing a null predicate removes the one set before instead of keeping it.
    library.set_filter(0, nullptr, u"");
    EXPECT_FALSE(library.has_predicate());
}

TEST_F(Cursor, DefinitionsTakeTheClassOfTheirSubtype)
{
    Archi_library library(nullptr);
    const struct
    {
        const char* name;
        // Objects returned by typeid live until the program ends, so holding them by reference is
        // valid.
        const std::type_info& kind;
    } cases[] = {
        {"Door (Wall)", typeid(Archi_door_definition)},
        {"T\xc3\xbcr (Wand)", typeid(Archi_door_definition)},
        {"Fenster (Wand)", typeid(Archi_window_definition)},
        {"Window Casement", typeid(Archi_window_definition)},
        {"Ceiling Lamp", typeid(Archi_light_definition)},
        {"Raumstempel", typeid(Archi_room_definition)},
        {"Vellacor Boundary", typeid(Archi_object_definition)},
    };
    for (const auto& c : cases)
    {
        const auto definition = library.definition_at(at(c.name));
        // typeid on a dereferenced null pointer throws std::bad_typeid, so the pointer is checked
        // before the class is compared.
        ASSERT_NE(definition, nullptr) << c.name;
        EXPECT_EQ(typeid(*definition), c.kind) << c.name;
        // A clone must keep the derived class; a copy made as the base class would fail here.
        EXPECT_EQ(typeid(*definition->clone()), c.kind) << c.name;
    }
    // Indices run from 1 to 13, so 14 is the first one past the end. Both it and a negative index
    // give null rather than a part.
    EXPECT_EQ(library.definition_at(14), nullptr);
    EXPECT_EQ(library.definition_at(-1), nullptr);
}

TEST_F(Cursor, TheFirstMatchingSubtypeWinsInTheDoorFirstOrder)
{
    // A part whose own id has the light's main GUID ('COMP') and whose parent is the door
    // template ('CLST'): the door is tried first.
    host::Project_part both = *project().part_at(at("Ceiling Lamp"));
    // `both` is a copy, so the lamp already in the library keeps its own name and ids.
    both.name = u"Door Lamp";
    both.own_id = "{51A838E5-0F40-4F6D-A658-CF2845581749}-{00000000-0000-0000-0000-000000000001}";
    both.parent_id = project().part_at(at("Door (Wall)"))->own_id;
    // The part goes in before the library is built, and its number is taken from the return value
    // because only load_files fills the name index.
    const std::int32_t index = host::add_library_part(host(), both);
    Archi_library library(nullptr);
    const auto definition = library.definition_at(index);
    ASSERT_NE(definition, nullptr);
    EXPECT_EQ(typeid(*definition), typeid(Archi_door_definition));
}

// The record of the last search, as the add-on sent it.
api::project::Libpart_record searched;
// The replacement in the slot is a plain function without captures, so the host's own search and
// the last record have to be kept at namespace scope.
api::project::host_libpart_search_fn host_search = nullptr;
Host_result record_search(api::project::Libpart_record* record, std::uint8_t flag)
{
    // Copied before the host runs, so the test sees what was sent and not what the host wrote back
    // into the record.
    searched = *record;
    return host_search(record, flag);
}

TEST_F(Cursor, SearchesSendTheTypeRestrictionOnlyForNamesAndOnlyEleven)
{
    host::Project_part picture;
    picture.type = 11;
    picture.name = u"north2";
    picture.file_name = u"north2.tif";
    const std::int32_t north = host::add_library_part(host(), picture);
    // The host's function must be saved before the slot is replaced. Taken afterwards, it would be
    // record_search itself, which would then call itself without end.
    host_search = api::slot_cast<api::project::host_libpart_search_fn>(
        host().slot(api::slot_host_libpart_search));
    set_slot_typed<api::slot_host_libpart_search>(&record_search);
    Archi_library library(nullptr);

    // The 11 asked for is dropped when the file name is searched: the last record sent has type 0
    // and an empty name.
    EXPECT_EQ(library.find_index(u"north2.tif", 11), north);
    EXPECT_EQ(searched.type, 0u);
    EXPECT_EQ(searched.name[0], 0);
    EXPECT_EQ(std::u16string(searched.file_name), u"north2.tif");

    EXPECT_EQ(library.find_index(u"north2", 11), north);
    EXPECT_EQ(searched.type, 11u);
    // "Light" exists but is not of type 11, so the restricted search gives 0, the value for not
    // found.
    EXPECT_EQ(library.find_index(u"Light", 11), 0);
    EXPECT_EQ(library.find_index(u"Light", 5), at("Light"));
    EXPECT_EQ(searched.type, 0u) << "only 11 is sent";
    EXPECT_EQ(library.find_index(u"Light", 0), at("Light"));

    // Counting calls before and after shows that the next three names are turned down before the
    // host is asked.
    const std::size_t searches = host().count_calls(api::slot_host_libpart_search);
    EXPECT_EQ(library.find_index(std::u16string(300, u'x')), 0);
    // The explicit length of 6 keeps the null inside the string; without it the literal would end
    // after "Li".
    EXPECT_EQ(library.find_index(std::u16string(u"Li\0ght", 6)), 0);
    EXPECT_EQ(library.find_index(u""), 0);
    EXPECT_EQ(host().count_calls(api::slot_host_libpart_search), searches)
        << "names the host cannot hold are not sent";

    EXPECT_NE(library.definition_by_name_11(u"north2"), nullptr);
    EXPECT_EQ(library.definition_by_name_11(u"Light"), nullptr);
    EXPECT_EQ(library.definition_by_name(u"light"), nullptr) << "names compare exactly";
}

TEST_F(Cursor, PartsAreFoundByTheirOwnId)
{
    Archi_library library(nullptr);
    const std::string id = project().part_at(at("Lichtquelle"))->own_id;
    EXPECT_EQ(library.find_index_by_id(id), at("Lichtquelle"));
    const auto definition = library.definition_by_id(id);
    ASSERT_NE(definition, nullptr);
    EXPECT_EQ(typeid(*definition), typeid(Archi_light_definition));
    // A malformed or empty id is an ordinary miss that gives 0, and the definition look-up turns a
    // miss into null.
    EXPECT_EQ(library.find_index_by_id("{00000000-0000-0000-0000-000000000000}-{x}"), 0);
    EXPECT_EQ(library.find_index_by_id(""), 0);
    EXPECT_EQ(library.definition_by_id("nothing"), nullptr);
}

TEST_F(Cursor, TheCachedCountStaysUntilItIsReset)
{
    Archi_library library(nullptr);
    EXPECT_EQ(library.refresh_count(), 13);
    // A copy of part 1 is added behind the library's back. The host now has 14 parts while the
    // cached count still says 13, until reset_count makes the next count() ask again.
    host::add_library_part(host(), *project().part_at(1));
    EXPECT_EQ(library.count(), 13);
    EXPECT_TRUE(library.last());
    EXPECT_EQ(library.get_current_index(), 13) << "the last seek starts after the cached count";
    EXPECT_TRUE(library.next()) << "a walk asks the host for its number";
    EXPECT_EQ(library.get_current_index(), 14);
    library.reset_count();
    EXPECT_EQ(library.count(), 14);
}

// Codes run from 0 to 12 and wrap at both ends. Since they are unsigned, stepping down from 0
// needs its own case, or it would give a huge number.
TEST_F(Cursor, TypeCodesFormARing)
{
    EXPECT_EQ(Archi_library::next_type(12), 0u);
    EXPECT_EQ(Archi_library::previous_type(0), 12u);
    EXPECT_EQ(Archi_library::next_type(4), 5u);
    EXPECT_EQ(Archi_library::previous_type(4), 3u);
}

// Uses no fixture and loads no parts. Index 0 means that the cursor stands on nothing, and the
// current name and definition are then empty and null.
TEST(CursorWithoutParts, AnEmptyLibraryHasNoCurrentPart)
{
    Archi_library library;
    EXPECT_EQ(library.get_current_index(), 0);
    EXPECT_FALSE(library.first());
    EXPECT_EQ(library.current_definition(), nullptr);
    EXPECT_EQ(library.current_name(), u"");
    EXPECT_EQ(library.count(), 0);
}

TEST_F(Cursor, TheCurrentDefinitionIsOfThePartTheCursorStandsOn)
{
    Archi_library library(nullptr);
    // set_filter itself moves the cursor to the first admitted part, so no first() is needed
    // before the definition is read.
    library.set_filter(2, nullptr, u"");
    const auto current = library.current_definition();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->get_name(), u"Window (Wall)");
    EXPECT_EQ(typeid(*current), typeid(Archi_window_definition));
}

TEST_F(Cursor, TheCacheKeepsOneDefinitionPerPartAndHandsOutCopiesOfItsClass)
{
    Archi_lib_cache cache(nullptr);
    const std::int32_t door = at("Door Single");
    // get_part returns the cache's own object, and asking again gives the same pointer. The other
    // look-ups return separate objects that the caller owns.
    const Archi_libpart_definition* kept = cache.get_part(door);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(cache.get_part(door), kept);
    const auto copy = cache.definition_at(door);
    const auto other = cache.definition_by_name(u"Door Single");
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(copy.get(), kept);
    EXPECT_NE(copy.get(), other.get());
    EXPECT_EQ(typeid(*copy), typeid(Archi_door_definition));
    // Look-ups by index and by name share one entry for the same part.
    EXPECT_EQ(cache.cached_count(), 1u);
    EXPECT_EQ(cache.definition_by_id(project().part_at(at("Light"))->own_id)->get_name(), u"Light");
    EXPECT_EQ(cache.cached_count(), 2u) << "look-ups fill the cache";
}

} // namespace

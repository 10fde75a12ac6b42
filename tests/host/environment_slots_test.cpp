// The host's environment slots as the add-on calls them through the table: the project and its
// members, the library folders, slot 130, the menu items, the scripted input, teamwork, the
// parameter lists of library parts and their disposal, refusals, the current database and
// window, and the databases of worksheets and details.

#include "host/element_store.h"
#include "host/environment_store.h"
#include "host/host.h"
#include "host/project_store.h"
#include "platform/api/fourcc.h"
#include "platform/api/view_marker_records.h"
#include "platform/gsroot/memory.h"
#include "platform/io/file_system.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace api = platform::api;
namespace env = platform::api::environment;
namespace el = platform::api::element;
using api::fourcc;

namespace
{

// Fixture that drives one host through its slots and reaches the environment store behind them.
// Tests usually put state in the store, call a slot by its number and a four-character code, then
// check the answer, the store or both. Handles that a slot gives out belong to the test, which has
// to kill or dispose of them before it ends.
class EnvironmentSlots : public ::testing::Test
{
  protected:
    template <class Fn> Fn slot(std::size_t number)
    {
        return api::slot_cast<Fn>(host.slot(number));
    }

    // The code parameter is a reference to an array of five characters, four plus the terminator,
    // so a literal of another length does not compile. Unused parameters go through as null, which
    // several tests use to check a missing record.
    api::Host_result call(std::size_t dispatcher, const char (&code)[5], void* p1 = nullptr,
                          void* p2 = nullptr, void* p3 = nullptr)
    {
        return slot<api::host_dispatcher_fn>(dispatcher)(0, fourcc(code), p1, p2, p3);
    }

    host::Environment_store& store() { return host::environment_store(host); }

    // This runs while `host` is still alive, so a handle that the host itself still held would
    // count as left over too.
    void TearDown() override
    {
        EXPECT_EQ(BMLiveHandleCount(), handles_before) << "every handle handed out was killed";
    }

    // Members are initialised in the order they are declared. Standing before `host`, the count is
    // taken before the host is built and so covers its construction as well.
    std::int64_t handles_before = BMLiveHandleCount();
    host::Host host;
};

TEST_F(EnvironmentSlots, ANewHostHasAFreshEnvironment)
{
    // The first store is changed before the second host exists, so state shared between hosts
    // would show up in `other`.
    store().teamwork_connected = true;
    store().menu_items[{1, 1}] = {"x", 0};
    host::Host other; // built after: its own store
    EXPECT_FALSE(host::environment_store(other).teamwork_connected);
    EXPECT_TRUE(store().teamwork_connected);
}

TEST_F(EnvironmentSlots, ProjectInformationPointsAtTheHostsLocations)
{
    env::Project_info info;
    ASSERT_EQ(call(api::slot_host_environment_call, "PROJ", &info), 0u);
    EXPECT_EQ(info.untitled, 1);
    EXPECT_EQ(info.project_location, nullptr);

    // The second path is the shared project. Giving it is what turns `teamwork` on in the next
    // answer.
    store().open_project("C:\\P\\a.pln", "C:\\S\\a.pln");
    store().user_id = 4;
    ASSERT_EQ(call(api::slot_host_environment_call, "PROJ", &info), 0u);
    EXPECT_EQ(info.untitled, 0);
    EXPECT_EQ(info.teamwork, 1);
    EXPECT_EQ(info.user_id, 4);
    // The answer holds the addresses of the store's own locations, not copies, so the caller has
    // nothing to free.
    EXPECT_EQ(info.project_location, &store().project_file);
    EXPECT_EQ(info.shared_location, &store().shared_project);
    EXPECT_EQ(call(api::slot_host_environment_call, "PROJ", nullptr), api::err_bad_argument);
}

TEST_F(EnvironmentSlots, MembersOnlyInASharedProject)
{
    env::Sharing_info info;
    EXPECT_EQ(call(api::slot_host_environment_call, "SHAR", &info), api::err_not_found);
    // A refusal leaves the handle null, so there is nothing to kill on this path.
    EXPECT_EQ(info.members, nullptr);

    store().open_project("C:\\P\\a.pln", "C:\\S\\a.pln");
    store().members = {{u"jo", u"Jo Smith", 3, true}, {u"ann", u"Ann Lee", 7, false}};
    ASSERT_EQ(call(api::slot_host_environment_call, "SHAR", &info), 0u);
    ASSERT_EQ(info.count, 2);
    ASSERT_EQ(BMGetHandleSize(info.members), GSSize(2 * sizeof(env::Member_record)));
    env::Member_record second;
    // The handle is a plain run of records, so the second starts one record size in. With two
    // members the block is exactly two records long.
    std::memcpy(&second, *info.members + sizeof second, sizeof second);
    EXPECT_EQ(std::u16string(second.full_name), u"Ann Lee");
    EXPECT_EQ(std::u16string(second.login_name), u"ann");
    EXPECT_EQ(second.id, 7);
    EXPECT_EQ(second.online, 0);
    BMKillHandle(&info.members);
}

TEST_F(EnvironmentSlots, LibraryFoldersComeAsLocationObjects)
{
    env::Library_list list;
    EXPECT_EQ(call(api::slot_host_environment_call, "GLIB", &list), api::err_not_found);

    store().library_folders = {"C:\\Lib\\A", "C:\\Lib\\B"};
    store().library_index = 1;
    ASSERT_EQ(call(api::slot_host_environment_call, "GLIB", &list), 0u);
    EXPECT_EQ(list.count, 2);
    EXPECT_EQ(list.index, 1);
    // The handle's bytes hold real `IO::Location` objects, which is why they are used in place
    // here instead of being copied out with `memcpy`.
    auto* locations = reinterpret_cast<IO::Location*>(*list.locations);
    std::string path;
    locations[1].ToPath(&path);
    EXPECT_EQ(path, "C:\\Lib\\B");
    // Killing the handle only frees its bytes and runs no destructors. Each location has to be
    // destroyed first, or whatever it owns would leak.
    for (int i = 0; i < list.count; ++i)
        locations[i].~Location();
    BMKillHandle(&list.locations);
}

TEST_F(EnvironmentSlots, Slot130TogglesSuspendGroupsAndRefusesElementCommands)
{
    // This slot has its own signature and does not go through the dispatcher form, so `call`
    // cannot be used for it.
    auto element_call = slot<env::host_element_call_130_fn>(api::slot_host_element_call_130);
    // Without elements, 'SUSP' flips the setting: the first call turns it on and the second turns
    // it off again.
    EXPECT_EQ(element_call(nullptr, 0, fourcc("SUSP"), 0), 0u);
    EXPECT_TRUE(store().suspend_groups);
    std::uint8_t on = 0;
    EXPECT_EQ(call(api::slot_host_environment_call, "ISSG", &on), 0u);
    EXPECT_EQ(on, 1);
    EXPECT_EQ(element_call(nullptr, 0, fourcc("SUSP"), 0), 0u);
    EXPECT_FALSE(store().suspend_groups);

    api::Element_header header;
    api::Element_header* headers = &header;
    // The result tells the two refusals apart: 'SUSP' with an element list is a bad argument,
    // while 'LOCK' is not found.
    EXPECT_EQ(element_call(&headers, 1, fourcc("SUSP"), 0), api::err_bad_argument);
    EXPECT_EQ(element_call(&headers, 1, fourcc("LOCK"), 0), api::err_not_found);
    // Calls are counted by slot and code, refused ones included: two toggles and one refusal make
    // 3, and the 'LOCK' call is not among them.
    EXPECT_EQ(host.count_calls(api::slot_host_element_call_130, fourcc("SUSP")), 3u);
}

TEST_F(EnvironmentSlots, ARefusedCodeChangesNothing)
{
    // An entry in `refused` makes the host answer that code with the given result and skip its
    // work. Once the entry is cleared, the same call with the same arguments goes through.
    store().refused[fourcc("CDOP")] = 0x81060999;
    env::View_options options;
    options.option = 2;
    std::uint32_t index = 5;
    EXPECT_EQ(call(api::slot_host_environment_call, "CDOP", &options, &index), 0x81060999u);
    EXPECT_TRUE(store().view_options.empty());
    store().refused.clear();
    EXPECT_EQ(call(api::slot_host_environment_call, "CDOP", &options, &index), 0u);
    env::View_options read;
    EXPECT_EQ(call(api::slot_host_environment_call, "GDOP", &read, &index), 0u);
    EXPECT_EQ(read.option, 2);
    // Options are kept per index, so the change made at 5 must not show at 6, and asking for an
    // index without an entry is no error.
    index = 6;
    EXPECT_EQ(call(api::slot_host_environment_call, "GDOP", &read, &index), 0u);
    EXPECT_EQ(read.option, 1) << "an index never changed has option 1";
}

TEST_F(EnvironmentSlots, MenuItemsTheHostDoesNotKnowAreRefused)
{
    api::Menu_item_ref item;
    item.menu_id = 32500;
    item.item = 2;
    std::uint32_t flags = 0;
    EXPECT_EQ(call(api::slot_host_interface_call, "GMIF", &item, &flags), api::err_not_found);
    // Items are keyed by menu id and item number together. The text is 300 characters long to
    // force a cut.
    store().menu_items[{32500, 2}] = {std::string(300, 'm'), 2};
    EXPECT_EQ(call(api::slot_host_interface_call, "GMIF", &item, &flags), 0u);
    EXPECT_EQ(flags, 2u);
    char text[api::menu_item_text_size];
    // Filling the buffer with 'x' means the terminator can only come from the host. The 300
    // characters must arrive as 255 and a closing zero.
    std::memset(text, 'x', sizeof text);
    EXPECT_EQ(call(api::slot_host_interface_call, "GMIT", &item, text), 0u);
    EXPECT_EQ(std::string(text), std::string(255, 'm')) << "a long text fits the buffer";
}

TEST_F(EnvironmentSlots, InputAnswersAreTakenInOrderAndAMismatchCancels)
{
    // The front of the queue is a line end, so asking for a point cancels and takes nothing.
    // 'ILIN' then uses up (1, 2), which brings (3, 4) to the front for the second 'IPOI'.
    store().inputs = {host::Input_answer::line_end(1, 2), host::Input_answer::point(3, 4)};
    env::Point_input point;
    EXPECT_EQ(call(api::slot_host_interface_call, "IPOI", &point), api::err_cancel);
    EXPECT_EQ(store().inputs.size(), 2u) << "the line answer waits for its line";
    env::Line_input line;
    EXPECT_EQ(call(api::slot_host_interface_call, "ILIN", &line), 0u);
    EXPECT_EQ(line.end_y, 2);
    EXPECT_EQ(call(api::slot_host_interface_call, "IPOI", &point), 0u);
    EXPECT_EQ(point.x, 3);
    // The cancelled request is logged as well, so three requests give three entries although only
    // two answers were used.
    ASSERT_EQ(store().input_log.size(), 3u);
    EXPECT_EQ(store().input_log[0].answer, api::err_cancel);
}

TEST_F(EnvironmentSlots, APolygonAnswerInTheHostsForm)
{
    store().inputs = {host::Input_answer::polygon({{2, 0}, {2, 2}})};
    env::Polygon_input polygon;
    // The first vertex comes with the request and the scripted answer supplies only the rest: (0,
    // 0), then (2, 0) and (2, 2), then (0, 0) again to close.
    polygon.first_x = 0;
    polygon.first_y = 0;
    ASSERT_EQ(call(api::slot_host_interface_call, "IPOL", &polygon), 0u);
    // Entry 0 unused, three vertices, the first repeated: a count of 4 entries after entry 0.
    EXPECT_EQ(polygon.count, 4);
    ASSERT_EQ(BMGetHandleSize(polygon.coords), GSSize(5 * sizeof(env::Plan_coord)));
    env::Plan_coord last;
    // Vertices start at entry 1, so the closing one is entry 4, the last of the five.
    std::memcpy(&last, *polygon.coords + 4 * sizeof last, sizeof last);
    EXPECT_EQ(last.x, 0);
    EXPECT_EQ(last.y, 0);
    BMKillHandle(&polygon.coords);
}

TEST_F(EnvironmentSlots, TeamworkStateAndReservations)
{
    const auto connected = slot<env::host_teamwork_281_fn>(api::slot_host_teamwork_281);
    const auto status = slot<env::host_teamwork_285_fn>(api::slot_host_teamwork_285);
    const auto reserve = slot<env::host_teamwork_287_fn>(api::slot_host_teamwork_287);
    const auto release = slot<env::host_teamwork_288_fn>(api::slot_host_teamwork_288);
    EXPECT_EQ(connected(), 0u) << "0 by default";

    GS::Guid component;
    component.ConvertFromString("702A8569-EA8F-4de8-900C-696980FB13D6");
    env::Conflict_list conflicts;
    // The component goes from free to mine and back to free. Its second release must fail because
    // nobody holds it any more.
    EXPECT_EQ(status(&component, &conflicts), env::component_free);
    EXPECT_EQ(reserve(&component, &conflicts), 0u);
    EXPECT_EQ(status(&component, &conflicts), env::component_mine);
    EXPECT_EQ(release(&component), 0u);
    EXPECT_NE(release(&component), 0u) << "not held";

    // This reaches the entry that the slots use for the same guid, so the test can hand the
    // component to someone else. A reservation then fails and names the holders in `conflicts`.
    host::Teamwork_component& held =
        store().components[host::Environment_store::component_key(component)];
    held.holder = host::Teamwork_component::Holder::other;
    held.holders = {u"ann", u"bob"};
    EXPECT_NE(reserve(&component, &conflicts), 0u);
    EXPECT_EQ(conflicts, (env::Conflict_list{u"ann", u"bob"}));
}

TEST_F(EnvironmentSlots, ParameterListsOfALoadedPart)
{
    host::Project_part part;
    part.name = u"vela_edit_mode";
    // The index that `add_part` returns also keys the part's parameters in the environment store,
    // so the part has to be added first.
    const std::int32_t index = host::project_store(host).add_part(part);
    host::Host_parameter name;
    name.name = "EditModeName";
    name.type = 12;
    name.text = u"old";
    host::Host_parameter set;
    set.name = "EditModeSet";
    set.type = 13;
    store().part_parameters[index] = {name, set};

    // The parameter calls work on one opened owner: 'OPAR' opens it, 'CHGP' and 'GPAR' act on it
    // and 'CPAR' closes it. Asking for the list before opening is refused as a bad argument.
    env::Parameter_list list;
    EXPECT_EQ(call(api::slot_host_goodies_call, "GPAR", &list), api::err_bad_argument)
        << "nothing opened";
    env::Parameter_owner owner;
    // One past the only part just added, so no part has this index and the open fails.
    owner.part_index = std::uint32_t(index + 1);
    owner.type = 6;
    EXPECT_EQ(call(api::slot_host_goodies_call, "OPAR", &owner), api::err_not_found);
    owner.part_index = std::uint32_t(index);
    ASSERT_EQ(call(api::slot_host_goodies_call, "OPAR", &owner), 0u);

    const char16_t text[] = u"new";
    env::Parameter_change change;
    std::strcpy(change.name, "editmodename");
    change.text = text;
    EXPECT_EQ(call(api::slot_host_goodies_call, "CHGP", &change), 0u) << "names in any case";
    // With no text the change carries only a number, which a text parameter does not accept. The
    // list read below still says "new", so neither refused change altered the value.
    change.text = nullptr;
    change.value = 1;
    EXPECT_EQ(call(api::slot_host_goodies_call, "CHGP", &change), api::err_bad_argument)
        << "a number for a text";
    std::strcpy(change.name, "Missing");
    EXPECT_EQ(call(api::slot_host_goodies_call, "CHGP", &change), api::err_not_found);

    ASSERT_EQ(call(api::slot_host_goodies_call, "GPAR", &list), 0u);
    ASSERT_EQ(list.count, 2);
    env::Parameter_record first;
    std::memcpy(&first, *list.parameters, sizeof first);
    EXPECT_EQ(std::string(first.name), "EditModeName");
    EXPECT_EQ(std::u16string(first.value.text), u"new");
    // Closing ends the access but leaves the list already fetched with the caller, who disposes of
    // it afterwards. A second close finds nothing open and is refused.
    EXPECT_EQ(call(api::slot_host_goodies_call, "CPAR"), 0u);
    EXPECT_EQ(call(api::slot_host_goodies_call, "CPAR"), api::err_bad_argument);

    slot<env::host_dispose_param_handle_fn>(api::slot_host_dispose_param_handle)(&list.parameters);
    EXPECT_EQ(list.parameters, nullptr);
}

TEST_F(EnvironmentSlots, DisposingAParameterListKillsItsArrayValues)
{
    // The array value goes into the second of two records, so disposal has to walk the whole list
    // to find it. If it missed the inner handle, the count in `TearDown` would not match.
    GSHandle list = BMAllocateHandle(2 * sizeof(env::Parameter_record), 2, 0);
    env::Parameter_record array;
    array.modifier = env::parameter_array;
    array.value.array = BMAllocateHandle(64, 2, 0);
    // Copying the record's bytes copies the array handle too, and from then on the list is what
    // has to kill it.
    std::memcpy(*list + sizeof array, &array, sizeof array);
    const auto dispose =
        slot<env::host_dispose_param_handle_fn>(api::slot_host_dispose_param_handle);
    dispose(&list);
    EXPECT_EQ(list, nullptr);
    dispose(&list); // a second call is harmless
    dispose(nullptr);
}

// The setter takes no host, so the folder belongs to the whole process and not to one fixture. The
// test therefore ends with the folder unset, and looking it up fails again.
TEST(SpecialFolders, AreSettingsOfTheHost)
{
    host::set_special_folder(IO::FileSystem::ApplicationFolder, "C:\\Programs\\Host");
    IO::Location location;
    ASSERT_EQ(IO::fileSystem.GetSpecialLocation(IO::FileSystem::ApplicationFolder, &location), 0u);
    std::string path;
    location.ToPath(&path);
    EXPECT_EQ(path, "C:\\Programs\\Host");
    host::set_special_folder(IO::FileSystem::ApplicationFolder, "");
    EXPECT_NE(IO::fileSystem.GetSpecialLocation(IO::FileSystem::ApplicationFolder, &location), 0u);
}

} // namespace

TEST_F(EnvironmentSlots, TheCurrentDatabaseAndWindowAreAnsweredAndEveryChangeIsRecorded)
{
    const auto answer = [this](const char(&code)[5])
    {
        env::Database_info info;
        // A byte is spoiled in advance, and `same` compares whole records with `memcmp`, padding
        // included. An answer that filled only the named fields would fail.
        info.pad_16[0] = 0x5A; // the answer is the whole record
        EXPECT_EQ(call(api::slot_host_database_call, code, &info), 0u);
        return info;
    };
    const auto same = [](const env::Database_info& a, const env::Database_info& b)
    { return std::memcmp(&a, &b, sizeof a) == 0; };
    EXPECT_TRUE(same(answer("GDAT"), host::Environment_store::floor_plan()));
    EXPECT_TRUE(same(answer("GWIN"), host::Environment_store::floor_plan()));

    const env::Database_info section = host::Environment_store::database_of(2, 5, 41, 9);
    // Showing a window moves both the front window and the current database. Of the two calls
    // below, 'CDAT' moves only the database, while 'CHWD' moves both.
    store().show_window(section);
    EXPECT_TRUE(same(answer("GWIN"), section));
    EXPECT_TRUE(same(answer("GDAT"), section));
    EXPECT_TRUE(store().database_changes.empty()) << "the user's doing, not the add-on's";

    // Kind 1 names the one floor plan, whatever identifier comes with it.
    env::Database_info plan = host::Environment_store::database_of(1, 0, 0);
    EXPECT_EQ(call(api::slot_host_database_call, "CDAT", &plan), 0u);
    EXPECT_TRUE(same(answer("GDAT"), host::Environment_store::floor_plan()));
    EXPECT_TRUE(same(answer("GWIN"), section)) << "the window stays in front";
    env::Database_info elevation = host::Environment_store::database_of(10, 2, 7);
    EXPECT_EQ(call(api::slot_host_automate_call, "CHWD", &elevation), 0u);
    EXPECT_TRUE(same(answer("GWIN"), elevation));
    EXPECT_TRUE(same(answer("GDAT"), elevation));

    // Kinds the host keeps no database of, and a missing record, change nothing.
    for (const std::uint32_t kind : {0u, 4u, 11u, 13u})
    {
        SCOPED_TRACE(kind);
        env::Database_info other = host::Environment_store::database_of(kind, 5, 41);
        EXPECT_NE(call(api::slot_host_database_call, "CDAT", &other), 0u);
        EXPECT_NE(call(api::slot_host_automate_call, "CHWD", &other), 0u);
    }
    // A null record is refused like the unknown kinds. The state stays at the elevation, and none
    // of these refusals is added to the recorded changes.
    EXPECT_NE(call(api::slot_host_database_call, "CDAT"), 0u);
    EXPECT_TRUE(same(answer("GDAT"), elevation));

    // Only the two accepted calls are recorded, in call order, each with its code and the record
    // the caller passed.
    ASSERT_EQ(store().database_changes.size(), 2u);
    EXPECT_EQ(store().database_changes[0].code, fourcc("CDAT"));
    EXPECT_TRUE(same(store().database_changes[0].info, plan));
    EXPECT_EQ(store().database_changes[1].code, fourcc("CHWD"));
    EXPECT_TRUE(same(store().database_changes[1].info, elevation));
}

TEST_F(EnvironmentSlots, EachWorksheetOrDetailPlacedWithItsObjectOwnsADatabase)
{
    const auto place =
        slot<el::host_element_create_marked_fn>(api::slot_host_element_create_marked);
    // Places one marker together with an object of type 6. The memo passed is null throughout, so
    // a positive `points` announces a memo that does not come, which makes the refused case.
    const auto marked = [&](std::uint32_t type, std::int32_t points, el::Element_record& record)
    {
        // Starting from an empty record means a nonzero database index afterwards can only have
        // been written by the host.
        record = el::Element_record{};
        el::View_marker_record marker;
        marker.header.type = type;
        marker.header.has_memo = points > 0 ? 1 : 0;
        marker.counts.points = points;
        // The marker is the typed form of the same record, so its bytes are laid over the start of
        // the general one that the slot takes.
        std::memcpy(static_cast<void*>(&record), &marker, sizeof marker);
        auto block = std::make_unique<el::Marker_block>();
        block->marker.header.type = 6;
        block->records = 1;
        return place(&record, nullptr, 1, block.get());
    };
    // Reads back the database identifier that the host wrote into the marker. The kind is passed
    // as 0, so compare the index and `id_10` of the result, not the whole record.
    const auto own = [](const el::Element_record& record)
    {
        el::View_marker_record marker;
        std::memcpy(static_cast<void*>(&marker), &record, sizeof marker);
        return host::Environment_store::database_of(0, marker.database_10, marker.database_index,
                                                    marker.database_8);
    };
    el::Element_record first, second, detail, refused;
    ASSERT_EQ(marked(35, 0, first), 0u);
    ASSERT_EQ(marked(35, 0, second), 0u);
    ASSERT_EQ(marked(32, 0, detail), 0u);
    ASSERT_EQ(store().marker_databases.size(), 3u);
    // Type 35 opens a database of type 12, and type 32 one of type 3. Entries stand in the order
    // the markers were placed.
    EXPECT_EQ(store().marker_databases[0].type, 12u);
    EXPECT_EQ(store().marker_databases[2].type, 3u);
    for (std::size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        const el::Element_record& record = i == 0 ? first : i == 1 ? second : detail;
        const env::Database_info id = own(record);
        EXPECT_NE(id.index, 0);
        EXPECT_EQ(id.index, store().marker_databases[i].index);
        EXPECT_EQ(id.id_10, store().marker_databases[i].id_10);
        // The host keeps the identifier with the element.
        el::Element_record stored;
        // Only the header is copied, so the identifier found after `get` must come from the host's
        // stored element.
        stored.header = record.header;
        ASSERT_EQ(host::element_store(host).get(stored), 0u);
        EXPECT_EQ(own(stored).index, id.index);
    }
    EXPECT_EQ(host::element_store(host).guids_of_type(6).size(), 3u) << "each with its object";
    EXPECT_NE(own(first).index, own(second).index);

    // A marker the host refuses (counts without their memo) opens no database.
    EXPECT_NE(marked(35, 5, refused), 0u);
    EXPECT_EQ(store().marker_databases.size(), 3u);
    // The refused record still has the index 0 it started with, and the object that came with it
    // was not created either.
    EXPECT_EQ(own(refused).index, 0);
    EXPECT_EQ(host::element_store(host).guids_of_type(6).size(), 3u);
}

// The host's environment slots as the add-on calls them through the table: the project and its
// members, the library folders, slot 130, the menu items, the scripted input, teamwork, the
// parameter lists of library parts and their disposal, and refusals.

#include "host/environment_store.h"
#include "host/host.h"
#include "host/project_store.h"
#include "platform/api/fourcc.h"
#include "platform/gsroot/memory.h"
#include "platform/io/file_system.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace api = platform::api;
namespace env = platform::api::environment;
using api::fourcc;

namespace
{

class EnvironmentSlots : public ::testing::Test
{
  protected:
    template <class Fn> Fn slot(std::size_t number)
    {
        return api::slot_cast<Fn>(host.slot(number));
    }

    api::Host_result call(std::size_t dispatcher, const char (&code)[5], void* p1 = nullptr,
                          void* p2 = nullptr, void* p3 = nullptr)
    {
        return slot<api::host_dispatcher_fn>(dispatcher)(0, fourcc(code), p1, p2, p3);
    }

    host::Environment_store& store() { return host::environment_store(host); }

    void TearDown() override
    {
        EXPECT_EQ(BMLiveHandleCount(), handles_before) << "every handle handed out was killed";
    }

    std::int64_t handles_before = BMLiveHandleCount();
    host::Host host;
};

TEST_F(EnvironmentSlots, ANewHostHasAFreshEnvironment)
{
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

    store().open_project("C:\\P\\a.pln", "C:\\S\\a.pln");
    store().user_id = 4;
    ASSERT_EQ(call(api::slot_host_environment_call, "PROJ", &info), 0u);
    EXPECT_EQ(info.untitled, 0);
    EXPECT_EQ(info.teamwork, 1);
    EXPECT_EQ(info.user_id, 4);
    EXPECT_EQ(info.project_location, &store().project_file);
    EXPECT_EQ(info.shared_location, &store().shared_project);
    EXPECT_EQ(call(api::slot_host_environment_call, "PROJ", nullptr), api::err_bad_argument);
}

TEST_F(EnvironmentSlots, MembersOnlyInASharedProject)
{
    env::Sharing_info info;
    EXPECT_EQ(call(api::slot_host_environment_call, "SHAR", &info), api::err_not_found);
    EXPECT_EQ(info.members, nullptr);

    store().open_project("C:\\P\\a.pln", "C:\\S\\a.pln");
    store().members = {{u"jo", u"Jo Smith", 3, true}, {u"ann", u"Ann Lee", 7, false}};
    ASSERT_EQ(call(api::slot_host_environment_call, "SHAR", &info), 0u);
    ASSERT_EQ(info.count, 2);
    ASSERT_EQ(BMGetHandleSize(info.members), GSSize(2 * sizeof(env::Member_record)));
    env::Member_record second;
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
    auto* locations = reinterpret_cast<IO::Location*>(*list.locations);
    std::string path;
    locations[1].ToPath(&path);
    EXPECT_EQ(path, "C:\\Lib\\B");
    for (int i = 0; i < list.count; ++i)
        locations[i].~Location();
    BMKillHandle(&list.locations);
}

TEST_F(EnvironmentSlots, Slot130TogglesSuspendGroupsAndRefusesElementCommands)
{
    auto element_call = slot<env::host_element_call_130_fn>(api::slot_host_element_call_130);
    EXPECT_EQ(element_call(nullptr, 0, fourcc("SUSP"), 0), 0u);
    EXPECT_TRUE(store().suspend_groups);
    std::uint8_t on = 0;
    EXPECT_EQ(call(api::slot_host_environment_call, "ISSG", &on), 0u);
    EXPECT_EQ(on, 1);
    EXPECT_EQ(element_call(nullptr, 0, fourcc("SUSP"), 0), 0u);
    EXPECT_FALSE(store().suspend_groups);

    api::Element_header header;
    api::Element_header* headers = &header;
    EXPECT_EQ(element_call(&headers, 1, fourcc("SUSP"), 0), api::err_bad_argument);
    EXPECT_EQ(element_call(&headers, 1, fourcc("LOCK"), 0), api::err_not_found);
    EXPECT_EQ(host.count_calls(api::slot_host_element_call_130, fourcc("SUSP")), 3u);
}

TEST_F(EnvironmentSlots, ARefusedCodeChangesNothing)
{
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
    store().menu_items[{32500, 2}] = {std::string(300, 'm'), 2};
    EXPECT_EQ(call(api::slot_host_interface_call, "GMIF", &item, &flags), 0u);
    EXPECT_EQ(flags, 2u);
    char text[api::menu_item_text_size];
    std::memset(text, 'x', sizeof text);
    EXPECT_EQ(call(api::slot_host_interface_call, "GMIT", &item, text), 0u);
    EXPECT_EQ(std::string(text), std::string(255, 'm')) << "a long text fits the buffer";
}

TEST_F(EnvironmentSlots, InputAnswersAreTakenInOrderAndAMismatchCancels)
{
    store().inputs = {host::Input_answer::line_end(1, 2), host::Input_answer::point(3, 4)};
    env::Point_input point;
    EXPECT_EQ(call(api::slot_host_interface_call, "IPOI", &point), api::err_cancel);
    EXPECT_EQ(store().inputs.size(), 2u) << "the line answer waits for its line";
    env::Line_input line;
    EXPECT_EQ(call(api::slot_host_interface_call, "ILIN", &line), 0u);
    EXPECT_EQ(line.end_y, 2);
    EXPECT_EQ(call(api::slot_host_interface_call, "IPOI", &point), 0u);
    EXPECT_EQ(point.x, 3);
    ASSERT_EQ(store().input_log.size(), 3u);
    EXPECT_EQ(store().input_log[0].answer, api::err_cancel);
}

TEST_F(EnvironmentSlots, APolygonAnswerInTheHostsForm)
{
    store().inputs = {host::Input_answer::polygon({{2, 0}, {2, 2}})};
    env::Polygon_input polygon;
    polygon.first_x = 0;
    polygon.first_y = 0;
    ASSERT_EQ(call(api::slot_host_interface_call, "IPOL", &polygon), 0u);
    // Entry 0 unused, three vertices, the first repeated: a count of 4 entries after entry 0.
    EXPECT_EQ(polygon.count, 4);
    ASSERT_EQ(BMGetHandleSize(polygon.coords), GSSize(5 * sizeof(env::Plan_coord)));
    env::Plan_coord last;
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
    EXPECT_EQ(status(&component, &conflicts), env::component_free);
    EXPECT_EQ(reserve(&component, &conflicts), 0u);
    EXPECT_EQ(status(&component, &conflicts), env::component_mine);
    EXPECT_EQ(release(&component), 0u);
    EXPECT_NE(release(&component), 0u) << "not held";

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
    const std::int32_t index = host::project_store(host).add_part(part);
    store().part_parameters[index] = {{"EditModeName", 12, 0, u"old"}, {"EditModeSet", 13, 0, u""}};

    env::Parameter_list list;
    EXPECT_EQ(call(api::slot_host_goodies_call, "GPAR", &list), api::err_bad_argument)
        << "nothing opened";
    env::Parameter_owner owner;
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
    EXPECT_EQ(call(api::slot_host_goodies_call, "CPAR"), 0u);
    EXPECT_EQ(call(api::slot_host_goodies_call, "CPAR"), api::err_bad_argument);

    slot<env::host_dispose_param_handle_fn>(api::slot_host_dispose_param_handle)(&list.parameters);
    EXPECT_EQ(list.parameters, nullptr);
}

TEST_F(EnvironmentSlots, DisposingAParameterListKillsItsArrayValues)
{
    GSHandle list = BMAllocateHandle(2 * sizeof(env::Parameter_record), 2, 0);
    env::Parameter_record array;
    array.modifier = env::parameter_array;
    array.value.array = BMAllocateHandle(64, 2, 0);
    std::memcpy(*list + sizeof array, &array, sizeof array);
    const auto dispose =
        slot<env::host_dispose_param_handle_fn>(api::slot_host_dispose_param_handle);
    dispose(&list);
    EXPECT_EQ(list, nullptr);
    dispose(&list); // a second call is harmless
    dispose(nullptr);
}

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

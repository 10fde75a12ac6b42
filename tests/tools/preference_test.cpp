// Tool Preferences in the in-process host: the four role pop-ups show what the configuration
// file holds, OK stores only the roles the user changed and posts its notification inside the
// step "Preference Dialog", and a file that cannot be read or written loses nothing.

#include "framework/base/event.h"
#include "framework/base/host_api.h"
#include "framework/files/config_file.h"
#include "host/dialog_user.h"
#include "host/project_store.h"
#include "platform/dg/dg.h"
#include "platform/io/io_codes.h"
#include "platform/io/sandbox.h"
#include "resources/embedded.h"
#include "support/host_fixture.h"
#include "support/io_sandbox.h"
#include "tools/mass/preference_dlg.h"
#include "tools/mass/zone_category_choice.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace
{

using Archi_frame::Archi_config_file;
using Action = DG_user_action;

// Runs the preferences dialog against a temporary folder tree and a scripted user, then compares
// the pop-up values, the text of the user's configuration file, and the host's recorded steps and
// alerts. A test creates its zone categories and writes the user or installed file first, because
// open() sends the menu command and the whole dialog has come and gone when it returns. The
// category index ties the parts together: category() returns it, the actions set it, and open()
// reports it for the pop-ups. The sandbox, the scripted user and the tool are shared by the calls
// within a test, so a second open() starts from what the first one left on disk.
constexpr const char* user_file = "User/Graphisoft/VellacorTools/ArchiCAD 14/VelsoraTools.xml";
constexpr const char* installed_file = "App/Add-Ons/VellacorTools/VelsoraTools.xml";
// The same file as user_file, spelled as the alerts quote it. The two constants have to change
// together, or the message checks fail while the file checks still pass.
constexpr const char* user_path =
    "C:\\User\\Graphisoft\\VellacorTools\\ArchiCAD 14\\VelsoraTools.xml";
// The order here is the order of the values open() returns: Site, Building, Impermeable,
// FloorSpaceRatio. Expected vectors in the tests depend on it.
constexpr std::int16_t role_items[] = {4, 6, 8, 10};

class Preferences : public Host_fixture
{
  protected:
    // The base fixture comes first because the rest needs its host. The module is then detached
    // and attached again with a path in the folder of installed_file, which the first test needs
    // when it starts without a user file.
    void SetUp() override
    {
        Host_fixture::SetUp();
        sandbox = std::make_unique<Temporary_sandbox>();
        sandbox->make_posix_folder("App/Add-Ons/VellacorTools");
        Archi_frame::host_detach_module();
        Archi_frame::host_attach_module(nullptr,
                                        "C:\\App\\Add-Ons\\VellacorTools\\Vellacor Landovar.apx",
                                        landovar_embedded_resources());
        activate_addon_module();
        user.install();
    }
    // Undoes SetUp in reverse order. After the reset the sandbox pointer is null, so file() can't
    // be used from here on.
    void TearDown() override
    {
        user.uninstall();
        sandbox.reset();
        Host_fixture::TearDown();
    }

    // Adds a zone category and returns its index, the number the pop-ups use as their value. The
    // order of calls matters to the tests: a pop-up whose code matches nothing shows the category
    // added first.
    std::int16_t category(const std::string& name, const std::string& code)
    {
        host::Project_store& store = host::project_store(host());
        const std::int16_t index = store.add_attribute(9, name);
        store.set_zone_code(index, code);
        return index;
    }

    // Opens the preferences; the user notes the four pop-ups, plays the actions, then closes
    // with the item given (1 OK, 2 Cancel).
    std::vector<std::int32_t> open(std::vector<Action> actions, std::int16_t close)
    {
        std::vector<std::int32_t> shown;
        // Put in front of the caller's actions, so the values are those the dialog opened with. In
        // the first test item 6 is set to building, yet the vector returned holds site for it. The
        // lambda may refer to the local because it runs before menu_command returns.
        actions.insert(actions.begin(), Action::look(
                                            [&shown](std::int16_t dialog)
                                            {
                                                for (std::int16_t item : role_items)
                                                    shown.push_back(DGGetItemValLong(dialog, item));
                                            }));
        // Queued last, so that the caller's actions meet a dialog that is still open.
        actions.push_back(Action::click_on(close));
        // The script must be in place before the command is sent, since the dialog runs inside
        // menu_command.
        user.expect(preference_dlg::dialog_resource, actions);
        platform::api::Menu_record record;
        record.menu_list_id = 32500;
        record.item = 12;
        Archi_frame::Archi_menu_event event(&record);
        // True means that the command was taken, not that anything was stored: it holds as well
        // for Cancel and for a file that cannot be read or written.
        EXPECT_TRUE(tool.menu_command(event));
        return shown;
    }

    std::string file() const { return sandbox->read_posix(user_file); }
    // Keeps the order in which the alerts were shown; the fault cases compare the whole list.
    std::vector<std::string> alert_messages() const
    {
        std::vector<std::string> messages;
        for (const host::Alert_seen& seen : host().alerts())
            messages.push_back(seen.alert.message);
        return messages;
    }
    // Hides the base class's host() so that the const helpers can use it too. The call has to be
    // qualified: a plain host() would find this function again and recurse without end.
    host::Host& host() const { return const_cast<Preferences*>(this)->Host_fixture::host(); }
    // The names of the host calls from the step's opening to its closing, both included.
    std::vector<std::string> calls_in_steps() const
    {
        std::vector<std::string> names;
        bool inside = false;
        for (const host::Slot_call& call : host().calls())
        {
            // Opening is tested before the name is added and closing after it, which is how both
            // ends get in. Calls of A, open, host_set_active, close, B give the three names from
            // open to close.
            if (call.wrapper == "host_open_undo_step")
                inside = true;
            if (inside)
                names.push_back(call.wrapper);
            if (call.wrapper == "host_close_undo_step")
                inside = false;
        }
        return names;
    }

    // Exists only between SetUp and TearDown, which fix its lifetime relative to the host.
    std::unique_ptr<Temporary_sandbox> sandbox;
    host::Dialog_user user;
    // One tool serves all open() calls of a test, so a second opening also shows that the values
    // come from the file again.
    preference_dlg tool;
};

TEST_F(Preferences, EachPopUpShowsItsStoredCodeOrFallbackAndOkStoresOnlyTheChangedRole)
{
    // Added first, so this is both the category coded "Site" and the one a pop-up without a match
    // falls back on.
    const std::int16_t site = category("Site Area", "Site");
    const std::int16_t building = category("Main Building", "MB");
    const std::int16_t paving = category("Paving", "Impermeable");
    // Only the installed copy exists at this point. Its "impermeable" finds the category coded
    // "Impermeable", so codes are matched without regard to case. Site and FloorSpaceRatio have no
    // entry and both fall back on the code "Site".
    sandbox->write_posix(installed_file, "<Vellacor><ZoneCategory><Impermeable>impermeable"
                                         "</Impermeable></ZoneCategory></Vellacor>");
    // "Building" matches nothing: the pop-up keeps the control's own value, the first choice.
    EXPECT_EQ(open({Action::set_value_of(6, building)}, 1),
              (std::vector<std::int32_t>{site, site, paving, site}));
    // The installed copy's entry is carried into the user's file unchanged in its lower case, and
    // Building is added. Site and FloorSpaceRatio stay out although their pop-ups showed a
    // category, as the user did not touch them.
    EXPECT_EQ(file(), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Vellacor>\r\n"
                      "   <ZoneCategory>\r\n      <Impermeable>impermeable</Impermeable>\r\n"
                      "      <Building>MB</Building>\r\n   </ZoneCategory>\r\n</Vellacor>");
    ASSERT_EQ(host().undo_steps().size(), 1u);
    EXPECT_EQ(host().undo_steps()[0].name, "Preference Dialog");
    EXPECT_TRUE(host().undo_steps()[0].closed);
    const std::vector<std::string> inside = calls_in_steps();
    // Opening, closing and at least one call between them.
    ASSERT_GE(inside.size(), 3u);
    EXPECT_NE(std::find(inside.begin(), inside.end(), "host_set_active"), inside.end())
        << "the notification is posted inside the step";

    // Opened again it shows what the file holds; Cancel leaves the file as it was.
    const std::string saved = file();
    // Item 6 now shows building, because "MB" was stored by the first OK. The new value for item 8
    // is dropped by Cancel.
    EXPECT_EQ(open({Action::set_value_of(8, site)}, 2),
              (std::vector<std::int32_t>{site, building, paving, site}));
    EXPECT_EQ(file(), saved);
    EXPECT_EQ(host().undo_steps().size(), 1u);
    EXPECT_TRUE(host().alerts().empty());
}

// A project without the site's category: its pop-ups show another category, and OK without a
// change leaves the file's codes as they were, so no project wipes another's roles.
TEST_F(Preferences, OkWithoutChangesKeepsTheCodesAProjectCannotShow)
{
    const std::string stored = "<Vellacor><ZoneCategory><Site>Lot</Site><Building>B</Building>"
                               "<FloorSpaceRatio>Lot</FloorSpaceRatio></ZoneCategory></Vellacor>";
    // The first round has no categories at all, the second has two. The file is written afresh in
    // each, so both start from the same codes.
    for (const bool with_categories : {false, true})
    {
        SCOPED_TRACE(with_categories);
        sandbox->write_posix(user_file, stored);
        if (with_categories)
        {
            category("Other", "X");
            // Matches the stored "B" except for case. The check below still expects "B", so even a
            // pop-up that found its category must not rewrite the code unasked.
            category("Building", "b");
        }
        open({}, 1);
        // A new object reads the file from disk, so the checks see what was stored and not what
        // the tool holds in memory.
        Archi_config_file config;
        ASSERT_TRUE(config.read(false));
        for (const auto& [key, code] : std::map<std::u16string, std::string>{
                 {u"Site", "Lot"}, {u"Building", "B"}, {u"FloorSpaceRatio", "Lot"}})
        {
            std::string read;
            ASSERT_TRUE(config.get_zone_category(key, read));
            EXPECT_EQ(read, code);
        }
        std::string none;
        EXPECT_FALSE(config.get_zone_category(u"Impermeable", none)) << "a missing role stays";
    }
}

TEST_F(Preferences, ChangingOnePopUpChangesOneKeyWithTheCodeAsTheAttributeHasIt)
{
    // The stored "site" equals the second category's code exactly, but the search ignores case and
    // takes the first hit, "SITE". Building's "x" matches nothing and also ends on the first
    // category, so all four pop-ups show it.
    const std::int16_t first = category("Lot", "SITE");
    category("Lot again", "site");
    const std::int16_t hall = category("Hall", "Hall\n");
    sandbox->write_posix(user_file, "<Vellacor><ZoneCategory><Site>site</Site>"
                                    "<Building>x</Building></ZoneCategory><Keep/></Vellacor>");
    // Of two codes differing in case the first wins; the never stored ratio role shows "Site".
    EXPECT_EQ(open({Action::set_value_of(10, hall)}, 1),
              (std::vector<std::int32_t>{first, first, first, first}));
    Archi_config_file config;
    ASSERT_TRUE(config.read(false));
    std::string code;
    // Stored as the attribute has it, its line feed included.
    EXPECT_NE(file().find("<FloorSpaceRatio>Hall&#10;</FloorSpaceRatio>"), std::string::npos)
        << file();
    // The pop-up stood on the category coded "SITE", yet the file keeps its own spelling because
    // the role was not changed.
    ASSERT_TRUE(config.get_zone_category(u"Site", code));
    EXPECT_EQ(code, "site");
    ASSERT_TRUE(config.get_zone_category(u"Building", code));
    EXPECT_EQ(code, "x");
    EXPECT_FALSE(config.get_zone_category(u"Impermeable", code));
    // An element the preferences know nothing about survives the save; it is written back as an
    // opening and a closing tag.
    EXPECT_NE(file().find("<Keep></Keep>"), std::string::npos) << file();
}

// The three faults of the file: a copy that cannot be read (damaged, or refused by the file
// system) stores nothing, says so and posts nothing; a write-protected copy reports the write.
TEST_F(Preferences, AFileThatCannotBeReadOrWrittenStoresNothingAndPostsNothing)
{
    // Added first so that item 6 opens on it and setting building is a real change.
    const std::int16_t site = category("Site Area", "Site");
    const std::int16_t building = category("Main Building", "MB");
    // The fault prepares the file before the dialog opens. An empty alerts list marks the case
    // where the write fails, which is checked by the start of its message instead.
    struct Case
    {
        const char* name;
        std::function<void()> fault;
        std::vector<std::string> alerts;
    };
    const std::string read_error =
        std::string("An error has occurred while reading the configuration file '") + user_path +
        "'.";
    const Case cases[] = {
        {"damaged",
         [this] { sandbox->write_posix(user_file, "<Vellacor><Site>"); },
         {read_error, read_error, "The configuration settings have not been saved."}},
        {"refused",
         [this]
         {
             // The file has to be there and well formed before the error is injected, so that the
             // refusal to open it is the sole fault.
             sandbox->write_posix(user_file, "<Vellacor/>");
             IO::Faults::InjectOpenError(IO::AccessDenied, 0, 100);
         },
         {read_error, read_error, "The configuration settings have not been saved."}},
        {"write-protected",
         [this]
         {
             // Written before the mode is changed, as a read-only file would refuse it. Reading
             // still works with 0444, so this case gets past the read and fails on the write.
             sandbox->write_posix(user_file, "<Vellacor/>");
             chmod((sandbox->root() + "/" + user_file).c_str(), 0444);
         },
         {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The host is shared by the three cases, so alerts and calls of the one before are
        // dropped.
        host().clear_alerts();
        host().clear_calls();
        c.fault();
        // Taken after the fault, since the fault itself writes the file.
        const std::string before = file();
        open({Action::set_value_of(6, building)}, 1);
        // Ends the injected refusals before the next case.
        IO::Faults::Clear();
        EXPECT_EQ(file(), before);
        EXPECT_TRUE(host().undo_steps().empty()) << "no notification, so no step";
        const std::vector<std::string> messages = alert_messages();
        if (c.alerts.empty())
        {
            ASSERT_EQ(messages.size(), 1u);
            // rfind from position 0 compares just the start of the message; what follows the path
            // is left open.
            EXPECT_EQ(messages[0].rfind("An error occurred while writing configuration "
                                        "settings to '" +
                                            std::string(user_path) + "'.",
                                        0),
                      0u);
        }
        else
        {
            EXPECT_EQ(messages, c.alerts);
        }
        for (const host::Alert_seen& seen : host().alerts())
        {
            EXPECT_EQ(seen.alert.type, -1);
            EXPECT_EQ(seen.alert.title, "Vellacor Landovar");
        }
        // Makes the file writable again, so that no read-only copy is left behind.
        chmod((sandbox->root() + "/" + user_file).c_str(), 0644);
    }
    (void)site;
}

// A user folder chain that cannot be made shows as a write failure.
TEST_F(Preferences, AUserFolderThatCannotBeMadeShowsAsAWriteFailure)
{
    const std::int16_t building = category("Main Building", "MB");
    // A plain file takes the name of a folder on the way to user_file, so the folders below it
    // cannot be created.
    sandbox->write_posix("User/Graphisoft", "a file where the folder would be");
    open({Action::set_value_of(6, building)}, 1);
    // The single alert is the write error: a user file that does not exist is not reported as
    // unreadable.
    ASSERT_EQ(alert_messages().size(), 1u);
    EXPECT_EQ(
        alert_messages()[0].rfind("An error occurred while writing configuration settings", 0), 0u);
    EXPECT_TRUE(host().undo_steps().empty());
}

TEST_F(Preferences, TheDialogIsSetUpAsTheResourceSays)
{
    category("Site Area", "Site");
    std::int16_t width = 0, height = 0;
    // Runs while the dialog is open, before the closing click, and fills both locals before open()
    // returns.
    open({Action::look([&](std::int16_t dialog) { DGGetDialogSize(dialog, 1, &width, &height); })},
         2);
    EXPECT_EQ(width, 315);
    EXPECT_EQ(height, 158);
    EXPECT_TRUE(host().undo_steps().empty());
    EXPECT_FALSE(sandbox->posix_exists(user_file)) << "Cancel writes nothing";
}

} // namespace

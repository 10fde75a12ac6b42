// Playing a scenario through the module and writing down what happened.

#include "host/scenario.h"

#include "host/dialog_script.h"
#include "host/dialog_user.h"
#include "host/dialog_values.h"
#include "host/element_document.h"
#include "host/element_links.h"
#include "host/element_services_store.h"
#include "host/scenario_addon_data.h"
#include "host/view_databases.h"
#include "host/environment_store.h"
#include "host/groups.h"
#include "host/library_parts.h"
#include "host/loader.h"
#include "host/progress_record.h"
#include "host/result_document.h"
#include "host/scenario_edit.h"
#include "host/scenario_parameters.h"
#include "host/scenario_place.h"
#include "host/scenario_sandbox.h"
#include "host/scenario_stories.h"
#include "host/story_commands.h"
#include "platform/api/result_codes.h"
#include "platform/dg/alert.h"
#include "platform/dg/dialog_log.h"
#include "platform/gsroot/memory.h"
#include "platform/gsroot/text.h"
#include "platform/io/sandbox.h"

#include <cstdio>
#include <deque>
#include <filesystem>
#include <map>
#include <sstream>

namespace host
{

namespace api = platform::api;
namespace pr = platform::api::project;
using json = nlohmann::ordered_json;

namespace
{

// The context word this host hands the add-on.
constexpr Host_context scenario_context = 0x4C414E444F564152ull; // "LANDOVAR"
// The drive through which the host reaches the files beside the scenario.
constexpr char16_t scenario_drive = u'D';

// Host strings are in the host's ANSI encoding, while JSON text must be UTF-8. Names and titles
// pass through here on their way into the document.
std::string utf8(const std::string& host_text)
{
    return CHANSIToUTF8(host_text);
}

// Eight digits, the prefix and the terminator take 11 of the 16 characters.
std::string hex(std::uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

// Small answers as numbers; the host's error codes in the hexadecimal they are known by.
json answer_json(Host_result answer)
{
    // 0xFFFF is written as the number 65535, while 0x10000 becomes the text "0x00010000".
    return answer < 0x10000 ? json(answer) : json(hex(answer));
}

// What an answer other than 0 means, in words.
std::string answer_words(Host_result answer)
{
    // Used by play() when a step failed and left no words of its own. Codes without a line here
    // get the general sentence at the end.
    switch (answer)
    {
    case api::err_cancel:
        return "the user cancelled";
    case api::err_memory:
        return "out of memory";
    case api::err_not_found:
        return "the host found nothing to act on";
    case api::err_bad_argument:
        return "the host refused what it was asked";
    case api::err_undo_step_open:
        return "an undoable step was open already";
    case api::err_undo_step_not_open:
        return "no undoable step was open";
    case api::err_no_host:
        return "a host call reached no host";
    case api::err_no_table:
        return "the add-on was called before it had the host's function table";
    case api::err_file_not_found:
        return "the file was not found";
    case api::err_access_denied:
        return "the file could not be opened";
    default:
        return "the answer is not 0: the step did not succeed";
    }
}

// An alert's type as the dialog manager reads it, a signed 16-bit number (0xFFFD is -3), and
// the kind of alert that is.
std::int16_t alert_type(std::int32_t type)
{
    // Only the low 16 bits count. 65533 and -3 both narrow to 0xFFFD, which is -3 as a signed
    // number.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(type));
}

const char* alert_kind(std::int16_t type)
{
    switch (type)
    {
    case -1:
        return "error";
    case -2:
        return "warning";
    case -3:
        return "information";
    default:
        return "other";
    }
}

// The person pressing alert buttons: the step's answers in order, button 1 when they run out.
class Alert_answers : public DG_alert_user
{
  public:
    // Called while the alert is up. The alert is copied into the log together with the button
    // pressed, so the record outlasts the caller's object. The log grows over the whole run;
    // play() picks out a step's alerts by the size the log had before.
    std::int16_t answer(const DG_alert& alert) override
    {
        Seen seen{alert, false};
        std::int16_t button = 1;
        if (!answers.empty())
        {
            button = answers.front();
            answers.pop_front();
            // Tells a button the scenario chose from the one pressed because no answer was left.
            seen.scripted = true;
        }
        seen.alert.answer = button;
        log.push_back(seen);
        return button;
    }

    struct Seen
    {
        DG_alert alert;
        bool scripted = false;
    };
    std::deque<std::int16_t> answers;
    std::vector<Seen> log;
};

// Installed for the run and put back afterwards, also on the way out of a failure.
template <class User, class Set> class User_scope
{
  public:
    // The setter installs the new user and returns the one it replaced, so a single call does
    // both. Inside the initialiser list `set` is the parameter, not the member.
    User_scope(User* user, Set set) : set(set), previous(set(user)) {}
    User_scope(const User_scope&) = delete;
    User_scope& operator=(const User_scope&) = delete;
    // Runs on each way out of the scope, exceptions included, so the manager is not left pointing
    // at a user that is about to be destroyed.
    ~User_scope() { set(previous); }

  private:
    Set set;
    User* previous;
};

class Drive_scope
{
  public:
    // The drive's old folder is fetched in the initialiser list, before the body overwrites it.
    Drive_scope(char16_t letter, const std::string& folder)
        : letter(letter), previous(IO::Sandbox::GetDrive(letter))
    {
        IO::Sandbox::SetDrive(letter, folder);
    }
    Drive_scope(const Drive_scope&) = delete;
    Drive_scope& operator=(const Drive_scope&) = delete;
    ~Drive_scope()
    {
        // An empty `previous` means the letter was not in use before, so putting things back means
        // removing the drive.
        if (previous)
            IO::Sandbox::SetDrive(letter, *previous);
        else
            IO::Sandbox::RemoveDrive(letter);
    }

  private:
    char16_t letter;
    std::optional<std::string> previous;
};

// Describes the project as it stands at the moment of the call. The keys keep the order in which
// they are set, as the JSON type used here is the ordered one.
json project_json(Host& host)
{
    Project_store& store = project_store(host);
    Environment_store& environment = environment_store(host);
    json project = json::object();

    std::string file;
    // The file is null both for an untitled project and for a location that cannot be turned into
    // a path.
    if (!environment.untitled && environment.project_file.ToPath(&file) == 0)
        project["file"] = utf8(file);
    else
        project["file"] = nullptr;

    json stories = json::array();
    pr::Story_info info;
    // A project whose stories cannot be fetched gets an empty list and no "current_story".
    if (store.get_stories(&info) == 0 && info.stories != nullptr)
    {
        const auto* records = reinterpret_cast<const pr::Story_record*>(*info.stories);
        // The records run from the lowest story to the highest, both included. With first -1 and
        // last 2 the loop reads 2 - (-1) + 1 = 4 records, at offsets 0 to 3; each record carries
        // its own story index.
        for (int i = 0; i <= info.last - info.first; ++i)
            stories.push_back({{"index", records[i].index},
                               {"level", records[i].level},
                               {"name", utf8(records[i].name)}});
        project["current_story"] = info.current;
        // The handle filled by get_stories belongs to this function and is freed once the records
        // have been copied into the JSON.
        BMKillHandle(&info.stories);
    }
    project["stories"] = stories;

    project["attributes"] = attributes_result(store);
    project["layer_flags"] = layer_flags_result(store);
    project["layer_combination"] = layer_combination_result(host);

    json library = json::array();
    std::int32_t parts = 0;
    store.libpart_count(&parts);
    for (std::int32_t index = 1; index <= parts; ++index)
    {
        pr::Libpart_record record;
        record.index = index;
        // A part that cannot be fetched is skipped, so a part's place in the list can be lower
        // than its index.
        if (store.libpart_get(&record) != 0)
            continue;
        json part = {{"name", CHUnicodeToUTF8(record.name)},
                     {"file", CHUnicodeToUTF8(record.file_name)},
                     {"type", record.type}};
        add_library_part_json(host, index, part);
        // Parameters are kept apart from the parts, under the same index. The key is left out when
        // there is no list or an empty one.
        const auto parameters = environment_store(host).part_parameters.find(index);
        if (parameters != environment_store(host).part_parameters.end() &&
            !parameters->second.empty())
            part["parameters"] = scenario_parameters_json(parameters->second);
        library.push_back(part);
    }
    project["library"] = library;
    // Written from the store as the document goes.
    project["elements"] = nullptr;
    project["links"] = links_result(host);
    project["solid_links"] = solid_links_result(host);
    project["groups"] = groups_result(host);
    project["databases"] = view_databases_result(host);

    json data = json::array();
    for (const auto& [name, stored] : store.addon_data)
        data.push_back(
            {{"name", name}, {"version", stored.version}, {"bytes", stored.bytes.size()},
             {"sign", stored.platform_sign}, {"hex", hex_text(stored.bytes)}});
    project["addon_data"] = data;
    project["site"] = site_result(host);
    project["rebuilds"] = {{"database", store.rebuild_database_count},
                           {"model", store.rebuild_model_count}};
    return project;
}

// The add-on's menu as its string list gives it: the two titles, then the items from 1.
struct Command_item
{
    std::int16_t item = 0;
    std::string text;
    std::int32_t icon = 0;
    bool separator = false;
};

// Reads the string list from 1 up to the first empty string, which ends it, or to entry 999. The
// first two strings go to `titles`, the rest become items.
std::vector<Command_item> module_menu(const Loader& loader, std::uint16_t list,
                                      std::vector<std::string>& titles)
{
    std::vector<Command_item> items;
    for (std::int32_t index = 1; index < 1000; ++index)
    {
        const std::string entry = loader.module_string(list, index);
        if (entry.empty())
            break;
        if (index <= 2)
        {
            titles.push_back(entry);
            continue;
        }
        Command_item item;
        // The two titles are not counted: string 3 is item 1, string 7 is item 5. These are the
        // numbers handed to the add-on as the menu command.
        item.item = static_cast<std::int16_t>(index - 2);
        const std::size_t caret = entry.find('^');
        // The text runs up to the first caret, and the number after it is the icon. "Export^120"
        // gives the text "Export" and icon 120; without a caret the whole string is the text and
        // the icon stays 0.
        item.text = entry.substr(0, caret);
        if (caret != std::string::npos)
            item.icon = std::atoi(entry.c_str() + caret + 1);
        // A separator keeps its item number, so the items after it are numbered with the separator
        // counted in.
        item.separator = item.text == "-";
        items.push_back(item);
    }
    return items;
}

// Lists what the module registered and, under "handlers", what it installed handlers for. The two
// come from separate lists, so a menu that was registered without a handler can be told from one
// that has it.
json registrations_json(const Loader& loader, const std::vector<Command_item>& menu,
                        const std::vector<std::string>& titles)
{
    const Module_registrations r = loader.registrations();
    json out = json::object();
    json menus = json::array();
    for (const api::Menu_registration& m : r.menus)
    {
        json entry = {{"id", m.menu_list_id}, {"titles", json::array()}, {"items", json::array()}};
        for (const std::string& title : titles)
            entry["titles"].push_back(utf8(title));
        for (const Command_item& item : menu)
        {
            json one = {{"item", item.item}};
            if (item.separator)
                one["separator"] = true;
            else
                one.update({{"text", utf8(item.text)}, {"icon", item.icon}});
            entry["items"].push_back(one);
        }
        menus.push_back(entry);
    }
    out["menus"] = menus;
    json subtypes = json::array();
    for (const api::Subtype_registration& s : r.subtypes)
        subtypes.push_back({{"signature", fourcc_text(s.signature)},
                            {"template", s.template_resource},
                            {"name", utf8(loader.module_string(s.name_list_id, 1))}});
    out["subtypes"] = subtypes;
    json file_types = json::array();
    for (const api::File_type_registration& f : r.file_types)
    {
        // The extension may fill its array without a terminating 0, so its length is limited by
        // the size of the field.
        std::string extension(f.extension, strnlen(f.extension, sizeof f.extension));
        file_types.push_back({{"reference", f.reference},
                              {"type", fourcc_text(f.file_type)},
                              {"creator", fourcc_text(f.creator)},
                              {"extension", utf8(extension)},
                              {"description", utf8(loader.module_string(f.description_list_id,
                                                                        f.description_item))}});
    }
    out["file_types"] = file_types;
    json handlers = {{"menus", json::array()},
                     {"file_types", json::array()},
                     {"notification", r.notify_handler.has_value()}};
    for (const Menu_handler_entry& h : r.menu_handlers)
        handlers["menus"].push_back(h.menu_list_id);
    for (const File_type_handler_entry& h : r.file_type_handlers)
        handlers["file_types"].push_back(h.reference);
    out["handlers"] = handlers;
    return out;
}

const char* kind_text(DG_dialog_kind kind)
{
    switch (kind)
    {
    case DG_dialog_kind::modal:
        return "modal";
    case DG_dialog_kind::modeless:
        return "modeless";
    case DG_dialog_kind::palette:
        return "palette";
    case DG_dialog_kind::tab_page:
        return "tab page";
    }
    // Reached only by a value outside the listed kinds.
    return "";
}

// A closed dialog is described from the values saved when it closed, an open one from its present
// title and size. The same record can therefore read differently in its step and in the list at
// the end of the run.
json dialog_json(Host& host, const DG_dialog_record& dialog)
{
    json items = json::array();
    // Items without text are left out. Each entry carries its item number, so the gaps do no harm.
    for (const DG_item_snapshot& item : dialog.final_items)
        if (!item.text.empty())
            items.push_back({{"item", item.id}, {"text", utf8(item.text)}});
    json out = {{"resource", dialog.resource_id},
                {"kind", kind_text(dialog.kind)},
                {"title", utf8(dialog.closed ? dialog.final_title : dialog.title)},
                {"size",
                 {dialog.closed ? dialog.final_width : dialog.width,
                  dialog.closed ? dialog.final_height : dialog.height}},
                {"items", items},
                {"values", dialog_item_values(host, dialog)}};
    // Only a modal dialog ends with a result that its caller waits for; other kinds are listed
    // without one.
    if (dialog.kind == DG_dialog_kind::modal)
    {
        out["result"] = dialog.result;
        out["cancelled"] = dialog.cancelled;
    }
    if (!dialog.closed)
        out["open"] = true;
    return out;
}

json alert_json(const Alert_answers::Seen& seen)
{
    // Buttons without a label are left out, so "pressed" is the button's number in the alert and
    // not necessarily its place in this list.
    json buttons = json::array();
    for (const std::string& button : seen.alert.buttons)
        if (!button.empty())
            buttons.push_back(utf8(button));
    const std::int16_t type = alert_type(seen.alert.type);
    return {{"type", type},
            {"kind", alert_kind(type)},
            {"title", utf8(seen.alert.title)},
            {"message", utf8(seen.alert.message)},
            {"sub_message", utf8(seen.alert.sub_message)},
            {"buttons", buttons},
            {"pressed", seen.alert.answer},
            {"scripted", seen.scripted}};
}

const char* step_kind(Scenario_step::Kind kind)
{
    switch (kind)
    {
    case Scenario_step::Kind::menu:
        return "menu";
    case Scenario_step::Kind::import:
        return "import";
    case Scenario_step::Kind::notification:
        return "notification";
    case Scenario_step::Kind::select:
        return "select";
    case Scenario_step::Kind::undo:
        return "undo";
    case Scenario_step::Kind::edit:
        return "edit";
    case Scenario_step::Kind::palette:
        return "palette";
    case Scenario_step::Kind::watched:
        return "watched";
    case Scenario_step::Kind::place:
        return "place";
    case Scenario_step::Kind::change:
        return "change";
    case Scenario_step::Kind::copy:
        return "copy";
    }
    return "";
}

// What play() needs from the run, held by reference: the objects belong to run_scenario and must
// outlive this one.
struct Run
{
    Host& host;
    Loader& loader;
    Dialog_user& user;
    Alert_answers& alerts;
    // The menu the module registered (0 and no items when it registered none).
    std::uint16_t menu_list;
    const std::vector<Command_item>& menu;
};

// Plays one step and describes it, its elements left to the document (null in their place,
// what changed in `changes`); false, with error, for a menu text the module lacks.
bool play(Run& run, const Scenario_step& step, std::size_t number, json& out, Step_changes& changes,
          std::string& error)
{
    // The logs are cumulative, so their sizes are taken before anything is played. What lies past
    // these marks afterwards is what the step caused. They have to stay ahead of the first call
    // that could add to a log.
    const std::size_t undo_before = run.host.undo_steps().size();
    const std::size_t elements_before = element_store(run.host).journal_mark();
    const std::size_t alerts_before = run.alerts.log.size();
    const std::size_t dialogs_before = DG_dialog_log().size();
    const std::size_t runs_before = run.user.runs().size();
    // The databases have no log to mark, so the whole listing is kept for comparison after the
    // step.
    const json databases_before = view_databases_result(run.host);

    out = {{"step", number}, {"kind", step_kind(step.kind)}};
    if (!step.note.empty())
        out["note"] = step.note;

    std::string why;
    // Scripts and alert answers must be in place before the add-on is called, since its dialogs
    // and alerts come up inside that call.
    if (!read_dialog_scripts(step.dialogs, run.user, why))
    {
        error = step.place + ".dialogs: " + why;
        return false;
    }
    run.alerts.answers.assign(step.alerts.begin(), step.alerts.end());
    // The step's surroundings are set before the call and ended by end_site_step after it; the
    // progress mark is taken here for progress_record further down.
    begin_site_step(run.host, step);
    const std::size_t progress_before = begin_progress_step(run.host, step.cancel_progress_at);

    Host_result answer = 0;
    switch (step.kind)
    {
    case Scenario_step::Kind::menu:
    {
        // A command can be given by number or by text. When both are present the text decides and
        // the number is overwritten.
        std::int16_t item = step.menu_item;
        std::string command;
        if (!step.menu_text.empty())
        {
            // The item texts are in the host's encoding, so the wanted text is converted once and
            // compared in that form.
            const std::string wanted = CHUTF8ToANSI(step.menu_text);
            // Items count from 1, so 0 can stand for "not found". The search does not stop at a
            // match: of two items with the same text the later one is used.
            item = 0;
            for (const Command_item& entry : run.menu)
                if (!entry.separator && entry.text == wanted)
                    item = entry.item;
            if (item == 0)
            {
                // This ends the run, unlike a command that answers with an error: the scenario
                // names something the module does not offer.
                error =
                    step.place + ".menu: the add-on's menu has no item \"" + step.menu_text + "\"";
                return false;
            }
        }
        // Finds the item's text for the document. Only the menu whose strings were read can be
        // looked up; for another menu, or an unknown number, "command" is left out and the command
        // is still sent.
        if (step.menu_id == run.menu_list)
            for (const Command_item& entry : run.menu)
                if (entry.item == item && !entry.separator)
                    command = entry.text;
        out.update({{"menu", step.menu_id}, {"item", item}});
        if (!command.empty())
            out["command"] = utf8(command);
        answer = run.loader.menu_command(step.menu_id, item);
        break;
    }
    case Scenario_step::Kind::import:
    {
        // The record below holds pointers to this location and to the name's characters, so both
        // locals have to live until import_file has returned.
        IO::Location location = IO::Sandbox::FromPosix(step.import_path);
        const std::u16string name =
            CHUTF8ToUnicode(std::filesystem::path(step.import_path).filename().string());
        api::Import_record record;
        record.file_type_reference = step.file_type;
        record.location = &location;
        record.file_name = name.c_str();
        // The document gives the file twice: as the scenario wrote it, and by the path under which
        // the host side sees it.
        std::string host_path;
        location.ToPath(&host_path);
        out.update({{"file", step.import_relative},
                    {"type", step.file_type},
                    {"location", utf8(host_path)}});
        answer = run.loader.import_file(record);
        break;
    }
    case Scenario_step::Kind::notification:
    {
        // A scenario can ask for the notification to be sent without a record. The handler is then
        // called with null, and the document says so with a null "record".
        if (!step.has_record)
        {
            out["record"] = nullptr;
            answer = run.loader.notify(nullptr);
            break;
        }
        api::Notification_record record;
        record.code = step.notify_code;
        record.header.type = step.element_type;
        record.parameter = step.parameter;
        out.update({{"code", step.notify_code},
                    {"element_type", step.element_type},
                    {"parameter", step.parameter}});
        answer = run.loader.notify(&record);
        break;
    }
    case Scenario_step::Kind::select:
    case Scenario_step::Kind::undo:
        answer = play_element_step(run.host, step, out);
        break;
    case Scenario_step::Kind::edit:
        answer = play_edit_step(run.host, step, out);
        break;
    case Scenario_step::Kind::palette:
    case Scenario_step::Kind::watched:
        answer = play_site_step(run.host, step, out);
        break;
    case Scenario_step::Kind::place:
        answer = play_place_step(run.host, step, out);
        break;
    case Scenario_step::Kind::change:
        answer = play_change_step(run.host, step, out);
        break;
    case Scenario_step::Kind::copy:
        answer = play_copy_step(run.host, step, out);
        break;
    }
    // Why a step ended early: the step's own words when it has them, else the code's.
    std::string ended;
    // The players of the various steps may leave their own reason in `out`. It is taken out and
    // set again below so that it follows "answer", and it is dropped when the step succeeded.
    if (const auto own = out.find("why"); own != out.end())
    {
        // The text has to be copied before the erase, which destroys the value `own` points to.
        ended = own->get<std::string>();
        out.erase(own);
    }
    // For steps that call into the module, "not found" without further words is reported as a
    // missing handler. In the other kinds the same code speaks of the host's objects, so it goes
    // to answer_words.
    const bool unhandled =
        answer == api::err_not_found && ended.empty() &&
        (step.kind == Scenario_step::Kind::menu || step.kind == Scenario_step::Kind::import ||
         step.kind == Scenario_step::Kind::notification);
    out["answer"] = answer_json(answer);
    if (unhandled)
        out["handled_by"] = "nobody: the add-on installed no handler for it";
    else if (answer != api::err_ok)
        out["why"] = ended.empty() ? answer_words(answer) : ended;
    // Holds the key's place in the ordered object, ahead of the undo steps and alerts, until the
    // document is written.
    out["elements"] = nullptr;
    {
        Element_store& store = element_store(run.host);
        // The changes are those journalled since the step began. The new mark records where the
        // journal stood at the step's end, before later steps add to it.
        changes.changes = store.changes_since(elements_before);
        changes.mark = store.journal_mark();
        // Steps are numbered from 1 and the list from 0: step 3 needs at least 3 places and uses
        // index 2. The maximum keeps the list from shrinking when it is already longer.
        store.made_by_step.resize(std::max(store.made_by_step.size(), number));
        store.made_by_step[number - 1] = changes.changes.created;
    }
    end_site_step(run.host, step, out);
    // Further records of the step (the progress window's) follow here, before its undo steps.

    json undo = json::array();
    // Lists only undo steps added during this step. If an undo left the list shorter than it was,
    // the loop does not run and the list is empty.
    for (std::size_t i = undo_before; i < run.host.undo_steps().size(); ++i)
        undo.push_back(utf8(run.host.undo_steps()[i].name));
    out["undo_steps"] = undo;
    // The view markers' databases, when the step opened or closed one.
    if (json databases = view_databases_result(run.host); databases != databases_before)
        out["databases"] = databases;
    // A chain of notices the host had to cut off is a fault of the run, not a quiet end.
    if (const std::string cut_off = take_own_notice_cut_off(run.host); !cut_off.empty())
        out["error"] = cut_off;
    json alerts = json::array();
    for (std::size_t i = alerts_before; i < run.alerts.log.size(); ++i)
        alerts.push_back(alert_json(run.alerts.log[i]));
    out["alerts"] = alerts;
    json dialogs = json::array();
    // Dialogs are counted from when they opened: a palette left open by an earlier step is not
    // listed again here.
    for (std::size_t i = dialogs_before; i < DG_dialog_log().size(); ++i)
        dialogs.push_back(dialog_json(run.host, DG_dialog_log()[i]));
    out["dialogs"] = dialogs;
    // The record is null when there is nothing to tell, and the key is then left out.
    if (json progress = progress_record(run.host, progress_before); !progress.is_null())
        out["progress"] = std::move(progress);

    json unplayed = json::array();
    for (std::size_t i = runs_before; i < run.user.runs().size(); ++i)
    {
        // A scripted dialog that closed with actions still waiting is reported with the number it
        // did play, so a script that no longer fits the dialog shows up in the result.
        const Dialog_run_record& r = run.user.runs()[i];
        if (r.scripted && !r.ran_out)
            unplayed.push_back({{"resource", r.resource_id}, {"played", r.actions_played}});
    }
    if (!unplayed.empty())
        out["dialogs_ended_before_their_script"] = unplayed;
    // Scripts for dialogs that did not open, and alert answers nobody asked for, are counted
    // before they are cleared.
    if (run.user.pending_scripts() != 0)
        out["dialog_scripts_not_used"] = run.user.pending_scripts();
    if (!run.alerts.answers.empty())
        out["alert_answers_not_used"] = run.alerts.answers.size();
    // What a step did not use is not carried over into the next one.
    run.user.clear();
    run.alerts.answers.clear();
    return true;
}

// Adds up the calls by wrapper, with the four-character code appended where there is one, so that
// different commands through one wrapper are counted apart. The map sorts the names, which keeps
// the order independent of the order of the calls.
json call_counts(const Host& host)
{
    std::map<std::string, std::size_t> counts;
    for (const Call_count& call : host.call_counts())
        counts[call.code != 0 ? call.wrapper + " " + fourcc_text(call.code) : call.wrapper] +=
            call.count;
    json out = json::object();
    for (const auto& [name, count] : counts)
        out[name] = count;
    return out;
}

// Used for the full log and for the last calls before a failure. Code and texts are listed only
// where a call has them.
json call_list(const std::vector<Slot_call>& calls)
{
    json out = json::array();
    for (const Slot_call& call : calls)
    {
        json entry = {{"slot", call.slot}, {"wrapper", call.wrapper}};
        if (call.code != 0)
            entry["code"] = fourcc_text(call.code);
        if (!call.texts.empty())
        {
            json texts = json::array();
            for (const std::string& text : call.texts)
                texts.push_back(utf8(text));
            entry["texts"] = texts;
        }
        out.push_back(entry);
    }
    return out;
}

} // namespace

// Puts the project into a fresh host before the module is started. Returns the refusal of
// set_up_elements, empty when there was none; the settings after it are applied in both cases.
std::string set_up_project(Host& host, const Scenario_project& project)
{
    Project_store& store = project_store(host);
    // Without stories in the scenario the store keeps those it starts with.
    if (!project.stories.empty())
        store.set_stories(project.stories, project.current_story);
    set_up_attributes(store, project.attributes);
    set_up_layer_combination(host, project);
    // Parts are added in list order, which gives them the indices from 1 that openings and other
    // elements refer to.
    for (const Project_part& part : project.library)
        add_library_part(host, part);
    if (project.file)
        environment_store(host).open_project(*project.file);
    const std::string refused = set_up_elements(host, project.elements);
    store.addon_data = project.addon_data;
    set_up_site(host, project.site);
    set_notify_own_placements(host, project.notify_own_placements);
    // Tests whether a limit was given, not its value: a limit of 0 enters the branch and refuses
    // from the first insertion on.
    if (project.story_insertions_allowed)
        refuse_story_insertions(host, api::err_bad_argument, *project.story_insertions_allowed);
    element_services_store(host).own_stores = project.own_store_notices;
    return refused;
}

// Prepares the host, starts the module, plays the steps, releases the module and writes the
// result. Each return goes through `finish`, so a document is also written when the sandbox, the
// project, the start or a step fails. False means such a failure; a step that merely answered with
// an error code does not make the run fail.
bool run_scenario(const Scenario& scenario, const std::string& module_path,
                  const Scenario_output& output, std::string& error)
{
    error.clear();
    json result = json::object();
    result["scenario"] = scenario.path;
    if (!scenario.title.empty())
        result["title"] = scenario.title;
    if (!scenario.description.empty())
        result["description"] = scenario.description;

    // The dialog manager and its alert log are shared by the whole process, so leftovers of an
    // earlier run are cleared before this one counts anything.
    DG_reset();
    DG_clear_alert_log();
    Dialog_user user;
    user.install();
    Host host;
    host.keep_full_call_log(scenario.call_log);
    Alert_answers alerts;
    // Declared after `alerts` and so destroyed before it: the previous user is back in place while
    // this one still exists.
    User_scope<DG_alert_user, DG_alert_user* (*)(DG_alert_user*)> alert_scope(&alerts,
                                                                              &DG_set_alert_user);
    std::vector<Step_changes> changes;
    // The document goes out at the end, also of a run that stopped part-way, while the host
    // still holds the project.
    const auto finish = [&](bool played)
    {
        // `result` and `changes` are captured by reference, so the document shows whatever had
        // been gathered when the run ended. Elements are written from the host here, which is why
        // it has to happen before the host goes.
        if (output.document != nullptr)
        {
            Json_stream out(*output.document);
            write_result_document(out, host, result, changes);
        }
        if (output.outline != nullptr)
        {
            // The outline is written to a text and parsed back. The inner block ends the stream
            // object before the text is read, so nothing it might still hold is missed.
            std::ostringstream text;
            {
                Json_stream out(text);
                write_result_document(out, host, result, changes, true);
            }
            *output.outline = json::parse(text.str());
        }
        // Called last, after the documents, with the host still alive; the callback must not keep
        // the reference beyond the call.
        if (output.project_done)
            output.project_done(host);
        return played;
    };
    // A pointer because the drive is set only when the scenario has a folder. It is held to the
    // end of the function, so the drive is still there while `finish` writes.
    std::unique_ptr<Drive_scope> drive;
    if (!scenario.folder.empty())
        drive = std::make_unique<Drive_scope>(scenario_drive, scenario.folder);
    // Every run plays in a fresh folder of its own, never in the user's real folders.
    const Scenario_sandbox sandbox(module_path, scenario.files);
    if (!sandbox.ok())
    {
        error = sandbox.error();
        result["error"] = error;
        return finish(false);
    }
    // A refused project stops the run before the module is loaded; the document then holds the
    // error and no "addon" key.
    error = set_up_project(host, scenario.project);
    if (!error.empty())
    {
        result["error"] = error;
        return finish(false);
    }

    Loader loader(host);
    json addon = {{"module", module_path}};
    // The loader starts the module at the path the sandbox gives, while the document names the
    // path the caller passed.
    const bool started = loader.start(sandbox.module(), scenario_context);
    // The calls of the start are listed before its success is looked at, so a failed start shows
    // how far it got.
    json start_steps = json::array();
    for (const Loader_step& step : loader.steps())
        start_steps.push_back({{"call", step.what}, {"answer", answer_json(step.result)}});
    addon["start"] = start_steps;
    addon["name"] = utf8(loader.description().name);
    addon["description"] = utf8(loader.description().description);
    addon["started"] = started;
    if (!started)
    {
        // The message is fetched before stop() so that it is the one the failed start left.
        error = loader.error();
        addon["error"] = error;
        loader.stop();
        result["addon"] = addon;
        return finish(false);
    }

    std::vector<std::string> titles;
    const Module_registrations registered = loader.registrations();
    // Only the first registered menu's strings are read, so a menu text in a step is searched for
    // there. With no menu registered the list id is 0 and the items are empty.
    const std::uint16_t menu_list =
        registered.menus.empty() ? std::uint16_t(0) : registered.menus.front().menu_list_id;
    const std::vector<Command_item> menu = registered.menus.empty()
                                               ? std::vector<Command_item>()
                                               : module_menu(loader, menu_list, titles);
    addon["registered"] = registrations_json(loader, menu, titles);

    Run run{host, loader, user, alerts, menu_list, menu};
    json steps = json::array();
    bool played = true;
    // Stops at the first step that could not be played. Steps that were played but answered with
    // an error let the run go on.
    for (std::size_t i = 0; i < scenario.steps.size() && played; ++i)
    {
        json step;
        Step_changes changed;
        played = play(run, scenario.steps[i], i + 1, step, changed, error);
        if (played)
        {
            // The two lists grow together, so the changes at index i belong to the step at index i
            // when the document is written. A step that could not be played is added to neither.
            steps.push_back(step);
            changes.push_back(std::move(changed));
        }
    }

    // Also done after a step that failed to play. The module is released before it is unloaded,
    // since the release is a call into its code.
    addon["release"] = answer_json(loader.release());
    addon["unloaded"] = loader.unload();
    result["addon"] = addon;
    result["steps"] = steps;

    // These lists cover the whole run, the start and release of the module included, which the
    // lists of the single steps leave out.
    json undo = json::array();
    for (const Undo_step& step : host.undo_steps())
        undo.push_back({{"name", utf8(step.name)}, {"closed", step.closed}});
    result["undo_steps"] = undo;
    json all_alerts = json::array();
    for (const Alert_answers::Seen& seen : alerts.log)
        all_alerts.push_back(alert_json(seen));
    result["alerts"] = all_alerts;
    // Described anew after the module has been unloaded, so a palette shown as open in its step
    // can appear here as closed, with its final title and size.
    json dialogs = json::array();
    for (const DG_dialog_record& dialog : DG_dialog_log())
        dialogs.push_back(dialog_json(host, dialog));
    result["dialogs"] = dialogs;
    json report = json::array();
    for (const Report_line& line : host.report_lines())
        report.push_back({{"text", utf8(line.text)}, {"flag", line.flag}});
    result["report"] = report;
    result["host_calls"] = call_counts(host);
    // The full list is written only when the scenario asked for it; the host was told to keep it
    // before the first call was made.
    if (scenario.call_log)
        result["host_call_log"] = call_list(host.calls());
    // Taken after the release, so changes the add-on made on its way out are part of the project
    // shown.
    result["project"] = project_json(host);
    result["files"] = sandbox.files_result();
    if (!played)
    {
        result["error"] = error;
        // A failed run also lists the most recent calls, which show what the add-on was doing
        // before it stopped.
        result["last_host_calls"] = call_list(host.recent_calls());
    }
    return finish(played);
}

// Describes a host's project without a run. Nothing is streamed here, so the elements are put
// directly in the place project_json left null.
json picture_document(Host& host, const Scenario& scenario)
{
    json document = json::object();
    if (!scenario.title.empty())
        document["title"] = scenario.title;
    document["project"] = project_json(host);
    document["project"]["elements"] = elements_result(host);
    return document;
}

// Collects the document of the other overload in memory and parses it back. That overload writes a
// document before each of its returns, so there is text to parse after a failed run as well, and
// `result` then carries the error.
bool run_scenario(const Scenario& scenario, const std::string& module_path, json& result,
                  std::string& error, const std::function<void(Host&)>& inspect)
{
    std::ostringstream text;
    Scenario_output output;
    output.document = &text;
    output.project_done = inspect;
    const bool played = run_scenario(scenario, module_path, output, error);
    result = json::parse(text.str());
    // Done on the parsed document as a whole, since a reference can only be resolved once the
    // element it points to has been read.
    resolve_element_references(result);
    return played;
}

} // namespace host

#pragma once

// The simulated host's environment as the environment, interface, teamwork and parameter slots
// answer it: the project's file and members, the switches and view options, the current
// database and window, the library folders, the add-on's menu items, the progress window, the
// scripted user's interactive input, the teamwork state and the parameter lists of library
// parts. Tests fill it through environment_store(host); every store is fresh when a host
// installs its slots.

#include "host/host.h"
#include "platform/api/environment_records.h"
#include "platform/api/fourcc.h"
#include "platform/io/location.h"

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace host
{

namespace env = platform::api::environment;

struct Project_member
{
    std::u16string login_name;
    std::u16string full_name;
    std::int16_t id = 0;
    bool online = false;
};

// One answer of the scripted user to an interactive input ('IPOI', 'ILIN', 'IARC', 'IPOL').
struct Input_answer
{
    std::uint32_t code = 0;
    bool cancel = false;
    double x = 0.0, y = 0.0, z = 0.0; // the point clicked
    env::Neighbour_record neighbour;  // 'IPOI'
    bool reverse = false;             // 'IARC'
    // 'IPOL': the vertices clicked after the first point, in order.
    std::vector<env::Plan_coord> vertices;

    static Input_answer point(double x, double y, double z = 0.0);
    static Input_answer line_end(double x, double y, double z = 0.0);
    static Input_answer arc_end(double x, double y, bool reverse = false);
    static Input_answer polygon(std::vector<env::Plan_coord> vertices);
    static Input_answer cancelled(std::uint32_t code);
};

// An input request as the add-on sent it.
struct Input_request
{
    std::uint32_t code = 0;
    std::string prompt;
    std::vector<std::uint8_t> record; // the record's bytes before the answer
    Host_result answer = 0;
};

struct Menu_item
{
    std::string text;
    std::uint32_t flags = 0; // 1 disabled, 2 checked
};

struct Progress_window
{
    bool open = false;
    std::string title;
    std::uint16_t phases = 0;
    std::string phase_text;
    std::uint32_t phase_value = 0;
    std::uint32_t position = 0;
    // Set by the user: 'CANC' answers that the user asked to cancel.
    bool cancel_requested = false;
    // The user presses Cancel once the position reaches this value.
    std::optional<std::uint32_t> cancel_at;
    // "IPWD <title> <phases>", "CPWD", "SPRP <text> <value>", "IPRV <value>", "CANC".
    std::vector<std::string> log;
};

struct Teamwork_component
{
    enum class Holder
    {
        nobody,
        me,
        other
    };
    Holder holder = Holder::nobody;
    std::vector<std::u16string> holders; // who holds it when another user does
};

// A parameter of a library part's default list or of a placed element, as the host keeps it:
// values, never the handles they travelled in (host/parameter_list.h).
struct Host_parameter
{
    std::string name;
    // 1 integer, 2 length, 3 angle, 4 real, 5 switch, 6 colour, 7 intensity, 8 line type,
    // 9 material, 10 pattern, 11 pen, 12 string, 13 boolean, 14 separator, 15 title.
    std::uint32_t type = 4;
    // A scalar's value: the number, or the text of a string.
    double number = 0.0;
    std::u16string text;
    // An array: rows x columns cells in row-major order, numbers (texts for a string).
    bool array = false;
    std::int32_t rows = 0;
    std::int32_t columns = 0;
    std::vector<double> numbers;
    std::vector<std::u16string> texts;
};

// One 'CHGP' as the add-on sent it, and the host's answer.
struct Parameter_change_seen
{
    std::int32_t part = 0; // 0 on a placed element's list
    std::uint32_t element_type = 0;
    std::int32_t element_index = 0;
    std::string name;
    bool has_text = false;
    std::u16string text;
    double number = 0.0;
    Host_result answer = 0;
};

class Environment_store
{
  public:
    // ---- The project ('PROJ') and its members ('SHAR').
    bool untitled = true;
    bool teamwork = false;
    std::int16_t user_id = 0;
    // Paths in the host's form; the empty location for none.
    IO::Location project_file;
    IO::Location shared_project;
    std::vector<Project_member> members;
    // A titled project with its file (and, for a teamwork project, the shared project).
    void open_project(const std::string& path, const std::string& shared_path = {});
    // Untitled and not shared, without members.
    void close_project();

    // ---- Switches and view options.
    bool suspend_groups = false;
    bool stvs = false;
    std::map<std::uint32_t, env::View_options> view_options; // by attribute index; option 1
    std::vector<env::Print_record> prints;

    // ---- The current database ('GDAT', changed by 'CDAT') and the front window ('GWIN',
    // changed together with the current database by 'CHWD'); both start as the floor plan.
    // Tests open a section or elevation window with show_window. Reads by GUID find the floor
    // plan's elements whatever database is current (chosen): the stand-in keeps one element
    // store for every database.
    env::Database_info database = floor_plan();
    env::Database_info window = floor_plan();
    struct Database_change
    {
        std::uint32_t code = 0; // 'CDAT' or 'CHWD'
        env::Database_info info;
    };
    // Every change the add-on made, in order; refused ones are not changes.
    std::vector<Database_change> database_changes;
    // The databases opened for view markers (host/view_databases.h), in order; those of
    // markers deleted since stay here, so that no identifier is given twice.
    std::vector<env::Database_info> marker_databases;

    static env::Database_info floor_plan();
    // A database of the kind with its identifier (i16 @8, i16 @10, u32 @12).
    static env::Database_info database_of(std::uint32_t kind, std::int16_t id_10,
                                          std::int32_t index, std::int16_t id_8 = 0);
    // The kinds the stand-in keeps: 1 floor plan, 2 section, 3 detail, 10 elevation,
    // 12 worksheet.
    static bool is_database_kind(std::uint32_t kind);
    // The user brings the window to the front: it becomes the current database too. Not a
    // change the add-on made, so not recorded.
    void show_window(const env::Database_info& info);
    // 'CDAT' and 'CHWD': false, nothing changed, for a kind the stand-in does not keep. A
    // record of kind 1 makes the floor plan current, whatever its identifier; the change is
    // recorded as the add-on sent it.
    bool change_database(std::uint32_t code, const env::Database_info& info);
    // A new database for a marker of the kind: the next index after every one opened before
    // (from 101), bytes 10-11 the kind and bytes 8-9 1 (chosen); kept in marker_databases.
    env::Database_info open_marker_database(std::uint32_t kind);
    // The kind of the database a marker of the element type owns (12 worksheet, 3 detail), or 0.
    static std::uint32_t marker_database_kind(std::uint32_t element_type);

    // ---- The project's library folders ('GLIB'), paths in the host's form, and the one to
    // use.
    std::vector<std::string> library_folders;
    std::int32_t library_index = 0;
    // When set, 'GLIB' also answers this one location with the single-location flag (and
    // answers even without folders).
    std::optional<IO::Location> library_single;

    // ---- The add-on's menu items, by menu and item.
    std::map<std::pair<std::uint16_t, std::int32_t>, Menu_item> menu_items;

    // ---- The progress window.
    Progress_window progress;

    // ---- Interactive input: answers are taken in order; a request whose next answer is for
    // another code, or that finds none, is cancelled (err_cancel).
    std::deque<Input_answer> inputs;
    std::vector<Input_request> input_log;

    // ---- Teamwork (slots 281 to 288); every query answers 0 by default.
    bool teamwork_connected = false;
    bool teamwork_online = false;
    std::set<std::string> rights_a; // component GUID texts passing test 283
    std::set<std::string> rights_b; // component GUID texts passing test 284
    std::map<std::string, Teamwork_component> components;
    Host_result reserve_answer = 0; // non-zero: the next reserves are refused with it
    Host_result release_answer = 0;
    std::size_t reserve_count = 0;
    std::size_t release_count = 0;
    // The key under which a component is kept (its GUID text in upper case).
    static std::string component_key(const GS::Guid& guid);

    // ---- Parameter lists of library parts ('OPAR', 'GPAR', 'CPAR', 'CHGP').
    std::map<std::int32_t, std::vector<Host_parameter>> part_parameters; // by part index
    // A part's default sizes A and B (slot 89), by part index; 1 x 1 when not given.
    std::map<std::int32_t, std::pair<double, double>> part_sizes;
    std::optional<std::int32_t> open_parameters; // the part whose list 'OPAR' opened
    // A placed element's list 'OPAR' opened: a copy of its memo's parameters, which 'CHGP'
    // changes and 'GPAR' answers; the element itself keeps its own until it is changed.
    struct Open_element_parameters
    {
        std::uint32_t type = 0;
        std::int32_t index = 0;
        std::vector<Host_parameter> list;
    };
    std::optional<Open_element_parameters> open_element_parameters;
    std::vector<Parameter_change_seen> parameter_changes;
    const Host_parameter* find_parameter(std::int32_t part, const std::string& name) const;

    // ---- Refusals: a dispatcher code listed here is answered with the code and does nothing.
    std::map<std::uint32_t, Host_result> refused;
    Host_result refusal(std::uint32_t code) const;
};

// The store of that host (made on first use, fresh when the host installs its slots).
Environment_store& environment_store(Host& host);
void reset_environment_store(Host& host);

// The host's special folders (2 the application folder holding "Add-Ons", 16 the user's
// settings root) as host settings: a path in the host's form, or empty to forget it.
void set_special_folder(std::int32_t folder, const std::string& path);

// Registers the handler of a dispatcher code; the handler is given the host's store and the
// three parameters, and is not called when the store lists a refusal for the code.
template <class Handler>
void serve_code(Host& host, std::size_t slot, const char (&code)[5], Handler handler)
{
    Host* self = &host;
    const std::uint32_t value = platform::api::fourcc(code);
    host.register_code(slot, value,
                       [self, value, handler](void* p1, void* p2, void* p3) -> Host_result
                       {
                           Environment_store& store = environment_store(*self);
                           if (Host_result refused = store.refusal(value))
                               return refused;
                           return handler(store, p1, p2, p3);
                       });
}

// The groups of the environment, each installed by one line of the Host constructor. The
// handlers find the store when they are called, so the order does not matter;
// install_environment_slots makes the store fresh. each is installed by one line of the Host
// constructor. 'PROJ', 'SHAR', 'ISSG', 'GDOP', 'CDOP', 'GLIB', 'PRNT' and slot 130.
void install_environment_slots(Host& host);
// 'GDAT', 'CDAT', 'GWIN', 'CHWD', 'STVS' (the database lists are the view markers',
// host/view_databases.h).
void install_window_slots(Host& host);
// Menu items, the progress window and interactive input.
void install_interface_slots(Host& host);
// Slots 281 to 288.
void install_teamwork_slots(Host& host);
// 'OPAR', 'GPAR', 'CPAR', 'CHGP' and slots 89 and 309.
void install_parameter_slots(Host& host);

} // namespace host

#pragma once

// The add-on's one application object. It holds the listeners (the tools and the running
// dialogs), the one modal listener that receives every event alone while it is set, the title of
// the tool that is handling the current event, and the add-on's identity texts. The host
// callbacks reach the tools through its post_* entry points: each builds an event, hands it to
// the dispatcher of its kind and answers the event's result word.
//
// The class is implemented over several files; each section below names its own. What no
// section names is in application.cpp.

#include "framework/base/listener_registry.h"
#include "framework/base/task.h"
#include "platform/api/records.h"
#include "platform/gsroot/guid.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace IO
{
class Location;
}

namespace Archi_frame
{

// The event classes are declared with Archi_task (framework/base/task.h).
class Archi_data_load;
class Archi_language_file;
class Archi_progress;
class Archi_project_context;

class Archi_application : public Archi_listener_registry
{
  public:
    // The library's one application object, made on first use and destroyed at unload.
    static Archi_application& instance();

    // Tests build their own objects to exercise the registry; the add-on uses instance().
    Archi_application();
    Archi_application(const Archi_application&) = delete;
    Archi_application& operator=(const Archi_application&) = delete;
    // Deletes every listed listener once (a listener listed twice is not deleted twice), then
    // the project context, the progress window and the language file; the active listener
    // and the data loader are not owned.
    ~Archi_application() override;

    // Host memory manager and polygon library.
    void init(const std::string& internal_name, const std::string& product_name,
              const std::string& file_name, const std::string& version);
    void init_minimal();
    void free();

    // Listener registry. A modal listener becomes the active listener unless one is active
    // already, in which case it is listed like any other. Removing never deletes the listener.
    void add_listener(Archi_task* listener, bool modal) override;
    void remove_listener(Archi_task* listener) override;
    void suspend_listeners();
    void resume_listeners();

    const std::vector<Archi_task*>& get_listeners() const { return listeners; }
    Archi_task* get_active_listener() const { return active_listener; }

    // Also hands the loader on to the project context when there is one.
    void set_data_loader(Archi_data_load* loader);
    Archi_data_load* get_data_loader() const { return data_loader; }

    // ---- Objects made on first use.

    // The per-project hub, made with the id and the current data loader on the first call;
    // later calls answer the same context and ignore the id.
    Archi_project_context* get_context(std::uint32_t id = 0);
    bool has_context() const { return project_context != nullptr; }
    // Deletes the context; the next get_context makes a fresh one, which reads the project
    // from the host again.
    void drop_context();
    Archi_progress* get_progress();
    // Made (and loaded) on the first call.
    Archi_language_file* get_language_file();

    // ---- The project and its members (application_environment.cpp). Host errors give 0 or
    // empty texts; nothing throws.

    // The current user's member id; 0 when the host cannot say.
    std::int16_t get_user_id();
    // The member's full (login) name; id 0 means the current user.
    std::string get_user_full_name(std::int16_t id);
    std::string get_user_login_name(std::int16_t id);
    std::int16_t count_online_users();
    // The project file's (a teamwork project's: the shared project's) path and name;
    // "C:\Untitled" and "Untitled" for an untitled project.
    std::string get_project_path();
    std::string get_project_name();

    // ---- Switches and other host functions (application_environment.cpp).

    bool is_suspend_groups();
    // True when the switch is as wanted afterwards.
    bool set_suspend_groups(bool wanted);
    bool print(std::uint16_t value, bool flag_2, bool flag_3);
    // The view option of the plan (only the values 1 and 2 are accepted): true when it was
    // read or set, false when the value is refused or a host call failed.
    bool set_view_option(std::int8_t value);
    bool get_view_option(std::uint8_t* value);

    // ---- Where the add-on lives and what it is (application_folders.cpp).

    // The folder holding the add-on's own folder; empty when the host cannot say.
    std::string get_addons_folder();
    // The expected path of the add-on file inside its "VellacorTools" folder.
    std::string get_addon_file_path();
    // Item 1 of the add-on's string list 32000.
    std::string get_addon_name();
    // The add-on file's version "a.b.c.d"; empty when it cannot be read.
    std::string get_file_version();

    // ---- Teamwork (application_teamwork.cpp). Outside a teamwork project every right is held.

    using Conflicts = std::vector<std::u16string>;

    bool is_teamwork_project();
    bool is_teamwork_connected();
    bool is_teamwork_online();
    bool is_teamwork_offline();
    // The component an access-right code (1001 to 1062) protects; the null GUID for codes
    // that protect none.
    static GS::Guid get_right_guid(std::uint32_t code);
    bool has_right(std::uint32_t code);
    std::int32_t get_right_status(std::uint32_t code, Conflicts* conflicts);
    // 1 free to reserve, 2 held by this user; 0 when the host offers no status.
    std::int32_t get_component_status(const GS::Guid& component, Conflicts* conflicts);
    // True when this user holds (reserve) or no longer holds (release) the component
    // afterwards.
    bool reserve_right(std::uint32_t code);
    bool release_right(std::uint32_t code);

    // ---- The add-on's menu items (application_menu.cpp).

    std::string get_menu_item_text(std::uint16_t menu, std::int16_t item);
    bool is_menu_item_enabled(std::uint16_t menu, std::int16_t item);
    bool is_menu_item_checked(std::uint16_t menu, std::int16_t item);
    void set_menu_item_enabled(std::uint16_t menu, std::int16_t item, bool on);
    void set_menu_item_checked(std::uint16_t menu, std::int16_t item, bool on);
    // True when the item's flags were read and written back; false when a host call failed.
    bool enable_menu_item(std::uint16_t menu, std::int32_t item);
    bool disable_menu_item(std::uint16_t menu, std::int32_t item);
    void set_menu_item_text(std::uint16_t menu, std::int16_t item, const std::string& text);

    // ---- The current database and window (application_menu.cpp).

    bool is_current_database(std::uint32_t type);
    bool is_current_window(std::uint32_t type);
    bool is_floor_plan();
    // -1 when the host cannot say.
    std::int32_t get_database_index();
    bool stvs_on();
    bool stvs_off();

    // ---- Library folders and identifiers (application_library.cpp).

    // Makes the chain of folders "A:B:C" inside the project's library folder and answers the
    // location of the last one, which the caller owns; null when the host has no library
    // folder, a folder cannot be made or a name would leave the folder it is made in.
    IO::Location* create_library_folder(std::string path);
    // A new UUID in the Windows text form (36 characters, 8-4-4-4-12).
    static bool new_uuid_text(std::string& text);

    // ---- The current tool's title and the add-on's identity texts (application.cpp).

    void set_tool_title(const std::string& title);
    std::string get_tool_title() const;

    const std::string& get_internal_name() const { return internal_name; }
    const std::string& get_product_name() const { return product_name; }
    const std::string& get_file_name() const { return file_name; }
    const std::string& get_version() const { return version; }

    // ---- Event entry points (application_post.cpp): build the event, dispatch it, answer its
    // result word. All but post_dialog_message first tell the host the add-on is active (why:
    // framework/app/callback_guard.h).
    std::uint32_t post_event_1(const void* record);
    std::uint32_t post_import(const platform::api::Import_record* record);
    std::uint32_t post_menu_command(const platform::api::Menu_record* record);
    std::uint32_t post_event_4(std::uint32_t word_1, std::uint32_t word_2, std::uint64_t data_1,
                               std::uint64_t data_2, std::uint8_t flag);
    std::uint32_t post_event_12(std::uint32_t word_1, std::uint32_t word_2, std::uint64_t data_1,
                                std::uint8_t flag, std::uint64_t data_2);
    std::uint32_t post_event_5(const void* record);
    std::uint32_t post_project_event(std::uint32_t code, std::uint32_t parameter);
    std::uint32_t post_event_7(const void* record);
    std::uint32_t post_notification(const platform::api::Notification_record* record);
    std::uint32_t post_event_9(const void* record);
    std::uint32_t post_event_10(const void* record);
    // The two message values are widened with their sign.
    std::uint32_t post_dialog_message(std::uint16_t message, std::uint16_t dialog_id,
                                      std::uint16_t item, std::int32_t message_data,
                                      std::int32_t extra_value) override;
    std::uint32_t post_event_13(const void* record);

    // ---- Dispatchers (application_dispatch.cpp): the active listener alone when one is set
    // (title untouched, answer unused), otherwise the listeners in list order until one handles
    // the event, each named in the tool title right before its handler runs.
    void dispatch_event_1(Archi_event_1& event);
    void dispatch_import(Archi_import_event& event);
    void dispatch_menu_command(Archi_menu_event& event);
    void dispatch_event_4(Archi_event_4& event);
    void dispatch_event_12(Archi_event_12& event);
    void dispatch_event_5(Archi_event_5& event);
    void dispatch_project_event(Archi_project_event& event);
    void dispatch_event_7(Archi_event_7& event);
    void dispatch_notification(Archi_notification_event& event);
    void dispatch_event_9(Archi_event_9& event);
    void dispatch_event_10(Archi_event_10& event);
    void dispatch_dialog_message(Archi_dialog_event& event);
    void dispatch_event_13(Archi_event_13& event);

  private:
    // The place of one walk over the list (walks nest when a handler posts an event).
    struct Walk
    {
        explicit Walk(std::vector<Walk*>& walks) : walks(walks) { walks.push_back(this); }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;
        ~Walk() { walks.pop_back(); }

        std::vector<Walk*>& walks;
        std::size_t next = 0; // the index of the next listener to offer the event to
    };

    template <class Event, bool (Archi_task::*Handler)(Event&)> void dispatch(Event& event);

    bool set_menu_item_bit(std::uint16_t menu, std::int32_t item, std::uint32_t bit, bool on,
                           bool only_after_read);
    bool right_test(std::uint32_t code, const GS::Guid& component);

    std::vector<Archi_task*> listeners;
    Archi_data_load* data_loader = nullptr;
    Archi_task* active_listener = nullptr;
    std::string tool_title;
    std::string internal_name;
    std::string product_name;
    std::string file_name;
    std::string version;
    std::vector<Walk*> walks;
    std::unique_ptr<Archi_project_context> project_context;
    std::unique_ptr<Archi_progress> progress;
    std::unique_ptr<Archi_language_file> language_file;
};

// One call of a listener's handler for an event: names the listener in the application's tool
// title, then runs the handler and answers its result.
template <class Event, bool (Archi_task::*Handler)(Event&)> class Archi_listener_call
{
  public:
    Archi_listener_call(Archi_application& application, Event& event)
        : application(application), event(event)
    {
    }

    bool operator()(Archi_task& listener) const
    {
        // Named first, so that a fault inside the handler names the tool that was running.
        application.set_tool_title(listener.name());
        return (listener.*Handler)(event);
    }

  private:
    Archi_application& application;
    Event& event;
};

} // namespace Archi_frame

#pragma once

// The simulated host's core: the function table it hands the add-on, filled with trampolines
// into the current host; a log of every slot call; the registrations, installed handlers, undo
// steps, report lines and dispatcher codes of the add-on's session; and the scripted user who
// answers alerts.
//
// The table holds plain function pointers, so each trampoline finds its host through
// Host::current(): the host constructed last (and not yet destroyed). Groups of slots are
// installed by one line each in the constructor (see slot_groups.h); a test may empty or
// replace any slot with set_slot.
//
// The class is implemented over several files; each section of it below names its own
// (host.cpp holds the constructor, the table, the call log and the alert answers).

#include "host/host_stores.h"
#include "platform/api/function_table.h"
#include "platform/api/records.h"
#include "platform/api/result_codes.h"
#include "platform/api/slot_functions.h"
#include "platform/api/slot_types.h"
#include "platform/dg/alert.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace host
{

using platform::api::Host_context;
using platform::api::Host_function;
using platform::api::Host_result;

// One call the add-on made through the table.
struct Slot_call
{
    std::size_t slot = 0;
    std::string wrapper;            // the wrapper's name, e.g. "host_open_undo_step"
    std::uint32_t code = 0;         // the four-character code of a dispatcher call, else 0
    std::vector<std::string> texts; // the texts passed (undo step names, report lines, ...)
};

// How often the add-on called one wrapper of a slot (with one dispatcher code).
struct Call_count
{
    std::size_t slot = 0;
    std::string wrapper;
    std::uint32_t code = 0;
    std::size_t count = 0;
};

// A dispatcher code the add-on asked for that no handler answers.
struct Unhandled_code
{
    std::size_t slot = 0;
    std::uint32_t code = 0;
};

using Dispatch_handler = std::function<Host_result(void* p1, void* p2, void* p3)>;

struct Menu_handler_entry
{
    Host_context context = 0;
    std::uint16_t menu_list_id = 0;
    platform::api::Menu_handler handler = nullptr;
};

struct File_type_handler_entry
{
    Host_context context = 0;
    std::uint32_t reference = 0;
    platform::api::Import_handler handler = nullptr;
};

struct Notify_handler_entry
{
    Host_context context = 0;
    platform::api::Notify_handler handler = nullptr;
};

struct Active_call
{
    Host_context context = 0;
    std::uint8_t flag = 0;
};

// The undo-step log: every open and close, refused ones included.
struct Undo_event
{
    enum class Kind
    {
        opened,
        closed,
        open_refused,
        close_refused
    };
    Kind kind = Kind::opened;
    std::string name; // the step's name (for a close, the name of the step it closed)
    Host_result result = 0;
};

struct Undo_step
{
    std::string name;
    bool closed = false;
};

struct Report_line
{
    std::string text;
    std::uint32_t flag = 0;
};

// An alert as the user saw it, and whether a scripted answer pressed the button.
struct Alert_seen
{
    DG_alert alert;
    bool scripted = false;
};

class Host
{
  public:
    Host();
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // The host constructed last and not yet destroyed; null when there is none.
    static Host* current();

    // ---- The table (host.cpp).
    const platform::api::Host_function_table& table() const { return function_table; }
    Host_function slot(std::size_t slot) const;
    // Replaces (or, with null, empties) a slot; out-of-range slots are ignored.
    void set_slot(std::size_t slot, Host_function fn);
    // Installs a function of the slot's own type (a mismatch does not compile).
    template <std::size_t Slot> void set_slot_typed(platform::api::slot_function_t<Slot> fn)
    {
        set_slot(Slot, platform::api::slot_from(fn));
    }

    // ---- The call log (host.cpp). The host counts the calls per slot, code and wrapper and
    // keeps the last few; every call with its texts only while the full log is kept (a test
    // inspecting the calls, or a scenario run for debugging), since a model read alone makes
    // millions of calls.
    const std::vector<Slot_call>& calls() const { return call_log; }
    void clear_calls();
    std::size_t count_calls(std::size_t slot) const;
    std::size_t count_calls(std::size_t slot, std::uint32_t code) const;
    const std::vector<Call_count>& call_counts() const { return counts; }
    // The last calls, oldest first (at most recent_call_limit).
    std::vector<Slot_call> recent_calls() const;
    static constexpr std::size_t recent_call_limit = 8;
    void record_call(std::size_t slot, const char* wrapper, std::uint32_t code,
                     std::vector<std::string> texts);
    void keep_full_call_log(bool keep);
    bool keeps_full_call_log() const { return full_call_log; }
    // Whether hosts constructed from now on keep the full log (off unless a test switches it on).
    static void keep_full_call_logs_by_default(bool keep);

    // ---- Registration (slots 6, 7, 9, 13; slots_registration.cpp).
    Host_result register_start(std::uint32_t value);
    Host_result register_menu(const platform::api::Menu_registration& record);
    Host_result register_file_type(const platform::api::File_type_registration& record);
    Host_result register_subtype(const platform::api::Subtype_registration& record);
    std::size_t register_start_count() const { return register_starts; }
    const std::vector<platform::api::Menu_registration>& menu_registrations() const
    {
        return menus;
    }
    const std::vector<platform::api::File_type_registration>& file_type_registrations() const
    {
        return file_types;
    }
    const std::vector<platform::api::Subtype_registration>& subtype_registrations() const
    {
        return subtypes;
    }

    // ---- Installed handlers (slots 23, 24, 215; slots_handlers.cpp). Installing again for the
    // same menu or file type replaces the handler; a null handler removes it.
    Host_result install_menu_handler(Host_context context, std::uint16_t menu_list_id,
                                     platform::api::Menu_handler handler);
    Host_result install_file_type_handler(Host_context context, std::uint32_t reference,
                                          platform::api::Import_handler handler);
    Host_result install_notify_handler(Host_context context, platform::api::Notify_handler handler);
    const std::vector<Menu_handler_entry>& menu_handlers() const { return menu_handler_entries; }
    const std::vector<File_type_handler_entry>& file_type_handlers() const
    {
        return file_type_handler_entries;
    }
    const std::optional<Notify_handler_entry>& notify_handler() const
    {
        return notify_handler_entry;
    }
    // The host calling the installed handlers: the handler's answer, or err_not_found when no
    // handler is installed for the menu or file type.
    Host_result run_menu_command(std::uint16_t menu_list_id, std::int16_t item);
    Host_result run_import(const platform::api::Import_record& record);
    Host_result run_notification(const platform::api::Notification_record* record);

    // ---- Set active (slot 41; slots_state.cpp).
    void set_active(Host_context context, std::uint8_t flag);
    const std::vector<Active_call>& active_calls() const { return active_call_log; }

    // ---- Undoable steps (slots 46, 47; slots_undo.cpp). One step at a time: opening while one
    // is open is refused with err_undo_step_open, closing while none is open with
    // err_undo_step_not_open.
    Host_result open_undo_step(Host_context context, const char* name);
    Host_result close_undo_step(Host_context context);
    bool undo_step_open() const;
    const std::vector<Undo_step>& undo_steps() const { return undo_step_list; }
    const std::vector<Undo_event>& undo_log() const { return undo_events; }
    // Answer of the next open (0: open as usual); lets a test make the host refuse a step.
    void refuse_next_undo_step(Host_result code) { refuse_next_undo = code; }

    // ---- Report window (slot 51; slots_report.cpp).
    Host_result write_report(const char* text, std::uint32_t flag);
    const std::vector<Report_line>& report_lines() const { return report; }

    // ---- Dispatchers (slots 57 to 61; slots_dispatch.cpp).
    void register_code(std::size_t slot, std::uint32_t code, Dispatch_handler handler);
    void unregister_code(std::size_t slot, std::uint32_t code);
    bool has_code(std::size_t slot, std::uint32_t code) const;
    // The handler's answer; err_not_found (recorded in unhandled_codes) without one.
    Host_result dispatch(std::size_t slot, Host_context context, std::uint32_t code, void* p1,
                         void* p2, void* p3);
    const std::vector<Unhandled_code>& unhandled_codes() const { return unhandled; }

    // ---- The current notification's edit operation (slot 219; slots_state.cpp). Without one
    // set the host answers err_not_found and writes nothing.
    void set_edit_operation(const platform::api::Notification_edit_record& record)
    {
        edit_operation = record;
    }
    void clear_edit_operation() { edit_operation.reset(); }
    Host_result get_edit_operation(platform::api::Notification_edit_record* record) const;

    // ---- The scripted user's alert answers (host.cpp). Each alert takes the oldest pushed
    // answer; an alert with none takes button 1 and is recorded as unscripted.
    void push_alert_answer(std::int16_t button) { alert_answers.push_back(button); }
    std::size_t pending_alert_answers() const { return alert_answers.size(); }
    const std::vector<Alert_seen>& alerts() const { return alerts_seen; }
    void clear_alerts() { alerts_seen.clear(); }

    // ---- The host's stores (project, environment, elements, ...; host_stores.h): made on first
    // use, destroyed first thing when the host goes, while the rest of it is still there.
    Host_stores& stores() { return kept_stores; }
    const Host_stores& stores() const { return kept_stores; }

  private:
    class Alert_user : public DG_alert_user
    {
      public:
        explicit Alert_user(Host& host) : owner(host) {}
        std::int16_t answer(const DG_alert& alert) override;

      private:
        Host& owner;
    };

    platform::api::Host_function_table function_table;
    std::vector<Slot_call> call_log;
    bool full_call_log = false;
    std::vector<Call_count> counts;
    // (slot, code) -> the positions in counts of its wrappers (nearly always one).
    std::map<std::pair<std::size_t, std::uint32_t>, std::vector<std::size_t>> count_positions;
    // The count of the last call and the wrapper text it came with.
    std::size_t last_count = 0;
    const char* last_wrapper = nullptr;
    // A ring of positions in counts, the oldest at recent_next once it is full.
    std::vector<std::size_t> recent;
    std::size_t recent_next = 0;

    std::size_t register_starts = 0;
    std::vector<platform::api::Menu_registration> menus;
    std::vector<platform::api::File_type_registration> file_types;
    std::vector<platform::api::Subtype_registration> subtypes;

    std::vector<Menu_handler_entry> menu_handler_entries;
    std::vector<File_type_handler_entry> file_type_handler_entries;
    std::optional<Notify_handler_entry> notify_handler_entry;

    std::vector<Active_call> active_call_log;

    std::vector<Undo_step> undo_step_list;
    std::vector<Undo_event> undo_events;
    Host_result refuse_next_undo = 0;

    std::vector<Report_line> report;

    std::map<std::pair<std::size_t, std::uint32_t>, Dispatch_handler> code_handlers;
    std::vector<Unhandled_code> unhandled;

    std::optional<platform::api::Notification_edit_record> edit_operation;

    std::deque<std::int16_t> alert_answers;
    std::vector<Alert_seen> alerts_seen;
    Alert_user alert_user;
    DG_alert_user* previous_alert_user = nullptr;

    Host* previous_host = nullptr;

    Host_stores kept_stores;
};

// Text of a four-character code ("RBDB"), for logs and messages.
std::string fourcc_text(std::uint32_t code);

} // namespace host

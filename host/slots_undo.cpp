// Undoable steps: one named step at a time, each open and close logged.

#include "host/slot_groups.h"
#include "host/step_journal.h"

namespace host
{

namespace api = platform::api;

namespace
{

Host_result open_undo_step(Host_context context, const char* name)
{
    Host* host = record_slot_call(api::slot_host_open_undo_step, "host_open_undo_step", 0,
                                  {logged_text(name)});
    return host == nullptr ? api::err_no_host : host->open_undo_step(context, name);
}

Host_result close_undo_step(Host_context context)
{
    Host* host = record_slot_call(api::slot_host_close_undo_step, "host_close_undo_step");
    return host == nullptr ? api::err_no_host : host->close_undo_step(context);
}

} // namespace

// Looking at the last step is enough: a new one is refused while the last is open, so no earlier
// step can still be open.
bool Host::undo_step_open() const
{
    return !undo_step_list.empty() && !undo_step_list.back().closed;
}

Host_result Host::open_undo_step(Host_context /*context*/, const char* name)
{
    // Taken before the tests because a refused open is logged with its name as well.
    const std::string step_name = logged_text(name);
    Host_result result = api::err_ok;
    // The first reason that applies wins: a null name, then a step still open, then the refusal
    // set for the next open.
    if (name == nullptr)
        result = api::err_bad_argument;
    else if (undo_step_open())
        result = api::err_undo_step_open; // the host does not nest steps
    else if (refuse_next_undo != 0)
        result = refuse_next_undo;
    // Cleared whatever the outcome. A refusal set while a step is open is used up by the next
    // open, though that one answers err_undo_step_open.
    refuse_next_undo = 0;
    if (result != api::err_ok)
    {
        undo_events.push_back({Undo_event::Kind::open_refused, step_name, result});
        return result;
    }
    // Must come before the push: with two steps in the list the new one is noted as 3, its 1-based
    // number.
    note_step_start(*this, undo_step_list.size() + 1);
    undo_step_list.push_back({step_name, false});
    undo_events.push_back({Undo_event::Kind::opened, step_name, result});
    return result;
}

Host_result Host::close_undo_step(Host_context /*context*/)
{
    // True for an empty list and for a closed last step, so closing twice in a row is refused the
    // second time.
    if (!undo_step_open())
    {
        undo_events.push_back({Undo_event::Kind::close_refused, "", api::err_undo_step_not_open});
        return api::err_undo_step_not_open;
    }
    // The step stays in the list, so later steps keep counting on from it.
    undo_step_list.back().closed = true;
    undo_events.push_back({Undo_event::Kind::closed, undo_step_list.back().name, api::err_ok});
    return api::err_ok;
}

void install_undo_slots(api::Host_function_table& table)
{
    put_slot<api::slot_host_open_undo_step>(table, open_undo_step);
    put_slot<api::slot_host_close_undo_step>(table, close_undo_step);
}

} // namespace host

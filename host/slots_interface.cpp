// The interface dispatcher codes: the add-on's menu items, the progress window and the
// interactive input that the scripted user answers.

#include "host/environment_store.h"
#include "host/slot_groups.h"

#include "platform/api/fourcc.h"

#include <algorithm>
#include <cstring>

namespace host
{

namespace api = platform::api;
using api::fourcc;

namespace
{

constexpr std::size_t interface_slot = api::slot_host_interface_call;

// Reads at most limit bytes, so a text without a terminator is cut there: with limit 4, "abcdef"
// gives "abcd". A null pointer gives an empty string.
std::string c_text(const void* p, std::size_t limit)
{
    if (p == nullptr)
        return {};
    const auto* text = static_cast<const char*>(p);
    return std::string(text, ::strnlen(text, limit));
}

// Returns a pointer into the store's map, so a setter can change the entry in place. A null p1 and
// an unknown item both give null, which the callers answer with err_not_found.
Menu_item* menu_item(Environment_store& store, void* p1)
{
    if (p1 == nullptr)
        return nullptr;
    api::Menu_item_ref reference;
    std::memcpy(&reference, p1, sizeof reference);
    const auto found = store.menu_items.find({reference.menu_id, reference.item});
    return found == store.menu_items.end() ? nullptr : &found->second;
}

// ---- Interactive input.

// The next answer when it answers this code; the request is logged either way.
std::optional<Input_answer> take_answer(Environment_store& store, std::uint32_t code,
                                        const void* record, std::size_t size)
{
    Input_request request;
    request.code = code;
    // An input record has to start with its prompt text, since the prompt is read from the
    // record's first bytes.
    request.prompt = c_text(record, env::input_prompt_size);
    const auto* bytes = static_cast<const std::uint8_t*>(record);
    // Copied before the caller writes any answer, so the log holds the record as the add-on sent
    // it.
    request.record.assign(bytes, bytes + size);
    std::optional<Input_answer> answer;
    // Only the front of the queue counts. If it answers 'ILIN' and the add-on asks for 'IPOI', the
    // request is logged as cancelled and the 'ILIN' answer stays in place for a later request.
    if (!store.inputs.empty() && store.inputs.front().code == code)
    {
        answer = store.inputs.front();
        store.inputs.pop_front();
        // A scripted cancel is used up but returned as no answer, so callers have one case to
        // test.
        if (answer->cancel)
            answer.reset();
    }
    request.answer = answer ? api::err_ok : api::err_cancel;
    store.input_log.push_back(std::move(request));
    return answer;
}

// The record is both question and answer. On cancel it stays untouched.
Host_result input_point(Environment_store& store, void* p1)
{
    if (p1 == nullptr)
        return api::err_bad_argument;
    auto* record = static_cast<env::Point_input*>(p1);
    const std::optional<Input_answer> answer =
        take_answer(store, fourcc("IPOI"), record, sizeof *record);
    if (!answer)
        return api::err_cancel;
    record->x = answer->x;
    record->y = answer->y;
    record->z = answer->z;
    record->neighbour = answer->neighbour;
    return api::err_ok;
}

// Writes just the end point; the rest of the record stays as the add-on filled it.
Host_result input_line(Environment_store& store, void* p1)
{
    if (p1 == nullptr)
        return api::err_bad_argument;
    auto* record = static_cast<env::Line_input*>(p1);
    const std::optional<Input_answer> answer =
        take_answer(store, fourcc("ILIN"), record, sizeof *record);
    if (!answer)
        return api::err_cancel;
    record->end_x = answer->x;
    record->end_y = answer->y;
    record->end_z = answer->z;
    return api::err_ok;
}

// Works as for a line, with the reverse flag stored as 1 or 0.
Host_result input_arc(Environment_store& store, void* p1)
{
    if (p1 == nullptr)
        return api::err_bad_argument;
    auto* record = static_cast<env::Arc_input*>(p1);
    const std::optional<Input_answer> answer =
        take_answer(store, fourcc("IARC"), record, sizeof *record);
    if (!answer)
        return api::err_cancel;
    record->end_x = answer->x;
    record->end_y = answer->y;
    record->end_z = answer->z;
    record->reverse = answer->reverse ? 1 : 0;
    return api::err_ok;
}

// The polygon from the record's first point through the clicked vertices, in the host's
// form: entry 0 unused, the vertices from entry 1, the first vertex repeated at the end; the
// count is the number of entries after entry 0.
Host_result input_polygon(Environment_store& store, void* p1)
{
    if (p1 == nullptr)
        return api::err_bad_argument;
    auto* record = static_cast<env::Polygon_input*>(p1);
    const std::optional<Input_answer> answer =
        take_answer(store, fourcc("IPOL"), record, sizeof *record);
    if (!answer)
        return api::err_cancel;
    std::vector<env::Plan_coord> coords;
    coords.push_back({});
    coords.push_back({record->first_x, record->first_y});
    coords.insert(coords.end(), answer->vertices.begin(), answer->vertices.end());
    // push_back has to cope with an argument from its own vector, even when it reallocates, so
    // coords[1] needs no separate copy first.
    coords.push_back(coords[1]);
    GSHandle handle = BMAllocateHandle(GSSize(coords.size() * sizeof(env::Plan_coord)), 2, 0);
    if (handle == nullptr)
        return api::err_memory;
    std::memcpy(*handle, coords.data(), coords.size() * sizeof(env::Plan_coord));
    record->coords = handle;
    // With three clicked vertices coords has six entries (unused, first, three clicked, first
    // again), so count is 5. The handle goes to the add-on with the record; the store keeps no
    // reference to it.
    record->count = std::int32_t(coords.size() - 1);
    return api::err_ok;
}

} // namespace

void install_interface_slots(Host& host)
{
    // ---- Menu items.
    serve_code(host, interface_slot, "GMIF",
               [](Environment_store& s, void* p1, void* p2, void*) -> Host_result
               {
                   // For the four menu item codes a null pointer counts as not found, not as a bad
                   // argument.
                   Menu_item* item = menu_item(s, p1);
                   if (item == nullptr || p2 == nullptr)
                       return api::err_not_found;
                   *static_cast<std::uint32_t*>(p2) = item->flags;
                   return api::err_ok;
               });
    serve_code(host, interface_slot, "SMIF",
               [](Environment_store& s, void* p1, void* p2, void*) -> Host_result
               {
                   Menu_item* item = menu_item(s, p1);
                   if (item == nullptr || p2 == nullptr)
                       return api::err_not_found;
                   // Overwrites all the flags, so an add-on that changes one bit has to read them
                   // with 'GMIF' first.
                   item->flags = *static_cast<const std::uint32_t*>(p2);
                   return api::err_ok;
               });
    serve_code(host, interface_slot, "GMIT",
               [](Environment_store& s, void* p1, void* p2, void*) -> Host_result
               {
                   Menu_item* item = menu_item(s, p1);
                   if (item == nullptr || p2 == nullptr)
                       return api::err_not_found;
                   // Leaves room for the zero written at index n, so p2 needs space for up to
                   // menu_item_text_size bytes. A longer text is cut.
                   const std::size_t n = std::min(item->text.size(), api::menu_item_text_size - 1);
                   std::memcpy(p2, item->text.data(), n);
                   static_cast<char*>(p2)[n] = 0;
                   return api::err_ok;
               });
    serve_code(host, interface_slot, "SMIT",
               [](Environment_store& s, void* p1, void* p2, void*) -> Host_result
               {
                   Menu_item* item = menu_item(s, p1);
                   if (item == nullptr || p2 == nullptr)
                       return api::err_not_found;
                   // The same limit as in 'GMIT', so a text set here is read back whole.
                   item->text = c_text(p2, api::menu_item_text_size - 1);
                   return api::err_ok;
               });

    // ---- The progress window.
    serve_code(host, interface_slot, "IPWD",
               [](Environment_store& s, void* p1, void* p2, void*) -> Host_result
               {
                   // Opening a window while one is open restarts it with the new title and phases;
                   // the log goes on growing.
                   Progress_window& w = s.progress;
                   w.open = true;
                   w.title = c_text(p1, 1024);
                   // The phase count is read as 16 bits, while 'SPRP' and 'IPRV' read 32-bit
                   // values, so the add-on's variable has to match in width.
                   w.phases = p2 == nullptr ? 0 : *static_cast<const std::uint16_t*>(p2);
                   w.position = 0;
                   w.log.push_back("IPWD " + w.title + " " + std::to_string(w.phases));
                   return api::err_ok;
               });
    serve_code(host, interface_slot, "CPWD",
               [](Environment_store& s, void*, void*, void*) -> Host_result
               {
                   // Just marks the window closed; title, position and log stay readable in the
                   // store.
                   s.progress.open = false;
                   s.progress.log.push_back("CPWD");
                   return api::err_ok;
               });
    serve_code(host, interface_slot, "SPRP",
               [](Environment_store& s, void* p1, void* p2, void*) -> Host_result
               {
                   Progress_window& w = s.progress;
                   // Null pointers are accepted: the text becomes empty and the value 0.
                   w.phase_text = c_text(p1, 1024);
                   w.phase_value = p2 == nullptr ? 0 : *static_cast<const std::uint32_t*>(p2);
                   w.log.push_back("SPRP " + w.phase_text + " " + std::to_string(w.phase_value));
                   return api::err_ok;
               });
    serve_code(host, interface_slot, "IPRV",
               [](Environment_store& s, void* p1, void*, void*) -> Host_result
               {
                   if (p1 == nullptr)
                       return api::err_bad_argument;
                   Progress_window& w = s.progress;
                   w.position = *static_cast<const std::uint32_t*>(p1);
                   w.log.push_back("IPRV " + std::to_string(w.position));
                   // Positions may skip the mark, hence the >=: with cancel_at 50, steps to 40 and
                   // 60 raise the request at 60. A later, lower position does not take it back.
                   if (w.cancel_at && w.position >= *w.cancel_at)
                       w.cancel_requested = true;
                   return api::err_ok;
               });
    serve_code(host, interface_slot, "CANC",
               [](Environment_store& s, void*, void*, void*) -> Host_result
               {
                   s.progress.log.push_back("CANC");
                   // Asking does not clear the request, so asking again gives the same answer.
                   return s.progress.cancel_requested ? api::err_cancel : api::err_ok;
               });

    // ---- Interactive input.
    serve_code(host, interface_slot, "IPOI",
               [](Environment_store& s, void* p1, void*, void*) { return input_point(s, p1); });
    // The input functions repeat their code when they call take_answer, so a code that changes has
    // to change in both places.
    serve_code(host, interface_slot, "ILIN",
               [](Environment_store& s, void* p1, void*, void*) { return input_line(s, p1); });
    serve_code(host, interface_slot, "IARC",
               [](Environment_store& s, void* p1, void*, void*) { return input_arc(s, p1); });
    serve_code(host, interface_slot, "IPOL",
               [](Environment_store& s, void* p1, void*, void*) { return input_polygon(s, p1); });
}

} // namespace host

/*
 * Answers where a node of an element lies in plan by handing the question to a function chosen by
 * the node's kind. serve_node_kind fills a table kept in the host's stores, and the function
 * registered under 'NTOC' looks there on each call, so an answer entered later is found too.
 * install_node_slots renews that table, so it must run before other kinds are entered.
 */
#include "host/node_coordinates.h"

#include "platform/api/fourcc.h"
#include "platform/api/result_codes.h"

#include <cstring>
#include <map>
#include <memory>

namespace host
{

namespace api = platform::api;
namespace env = platform::api::environment;

namespace
{

constexpr std::uint32_t line_end_kind = 39;
constexpr std::uint32_t line_type = 19;

// The answer for each kind of node (a type of its own to be the host's store).
struct Node_table
{
    std::map<std::uint32_t, Node_answer> by_kind;
};

std::map<std::uint32_t, Node_answer>& table_of(Host& host)
{
    return host.stores().get<Node_table>().by_kind;
}

// The type is checked before the copy, since the bytes mean a line only for that type. For a line
// from (0,0) to (5,0), node 2 gives (5,0); node 0 or 3 is refused.
Host_result line_end(const Stored_element& element, std::uint16_t node, api::Coord_2d& at)
{
    if (element.record.header.type != line_type)
        return api::err_bad_argument;
    el::Line_record line;
    std::memcpy(static_cast<void*>(&line), &element.record, sizeof line);
    if (node == 1)
        at = api::Coord_2d{line.begin_x, line.begin_y};
    else if (node == 2)
        at = api::Coord_2d{line.end_x, line.end_y};
    else
        return api::err_bad_argument;
    return api::err_ok;
}

} // namespace

void serve_node_kind(Host& host, std::uint32_t kind, Node_answer answer)
{
    table_of(host)[kind] = std::move(answer);
}

void install_node_slots(Host& host)
{
    host.stores().renew<Node_table>();
    serve_node_kind(host, line_end_kind, &line_end);
    Host* self = &host;
    host.register_code(api::slot_host_goodies_call, api::fourcc("NTOC"),
                       [self](void* p1, void* p2, void*) -> Host_result
                       {
                           if (p1 == nullptr || p2 == nullptr)
                               return api::err_bad_argument;
                           env::Neighbour_record reference;
                           std::memcpy(&reference, p1, sizeof reference);
                           const auto& table = table_of(*self);
                           const auto answer = table.find(reference.kind);
                           if (answer == table.end())
                               return api::err_bad_argument;
                           const Stored_element* element =
                               element_store(*self).find(reference.guid);
                           if (element == nullptr)
                               return api::err_not_found;
                           api::Coord_2d at;
                           const Host_result result = answer->second(*element, reference.node, at);
                           // The caller's memory is written only on success, so a refusal leaves
                           // it as it was.
                           if (result == api::err_ok)
                               std::memcpy(p2, &at, sizeof at);
                           return result;
                       });
}

} // namespace host

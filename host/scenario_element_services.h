#pragma once

// What the fixture says of an element beyond its record, for the element services: whether it
// is watched from the start (as a tool of an earlier session asked), the answers of the host's
// yes/no questions about it and its list entries with their list data.
//
//   { "id": "b1", "type": "Object", ...,
//     "watched": true,                                     // edits of it are notified
//     "answers": { "133": true, "134": false, "306": 7 },   // yes, no, or the code to answer
//     "list_entries": [ { "words": [0, 4, 8], "selector": 0, "value": 2.5,
//                         "texts": ["a", "b", "c", "d", "e"], "answer": 0 } ] }
//
// A yes is the answer 0, a no the host's "not found"; a number is answered as it stands. An
// entry's selector says which slot gives its data (0: slot 200, 2: slot 202, 1: none), its texts
// (at most five, in the host's code page) fill the data record's fields in order and must fit
// them, and "answer" is what the data slot answers for it (0 unless given). A question other
// than 133, 134 and 306, a text too long for its field or a number that does not fit is refused
// with its place before the module loads.

#include "host/element_services_store.h"
#include "host/scenario_values.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace host
{

struct Fixture_services
{
    bool watched = false;
    std::map<std::size_t, Host_result> answers; // by slot: 133, 134, 306
    std::vector<Stored_list_entry> list_entries;
};

// Reads the element's "watched", "answers" and "list_entries" (any may be missing).
bool read_fixture_services(const nlohmann::json& element, Fixture_services& out,
                           const std::string& place, Scenario_problem& problem);

// Gives the placed element (its header as the host placed it) what the fixture says of it.
void set_up_fixture_services(Host& host, const Fixture_services& services,
                             const platform::api::Element_header& placed);

} // namespace host

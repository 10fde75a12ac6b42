#pragma once

// The library parts of the simulated project beyond their records: loading a part with its
// defaults, its details (slot 104), its section list (103), its parameter section built and
// written (93, 90 and 96 for 'PARD'), and the subtype questions 'CLST' and 'COMP'.
//
// A part's parameter section is the text of parameter_section_text (host/library_file.h) made
// from the part's current default sizes and list whenever it is read; writing a 'PARD' that
// reads back makes its sizes and parameters the part's defaults, one that does not is refused
// and changes nothing. Other sections are kept as written.
//
// 'CLST' (own id, subtype id) answers 0 when the part of the own id, or a part up its parent
// chain, has the subtype's main GUID (the first 38 characters of the id), or when the chain's
// last parent id, whose part is not loaded, has it; 'COMP' (subtype id, part id) answers
// ok_comp_match when the two main GUIDs are the same. Both answer err_not_found otherwise.

#include "host/host.h"
#include "host/project_store.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace host
{

// Adds the part to the project's library and makes its default sizes and parameter list the
// host's live defaults of the new index (environment store); answers the index.
std::int32_t add_library_part(Host& host, Project_part part);

// The default A and B of the part of the index as the host holds them now (1 and 1 when none
// were given).
std::pair<double, double> part_default_sizes(Host& host, std::int32_t index);

// Whether the part of the own id descends from the subtype ('CLST' above).
bool part_descends_from(const Project_store& store, const std::string& own_id,
                        const std::string& subtype_id);

// What the result document lists of the part beyond its name, file and type: its id and
// parent, its sizes as the host holds them now, the absolute-size detail, and where it was
// written.
void add_library_part_json(Host& host, std::int32_t index, nlohmann::ordered_json& out);

// Slots 90, 93, 96, 103, 104 and the codes 'CLST' and 'COMP'.
void install_library_part_slots(Host& host);

} // namespace host

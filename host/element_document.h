#pragma once

// The project's elements as the result document writes them: type, index, GUID, layer, story
// and what each type holds (geometry, heights, attributes by name, parameters). Written as a
// stream, so that a mesh of a million level points goes out point by point, one [x, y, z] a
// line, without a copy of the document in memory.

#include "host/element_store.h"
#include "host/json_stream.h"

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <string_view>

namespace host
{

// The scenario's ids of the elements, by GUID.
using Element_names = std::map<platform::api::Host_guid, std::string>;
Element_names element_names(const Element_store& store);

// One element in full.
void write_element(Json_stream& out, Host& host, const Stored_element& element,
                   const Element_names& names);
// One element by what names it (id, type, index, GUID), with where it stands in full.
void write_element_reference(Json_stream& out, const Stored_element& element,
                             const Element_names& names, std::string_view in_full);
// Every element of the project in full, in type and index order.
void write_elements(Json_stream& out, Host& host);

// The project's elements as a value in hand: the same as written.
nlohmann::ordered_json elements_result(Host& host);

// Where a step's entry that is written by reference says its element stands in full.
inline constexpr std::string_view in_full_key = "in_full";
inline constexpr std::string_view in_the_project = "project.elements";

} // namespace host

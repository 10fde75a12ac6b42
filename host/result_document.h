#pragma once

// The result document of a played scenario, written as a stream. Everything but the elements
// is small and is put together as a value first; the elements are written from the host's
// store as the document goes. An element is written in full once: the final project lists
// every element in full, and a step's created or changed entry names its element by id, type,
// index and GUID with "in_full": "project.elements" when the project still holds it as the step
// left it; an element the project no longer holds so (changed again later, deleted, undone) is
// written in full in the step, as it stood when the step ended.

#include "host/element_store.h"
#include "host/json_stream.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <vector>

namespace host
{

// What one played step changed, kept until the document is written.
struct Step_changes
{
    Element_changes changes;
    std::size_t mark = 0; // the element journal when the step ended
};

// Writes `document` (the scenario, the add-on, the steps, ..., the project) with the elements
// in place of the nulls that stand for them at steps[i].elements and project.elements. With
// `by_reference`, every element is written by reference only (the outline a summary reads).
// False when the stream fails.
bool write_result_document(Json_stream& out, Host& host, const nlohmann::ordered_json& document,
                           const std::vector<Step_changes>& steps, bool by_reference = false);

// A document read back, with each step's entry that refers to an element of the project
// replaced by that element in full.
void resolve_element_references(nlohmann::ordered_json& document);

} // namespace host

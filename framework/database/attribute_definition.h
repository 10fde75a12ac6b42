#pragma once

// Reading the entries of an attribute's definition (a composite's skins, a combination's layer
// states) from the host, within the size of the handle the host gives.

#include "framework/base/exception.h"
#include "platform/api/attribute_records.h"

#include <cstring>

#include <cstdint>
#include <vector>

namespace Archi_frame
{

// The definition of attribute (type, index); then the first `count` entries of the handle in
// `field`, copied into `entries`. False, with `entries` empty, when the host refuses, gives no
// handle there, or gives one too short for the count (a negative count included). Every
// handle of the definition is killed before the answer.
bool read_definition_entries(std::uint32_t type, std::int16_t index,
                             GSHandle platform::api::project::Attribute_definition::*field,
                             std::int32_t count, std::size_t entry_size,
                             std::vector<std::uint8_t>& entries);

// The same into a list of items made from each Entry in order; throws Archi_exception with
// an empty source and the message when the definition cannot be read, the list left empty.
template <class Entry, class Item>
void load_definition_list(std::uint32_t type, std::int16_t index,
                          GSHandle platform::api::project::Attribute_definition::*field,
                          std::int32_t count, const char* message, std::vector<Item>& items)
{
    items.clear();
    std::vector<std::uint8_t> bytes;
    if (!read_definition_entries(type, index, field, count, sizeof(Entry), bytes))
        throw Archi_exception("", message);
    for (std::size_t at = 0; at < bytes.size(); at += sizeof(Entry))
    {
        Entry entry;
        std::memcpy(&entry, bytes.data() + at, sizeof entry);
        items.emplace_back(entry);
    }
}

} // namespace Archi_frame

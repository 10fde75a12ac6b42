#pragma once

// Reading and writing typed fields of an element record by offset, and a memo field's bytes as
// a list of records: how the scenario reader fills elements and the result document reads them.

#include "platform/api/element_records.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace host
{

template <class T>
void put_field(platform::api::element::Element_record& record, std::size_t offset, const T& value)
{
    std::memcpy(reinterpret_cast<std::uint8_t*>(&record) + offset, &value, sizeof value);
}

template <class T>
T get_field(const platform::api::element::Element_record& record, std::size_t offset)
{
    T value{};
    std::memcpy(&value, reinterpret_cast<const std::uint8_t*>(&record) + offset, sizeof value);
    return value;
}

template <class T> std::string bytes_of(const std::vector<T>& items)
{
    return std::string(reinterpret_cast<const char*>(items.data()), items.size() * sizeof(T));
}

template <class T> std::vector<T> items_of(const std::optional<std::string>& bytes)
{
    std::vector<T> items;
    if (!bytes)
        return items;
    items.resize(bytes->size() / sizeof(T));
    if (!items.empty())
        std::memcpy(static_cast<void*>(items.data()), bytes->data(), items.size() * sizeof(T));
    return items;
}

} // namespace host

#pragma once

// The host function table: 344 plain function pointers (2752 bytes) that the host hands the
// add-on. A slot holds its function as the generic pointer type; the typed form of each slot
// is in slot_types.h, and slot_cast/slot_from convert between the two (a function pointer
// survives the round trip through another function pointer type unchanged).

#include "platform/api/slots.h"

#include <cstddef>
#include <type_traits>

namespace platform::api
{

using Host_function = void (*)();

struct Host_function_table
{
    Host_function slots[slot_count] = {};
};
static_assert(sizeof(Host_function_table) == 2752);
static_assert(std::is_trivially_copyable_v<Host_function_table>);
static_assert(sizeof(Host_function) == 8);

// The generic form of a typed slot function.
template <class Fn> Host_function slot_from(Fn fn)
{
    static_assert(std::is_pointer_v<Fn> && std::is_function_v<std::remove_pointer_t<Fn>>);
    return reinterpret_cast<Host_function>(fn);
}

// The typed form of a generic slot pointer.
template <class Fn> Fn slot_cast(Host_function fn)
{
    static_assert(std::is_pointer_v<Fn> && std::is_function_v<std::remove_pointer_t<Fn>>);
    return reinterpret_cast<Fn>(fn);
}

} // namespace platform::api

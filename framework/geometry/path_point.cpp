/*
 * Supplies the allocation and the arithmetic of path vertices. Single vertices are carved from
 * large blocks and recycled through a free list of the current thread, so taking or giving back a
 * slot needs no lock; only registering a new block does. Coordinates are left to the Archi_point
 * base, and the code here settles what becomes of the angle and the vertex id: operators that
 * return a new vertex go through plain, while the compound ones work in place.
 */
#include "framework/geometry/path_point.h"

#include <cmath>
#include <mutex>
#include <new>
#include <numbers>
#include <vector>

#include "framework/geometry/matrix.h"
#include "framework/geometry/polar.h"
#include "framework/geometry/rounding.h"

namespace Archi_frame
{

namespace
{

Archi_path_point plain(const Archi_point& point)
{
    return Archi_path_point(point, 0.0, 0);
}

// Under AddressSanitizer every vertex is its own allocation again, so that a vertex used after
// its path dropped it is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool pooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The feature test has its own nested #if because a compiler without __has_feature could not parse
// the call, even behind defined() in the same condition.
constexpr bool pooled = false;
#else
constexpr bool pooled = true;
#endif
#else
constexpr bool pooled = true;
#endif

// Free vertex slots of this thread, linked through the slots themselves. A slot freed by
// another thread joins that thread's list. Blocks are never returned: their slots serve the
// next paths, and the list of blocks keeps them reachable for leak checkers.
struct Free_slot
{
    Free_slot* next;
};
constexpr std::size_t slot_size = sizeof(Archi_path_point);
constexpr std::size_t slots_per_block = 4096;
// A free slot stores its link in the vertex's own memory, so a vertex must be at least as large as
// the link.
static_assert(slot_size >= sizeof(Free_slot));
thread_local Free_slot* free_slots = nullptr;

Free_slot* new_block()
{
    static std::mutex lock;
    // Never destroyed: slots may be in use while static objects are torn down.
    static auto* blocks = new std::vector<void*>();
    char* block = static_cast<char*>(::operator new(slot_size* slots_per_block));
    {
        const std::lock_guard guard(lock);
        // If the block cannot be recorded it is released and the exception passes on; free_slots
        // is still null then, as the caller assigns it only after a normal return.
        try
        {
            blocks->push_back(block);
        }
        catch (...)
        {
            ::operator delete(block);
            throw;
        }
    }
    // Linking from the last slot to the first makes the list hand out slots in ascending address
    // order.
    Free_slot* first = nullptr;
    for (std::size_t i = slots_per_block; i-- > 0;)
    {
        auto* slot = reinterpret_cast<Free_slot*>(block + i * slot_size);
        slot->next = first;
        first = slot;
    }
    return first;
}

} // namespace

void* Archi_path_point::operator new(std::size_t size)
{
    // A derived class of another size would not fit the slots and goes to the global heap.
    // operator delete must make the same test, or memory would return to the wrong allocator.
    if (!pooled || size != slot_size)
    {
        return ::operator new(size);
    }
    if (free_slots == nullptr)
    {
        free_slots = new_block();
    }
    // The link has to be read before the slot is handed out, because constructing the vertex
    // overwrites it.
    Free_slot* slot = free_slots;
    free_slots = slot->next;
    return slot;
}

void Archi_path_point::operator delete(void* memory, std::size_t size) noexcept
{
    if (memory == nullptr)
    {
        return;
    }
    if (!pooled || size != slot_size)
    {
        ::operator delete(memory);
        return;
    }
    // The slot goes to the head of the list, so the one freed last is reused first.
    auto* slot = static_cast<Free_slot*>(memory);
    slot->next = free_slots;
    free_slots = slot;
}

Archi_path_point::Archi_path_point(const Archi_point& point, double angle, std::uint32_t vertex_id)
    : Archi_point(point), vertex_id(vertex_id)
{
    set_angle(angle);
}

Archi_path_point::Archi_path_point(double x, double y, double z, double angle)
    : Archi_point(x, y, z)
{
    set_angle(angle);
}

Archi_path_point& Archi_path_point::operator=(const Archi_point& point)
{
    Archi_point::operator=(point);
    angle = 0.0;
    vertex_id = 0;
    return *this;
}

Archi_path_point& Archi_path_point::operator=(const Archi_polar& polar)
{
    Archi_point::operator=(polar);
    angle = 0.0;
    vertex_id = 0;
    return *this;
}

// The remainder keeps the sign of the value: 7.0 is stored as about 0.717 and -7.0 as about
// -0.717. Exactly one full turn becomes 0, which means a straight edge.
void Archi_path_point::set_angle(double value)
{
    // fmod answers an angle under a full turn unchanged; most are 0.
    constexpr double full_turn = 2.0 * std::numbers::pi;
    angle = std::fabs(value) < full_turn ? value : std::fmod(value, full_turn);
}

// The vertex id takes no part, so vertices read from different host elements can be equal.
bool Archi_path_point::operator==(const Archi_path_point& other) const
{
    return round_to_places(angle, 6) == round_to_places(other.angle, 6) &&
           Archi_point::operator==(other);
}

Archi_path_point Archi_path_point::operator+(const Archi_point& offset) const
{
    return plain(Archi_point::operator+(offset));
}

Archi_path_point Archi_path_point::operator+(const Archi_polar& offset) const
{
    return plain(Archi_point::operator+(offset));
}

Archi_path_point Archi_path_point::operator-(const Archi_point& offset) const
{
    return plain(Archi_point::operator-(offset));
}

Archi_path_point Archi_path_point::operator*(const Archi_matrix& matrix) const
{
    return plain(Archi_point::operator*(matrix));
}

Archi_path_point Archi_path_point::operator*(double factor) const
{
    return plain(Archi_point::operator*(factor));
}

Archi_path_point Archi_path_point::operator/(double divisor) const
{
    return plain(Archi_point::operator/(divisor));
}

// Redefined in this class so that the result is still a path vertex, with its angle and id
// untouched; moving a whole path relies on that.
Archi_path_point& Archi_path_point::operator+=(const Archi_point& offset)
{
    Archi_point::operator+=(offset);
    return *this;
}

Archi_path_point& Archi_path_point::operator-=(const Archi_point& offset)
{
    Archi_point::operator-=(offset);
    return *this;
}

Archi_path_point& Archi_path_point::operator*=(const Archi_matrix& matrix)
{
    Archi_point::operator*=(matrix);
    return *this;
}

Archi_path_point& Archi_path_point::operator*=(double factor)
{
    Archi_point::operator*=(factor);
    return *this;
}

Archi_path_point& Archi_path_point::operator/=(double divisor)
{
    Archi_point::operator/=(divisor);
    return *this;
}

} // namespace Archi_frame

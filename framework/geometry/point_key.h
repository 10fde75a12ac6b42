#pragma once

// Hash keys for points compared after rounding. Two points are equal (Archi_point::operator==)
// exactly when their coordinates rounded to 6 decimals are equal, so the rounded coordinates
// can key a hash table: look-ups among many points then cost one probe instead of a scan.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "framework/geometry/point.h"
#include "framework/geometry/rounding.h"

namespace Archi_frame
{

struct Archi_point_key
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    // False for a point with a coordinate that is not a number: such a point equals nothing.
    static bool make(const Archi_point& point, Archi_point_key& key)
    {
        key.x = round_to_places(point.get_x(), 6) + 0.0;
        key.y = round_to_places(point.get_y(), 6) + 0.0;
        key.z = round_to_places(point.get_z(), 6) + 0.0;
        return !std::isnan(key.x) && !std::isnan(key.y) && !std::isnan(key.z);
    }

    bool operator==(const Archi_point_key& other) const
    {
        return x == other.x && y == other.y && z == other.z;
    }
    // Lexicographic; used to put the two ends of a segment in a fixed order.
    bool operator<(const Archi_point_key& other) const
    {
        if (x != other.x)
        {
            return x < other.x;
        }
        if (y != other.y)
        {
            return y < other.y;
        }
        return z < other.z;
    }
};

struct Archi_point_key_hash
{
    std::size_t operator()(const Archi_point_key& key) const
    {
        const std::hash<double> h;
        std::size_t seed = h(key.x);
        seed ^= h(key.y) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
        seed ^= h(key.z) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
        return seed;
    }
};

// The first index stored for each key, in one flat table with open addressing: building and
// probing touch contiguous memory and allocate once, so large contours stay cheap per vertex.
class Archi_point_key_index
{
  public:
    explicit Archi_point_key_index(std::size_t expected)
    {
        std::size_t size = 16;
        while (size < 2 * expected)
        {
            size *= 2;
        }
        slots.resize(size);
    }

    // Keeps the index already stored for an equal key.
    void insert(const Archi_point_key& key, std::int32_t index)
    {
        for (std::size_t at = first_slot(key);; at = (at + 1) & (slots.size() - 1))
        {
            Slot& slot = slots[at];
            if (slot.index < 0)
            {
                slot.key = key;
                slot.index = index;
                return;
            }
            if (slot.key == key)
            {
                return;
            }
        }
    }

    // The stored index, -1 when the key is not there.
    std::int32_t find(const Archi_point_key& key) const
    {
        for (std::size_t at = first_slot(key);; at = (at + 1) & (slots.size() - 1))
        {
            const Slot& slot = slots[at];
            if (slot.index < 0)
            {
                return -1;
            }
            if (slot.key == key)
            {
                return slot.index;
            }
        }
    }

  private:
    struct Slot
    {
        Archi_point_key key;
        std::int32_t index = -1;
    };

    std::size_t first_slot(const Archi_point_key& key) const
    {
        return Archi_point_key_hash()(key) & (slots.size() - 1);
    }

    // At most half full, so every probe ends at an empty slot.
    std::vector<Slot> slots;
};

} // namespace Archi_frame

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

// The first index stored for each key, in a flat table with open addressing: one allocation,
// and each probe reads one small slot, so large contours stay cheap per vertex.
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
        entries.reserve(expected);
    }

    // Keeps the index already stored for an equal key.
    void insert(const Archi_point_key& key, std::int32_t index)
    {
        const std::size_t hash = Archi_point_key_hash()(key);
        const auto tag = static_cast<std::uint32_t>(hash >> 32);
        for (std::size_t at = hash & (slots.size() - 1);; at = (at + 1) & (slots.size() - 1))
        {
            Slot& slot = slots[at];
            if (slot.entry < 0)
            {
                slot.tag = tag;
                slot.entry = static_cast<std::int32_t>(entries.size());
                entries.push_back(Entry{key, index});
                return;
            }
            if (slot.tag == tag && entries[static_cast<std::size_t>(slot.entry)].key == key)
            {
                return;
            }
        }
    }

    // The stored index, -1 when the key is not there.
    std::int32_t find(const Archi_point_key& key) const
    {
        const std::size_t hash = Archi_point_key_hash()(key);
        const auto tag = static_cast<std::uint32_t>(hash >> 32);
        for (std::size_t at = hash & (slots.size() - 1);; at = (at + 1) & (slots.size() - 1))
        {
            const Slot& slot = slots[at];
            if (slot.entry < 0)
            {
                return -1;
            }
            const Entry& entry = entries[static_cast<std::size_t>(slot.entry)];
            if (slot.tag == tag && entry.key == key)
            {
                return entry.index;
            }
        }
    }

  private:
    struct Slot
    {
        std::uint32_t tag = 0;
        std::int32_t entry = -1;
    };
    struct Entry
    {
        Archi_point_key key;
        std::int32_t index;
    };

    // At most half full, so every probe ends at an empty slot.
    std::vector<Slot> slots;
    std::vector<Entry> entries;
};

} // namespace Archi_frame

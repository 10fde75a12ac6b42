#pragma once

// The bucket fill of the envelope's box indexes (the contour's bands of y, the terrain's grid
// cells): a count and a fill, no sort. Entry k lies in every bucket its span covers; an entry
// whose span covers too many is kept apart instead, for the index to offer to every query.

#include <cstddef>
#include <cstdint>
#include <vector>

struct envelope_buckets
{
    std::vector<std::uint32_t> starts; // per bucket where its entries start, and the end
    std::vector<std::uint32_t> entries;
    std::vector<std::uint32_t> apart; // ascending

    // `covers(k, f)` calls f(bucket) for every bucket entry k's span covers, or answers false,
    // calling nothing, when the span covers too many; it is asked twice per entry and must
    // answer the same both times.
    template <class Covers> void fill(std::size_t count, std::size_t buckets, Covers covers)
    {
        starts.assign(buckets + 1, 0);
        entries.clear();
        apart.clear();
        for (std::size_t k = 0; k < count; ++k)
        {
            if (!covers(k, [this](std::size_t b) { ++starts[b + 1]; }))
                apart.push_back(std::uint32_t(k));
        }
        for (std::size_t b = 1; b < starts.size(); ++b)
            starts[b] += starts[b - 1];
        entries.resize(starts.back());
        std::vector<std::uint32_t> next(starts.begin(), starts.end() - 1);
        std::size_t kept = 0;
        for (std::size_t k = 0; k < count; ++k)
        {
            if (kept < apart.size() && apart[kept] == k)
            {
                ++kept;
                continue;
            }
            covers(k, [&](std::size_t b) { entries[next[b]++] = std::uint32_t(k); });
        }
    }
};

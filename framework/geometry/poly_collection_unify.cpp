// The union pass of a polygon collection.
//
// The passes go round the collection: each takes the first polygon, merges into it every later
// one that overlaps the union so far, and puts the result at the end. Seen as a ring, a pass
// leaves every polygon where it was, its union in the first polygon's place, and moves the
// start one place on. So the polygons stay at the places they entered at, and the walk keeps:
// - each polygon's box in an R-tree (Archi_box_tree), so that a pass looks only at the polygons
//   whose boxes meet its union's, taken in ring order behind the start;
// - which polygons' passes still have to be played. A pass that merged nothing will merge
//   nothing again until a new union appears near its polygon, so it is passed over in one step
//   (counted as the quiet pass it is) with the live places counted in a Fenwick tree;
// and so costs about k log k for k polygons instead of a round of k passes over all of them
// after every merge, with the same unions in the same order.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <queue>
#include <set>
#include <utility>
#include <vector>

#include "framework/geometry/box.h"
#include "framework/geometry/box_tree.h"
#include "framework/geometry/poly_collection.h"
#include "framework/geometry/polygon.h"

namespace Archi_frame
{

namespace
{

// Boxes further apart than this cannot hold polygons that overlap or touch.
constexpr double box_margin = 1e-5;

// Counts of live places, with the place of the n-th live one.
class Live_places
{
  public:
    explicit Live_places(std::size_t count) : tree(count + 1, 0), total(count)
    {
        for (std::size_t i = 1; i <= count; ++i)
        {
            tree[i] += 1;
            const std::size_t parent = i + (i & (0 - i));
            if (parent <= count)
            {
                tree[parent] += tree[i];
            }
        }
    }

    void remove(std::size_t place)
    {
        --total;
        for (std::size_t i = place + 1; i < tree.size(); i += i & (0 - i))
        {
            --tree[i];
        }
    }

    std::size_t size() const { return total; }

    // Live places before the place.
    std::size_t before(std::size_t place) const
    {
        std::size_t n = 0;
        for (std::size_t i = place; i > 0; i -= i & (0 - i))
        {
            n += tree[i];
        }
        return n;
    }

    // The live place with `rank` live places before it (rank < size).
    std::size_t nth(std::size_t rank) const
    {
        std::size_t place = 0;
        std::size_t step = 1;
        while (step * 2 < tree.size())
        {
            step *= 2;
        }
        for (; step > 0; step /= 2)
        {
            if (place + step < tree.size() && tree[place + step] <= rank)
            {
                place += step;
                rank -= tree[place];
            }
        }
        return place;
    }

    // The live place `steps` live places on from the live place `from`, round the ring.
    std::size_t advance(std::size_t from, std::size_t steps) const
    {
        return nth((before(from) + steps) % total);
    }

    // Live places from `from` up to `to` (excluded) round the ring.
    std::size_t between(std::size_t from, std::size_t to) const
    {
        const std::size_t a = before(from);
        const std::size_t b = before(to);
        return a <= b ? b - a : total - a + b;
    }

  private:
    std::vector<std::size_t> tree;
    std::size_t total;
};

// The collection's polygons at their places in the ring, with the bookkeeping of the walk.
class Merge_ring
{
  public:
    explicit Merge_ring(std::vector<std::unique_ptr<Archi_polygon>>& polygons)
        : shapes(std::move(polygons)), tree(bounds_of(shapes), box_margin), live(shapes.size())
    {
        for (std::size_t i = 0; i < shapes.size(); ++i)
        {
            pending.insert(pending.end(), i);
        }
        seen.assign(shapes.size(), 0);
    }

    // Plays the passes until a whole round of them merges nothing; the polygons in their
    // final order into the list.
    void run(std::vector<std::unique_ptr<Archi_polygon>>& polygons)
    {
        std::size_t start = 0;
        std::size_t quiet = 0;
        while (live.size() >= 2 && quiet < live.size())
        {
            // The passes up to the next polygon that has one to play are quiet.
            const std::size_t remaining = live.size() - quiet;
            if (pending.empty())
            {
                start = live.advance(start, remaining);
                break;
            }
            auto next = pending.lower_bound(start);
            const std::size_t place = next != pending.end() ? *next : *pending.begin();
            const std::size_t skipped = live.between(start, place);
            if (skipped >= remaining)
            {
                start = live.advance(start, remaining);
                break;
            }
            quiet += skipped;
            quiet = pass(place) ? 0 : quiet + 1;
            start = live.advance(place, 1);
        }
        polygons.clear();
        polygons.reserve(live.size());
        for (std::size_t k = 0; k < shapes.size(); ++k)
        {
            std::unique_ptr<Archi_polygon>& shape = shapes[(start + k) % shapes.size()];
            if (shape)
            {
                polygons.push_back(std::move(shape));
            }
        }
    }

  private:
    static std::vector<Archi_box> bounds_of(const std::vector<std::unique_ptr<Archi_polygon>>& list)
    {
        std::vector<Archi_box> bounds;
        bounds.reserve(list.size());
        for (const auto& p : list)
        {
            bounds.push_back(p->get_bounds());
        }
        return bounds;
    }

    // Ring distance of a place behind the place of the pass.
    std::size_t behind(std::size_t from, std::size_t place) const
    {
        return (place + shapes.size() - from) % shapes.size();
    }

    // The pass from the polygon at the place; true when it merged any.
    bool pass(std::size_t from)
    {
        ++stamp;
        seen[from] = stamp;
        using candidate = std::pair<std::size_t, std::size_t>; // (distance, place)
        std::priority_queue<candidate, std::vector<candidate>, std::greater<candidate>> queue;
        std::size_t reached = 0;
        std::vector<std::size_t> hits;
        auto gather = [&](const Archi_box& box)
        {
            tree.meeting(box, hits);
            for (const std::size_t place : hits)
            {
                const std::size_t distance = behind(from, place);
                if (seen[place] != stamp && distance > reached)
                {
                    seen[place] = stamp;
                    queue.emplace(distance, place);
                }
            }
        };

        const Archi_polygon& first = *shapes[from];
        std::unique_ptr<Archi_polygon> grown;
        Archi_box grown_box = tree.box_of(from);
        std::vector<std::size_t> merged;
        gather(grown_box);
        while (!queue.empty())
        {
            const auto [distance, place] = queue.top();
            queue.pop();
            reached = distance;
            const Archi_polygon& current = grown ? *grown : first;
            const Archi_polygon& q = *shapes[place];
            if (!grown_box.meets_2d(tree.box_of(place), box_margin) || !current.overlaps(q))
            {
                continue;
            }
            auto next = std::make_unique<Archi_polygon>();
            if (current.unify(q, *next))
            {
                grown = std::move(next);
                grown_box = grown->get_bounds();
                merged.push_back(place);
                gather(grown_box);
            }
        }
        if (!grown)
        {
            pending.erase(from);
            return false;
        }

        for (const std::size_t place : merged)
        {
            tree.remove(place);
            shapes[place].reset();
            pending.erase(place);
            live.remove(place);
        }
        shapes[from] = std::move(grown);
        tree.replace(from, grown_box);
        // The new union may merge with polygons whose passes merged nothing so far: their
        // passes, and its own (the tree gives it too), are played again.
        tree.meeting(grown_box, hits);
        pending.insert(hits.begin(), hits.end());
        return true;
    }

    std::vector<std::unique_ptr<Archi_polygon>> shapes; // null once merged into another
    Archi_box_tree tree;
    Live_places live;
    // The places whose pass may merge something.
    std::set<std::size_t> pending;
    // The pass that last queued each place.
    std::vector<std::size_t> seen;
    std::size_t stamp = 0;
};

} // namespace

void Archi_poly_collection::unify()
{
    if (polygons.size() < 2)
    {
        return;
    }
    // A union the library cannot compute throws; the collection is then put back as it was, not
    // left half merged.
    Archi_poly_collection before(*this);
    try
    {
        merge_overlapping();
    }
    catch (...)
    {
        polygons = std::move(before.polygons);
        throw;
    }
}

void Archi_poly_collection::merge_overlapping()
{
    Merge_ring ring(polygons);
    ring.run(polygons);
}

} // namespace Archi_frame

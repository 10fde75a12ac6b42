// The union pass of the collection against the plain pass-by-pass walk it replaces: on random
// layouts of rectangles and triangles (overlapping, touching, nested, far apart) both give the
// same polygons with the same vertices in the same order.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "framework/geometry/box.h"
#include "framework/geometry/path.h"
#include "framework/geometry/poly_collection.h"
#include "framework/geometry/polygon.h"

using namespace Archi_frame;

namespace
{

using Owned = std::vector<std::unique_ptr<Archi_polygon>>;

bool boxes_meet(const Archi_box& a, const Archi_box& b)
{
    for (std::uint32_t axis = 0; axis < 2; ++axis)
        if (a.get_max(axis) + 1e-5 < b.get_min(axis) || b.get_max(axis) + 1e-5 < a.get_min(axis))
            return false;
    return true;
}

// The walk as it was: pass after pass from the first polygon, each merging every later one
// that overlaps the union so far and moving it to the end, until a whole round merges nothing.
void reference_unify(Owned& polygons)
{
    std::size_t quiet_passes = 0;
    while (polygons.size() >= 2 && quiet_passes < polygons.size())
    {
        const std::size_t count = polygons.size();
        const Archi_polygon& first = *polygons.front();
        std::unique_ptr<Archi_polygon> grown;
        Archi_box grown_box = first.get_bounds();
        std::vector<bool> merged(count, false);
        for (std::size_t i = 1; i < count; ++i)
        {
            const Archi_polygon& current = grown ? *grown : first;
            const Archi_polygon& q = *polygons[i];
            if (!boxes_meet(grown_box, q.get_bounds()) || !current.overlaps(q))
                continue;
            auto next = std::make_unique<Archi_polygon>();
            if (current.unify(q, *next))
            {
                grown = std::move(next);
                grown_box = grown->get_bounds();
                merged[i] = true;
            }
        }
        Owned rest;
        for (std::size_t i = 1; i < count; ++i)
            if (!merged[i])
                rest.push_back(std::move(polygons[i]));
        if (grown)
            polygons.front() = std::move(grown);
        rest.push_back(std::move(polygons.front()));
        polygons = std::move(rest);
        quiet_passes = polygons.size() < count ? 0 : quiet_passes + 1;
    }
}

// Every vertex of every contour, as text, so that a difference shows where it lies.
std::string describe(const Archi_polygon& p)
{
    std::string text;
    for (std::int32_t k = 0; k <= p.hole_count(); ++k)
    {
        const Archi_polygon& contour = k == 0 ? p : p.get_hole(k);
        text += k == 0 ? "[" : " hole [";
        for (std::int32_t i = 0; i < contour.vertex_count(0); ++i)
            text += "(" + std::to_string(contour.get_vertex(i).get_x()) + " " +
                    std::to_string(contour.get_vertex(i).get_y()) + ")";
        text += "]";
    }
    return text;
}

Archi_polygon random_shape(std::mt19937& random, double extent, double largest)
{
    // Whole and half coordinates make touching edges and shared corners common.
    std::uniform_int_distribution<int> place(0, int(2 * extent));
    std::uniform_int_distribution<int> size(1, int(2 * largest));
    const double x = place(random) / 2.0;
    const double y = place(random) / 2.0;
    const double w = size(random) / 2.0;
    const double h = size(random) / 2.0;
    if (random() % 4 == 0)
        return Archi_polygon(Archi_path({{x, y, 0}, {x + w, y, 0}, {x, y + h, 0}}, true));
    return Archi_polygon(Archi_path({{x, y, 0}, {x + w, y, 0}, {x + w, y + h, 0}, {x, y + h, 0}},
                                    true));
}

struct Layout
{
    const char* name;
    int count;
    double extent;  // the side of the square the shapes start in
    double largest; // the largest side of a shape
};

TEST(PolyCollectionUnify, GivesWhatThePassByPassWalkGives)
{
    const Layout layouts[] = {
        {"sparse", 60, 100, 4},
        {"clusters", 60, 30, 5},
        {"dense", 40, 10, 4},
        {"few", 5, 6, 3},
        {"strips", 80, 60, 12},
        {"crowd", 150, 40, 3},
    };
    for (const Layout& layout : layouts)
    {
        for (unsigned seed = 1; seed <= 12; ++seed)
        {
            std::mt19937 random(seed);
            std::vector<Archi_polygon> shapes;
            for (int i = 0; i < layout.count; ++i)
                shapes.push_back(random_shape(random, layout.extent, layout.largest));

            Owned expected;
            for (const Archi_polygon& shape : shapes)
                expected.push_back(std::make_unique<Archi_polygon>(shape));
            reference_unify(expected);

            Archi_poly_collection collection(shapes);
            collection.unify();
            const std::string where = std::string(layout.name) + " seed " + std::to_string(seed);
            ASSERT_EQ(std::size_t(collection.size()), expected.size()) << where;
            for (std::size_t i = 0; i < expected.size(); ++i)
                EXPECT_EQ(describe(*collection.get_polygon(std::int32_t(i))),
                          describe(*expected[i]))
                    << where << ", polygon " << i;
        }
    }
}

} // namespace

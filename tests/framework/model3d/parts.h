#pragma once

// Vertices, edges and polygons of the 3D model that live for a test, linked as a body links
// them.

#include "framework/model3d/3d_edge.h"
#include "framework/model3d/3d_polygon.h"
#include "framework/model3d/3d_vertex.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace model3d_parts
{

using namespace Archi_frame;

// Vertices and edges that live for a test, linked as a body links them.
struct Parts
{
    std::deque<Archi_3d_polygon> polygons;
    std::deque<Archi_3d_vertex> vertices;
    std::deque<Archi_3d_edge> edges;

    Archi_3d_vertex* vertex(const Archi_point& point)
    {
        vertices.emplace_back(std::uint32_t(vertices.size() + 1), point);
        return &vertices.back();
    }
    Archi_3d_edge* edge(Archi_3d_vertex* a, Archi_3d_vertex* b)
    {
        edges.emplace_back(std::uint32_t(edges.size() + 1), 0u, std::uint16_t(0));
        Archi_3d_edge* e = &edges.back();
        for (Archi_3d_vertex* v : {a, b})
        {
            e->add_vertex(v);
            v->add_edge(e);
        }
        return e;
    }
    Archi_3d_edge* edge(const Archi_point& a, const Archi_point& b)
    {
        Archi_3d_vertex* first = vertex(a);
        return edge(first, vertex(b));
    }
    // A face through the vertices in order, each edge made anew unless one joins the two
    // vertices already (then it is run along in whichever direction it has).
    Archi_3d_polygon* face(const std::vector<Archi_3d_vertex*>& loop)
    {
        polygons.emplace_back(std::uint32_t(polygons.size() + 1), 0u, std::uint16_t(0),
                              Archi_point(0, 0, 1), std::uint16_t(0));
        Archi_3d_polygon* polygon = &polygons.back();
        for (std::size_t i = 0; i < loop.size(); ++i)
        {
            Archi_3d_vertex* a = loop[i];
            Archi_3d_vertex* b = loop[(i + 1) % loop.size()];
            Archi_3d_edge* found = nullptr;
            bool reversed = false;
            for (Archi_3d_edge& e : edges)
            {
                const auto& ends = e.get_vertices();
                if (ends[0] == a && ends[1] == b)
                    found = &e;
                else if (ends[0] == b && ends[1] == a)
                {
                    found = &e;
                    reversed = true;
                }
            }
            if (found == nullptr)
                found = edge(a, b);
            found->add_polygon(polygon);
            polygon->add_edge(found, reversed);
        }
        return polygon;
    }
};

inline void expect_point(const Archi_point& actual, double x, double y, double z)
{
    EXPECT_NEAR(actual.x, x, 1e-12);
    EXPECT_NEAR(actual.y, y, 1e-12);
    EXPECT_NEAR(actual.z, z, 1e-12);
}

} // namespace model3d_parts

#pragma once

// The reference pipeline for an XYZ survey import, built only from well-kept libraries: the whole
// file read at once and parsed with std::from_chars, boost::geometry::convex_hull for the outline,
// and CGAL's Constrained_Delaunay_triangulation_2 range-inserting the points with the hull as the
// constraint. Shared by the in-process benchmark and the whole-process reference program.

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/multi_point.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace xyz_reference
{

namespace bg = boost::geometry;
using Plan_point = bg::model::d2::point_xy<double>;

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Vertex_base = CGAL::Triangulation_vertex_base_with_info_2<std::uint32_t, Kernel>;
using Face_base = CGAL::Constrained_triangulation_face_base_2<Kernel>;
using Data_structure = CGAL::Triangulation_data_structure_2<Vertex_base, Face_base>;
using Reference_cdt =
    CGAL::Constrained_Delaunay_triangulation_2<Kernel, Data_structure, CGAL::Exact_predicates_tag>;

struct Reference_point
{
    double x;
    double y;
    double z;
};

inline std::vector<Reference_point> parse_reference(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::string text(std::size_t(in.tellg()), '\0');
    in.seekg(0);
    in.read(text.data(), std::streamsize(text.size()));
    std::vector<Reference_point> points;
    points.reserve(std::size_t(std::count(text.begin(), text.end(), '\n')));
    const char* at = text.data() + text.find('\n') + 1;
    const char* end = text.data() + text.size();
    while (at < end)
    {
        Reference_point point{};
        for (double* value : {&point.x, &point.y, &point.z})
        {
            at = std::from_chars(at, end, *value).ptr;
            if (at < end && (*at == ',' || *at == '\n'))
                ++at;
        }
        points.push_back(point);
    }
    return points;
}

inline std::vector<Plan_point> hull_reference(const std::vector<Reference_point>& points)
{
    bg::model::multi_point<Plan_point> cloud;
    cloud.reserve(points.size());
    for (const Reference_point& point : points)
        cloud.emplace_back(point.x, point.y);
    bg::model::polygon<Plan_point> hull;
    bg::convex_hull(cloud, hull);
    std::vector<Plan_point> ring(hull.outer().begin(), hull.outer().end());
    ring.pop_back();
    return ring;
}

// The points range-inserted with their index (CGAL sorts them spatially), the hull as the
// constraint.
inline std::size_t mesh_reference(const std::vector<Reference_point>& points,
                           const std::vector<Plan_point>& hull)
{
    std::vector<std::pair<Kernel::Point_2, std::uint32_t>> items;
    items.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        items.emplace_back(Kernel::Point_2(points[i].x, points[i].y), std::uint32_t(i));
    Reference_cdt cdt;
    cdt.insert(items.begin(), items.end());
    std::vector<Kernel::Point_2> ring;
    for (const Plan_point& p : hull)
        ring.emplace_back(p.x(), p.y());
    cdt.insert_constraint(ring.begin(), ring.end(), true);
    return cdt.number_of_faces();
}

} // namespace xyz_reference

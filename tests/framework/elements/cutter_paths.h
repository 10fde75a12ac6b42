#pragma once

// Cutting paths for the cutter tests, written to the cutters' contract: a polyline running
// left to right (a straight line is one of two points), its first and last pieces going on
// without end, so that it parts the plan in two: side 2 above it (left of its way), side 1
// below. Crossings with straight and arc edges are found edge by edge; a vertex on the path
// counts as a crossing of the edge that starts there when the contour passes through, and not
// at all when it only touches. A scripted path hands out given crossings instead.

#include "framework/elements/elem_cutter.h"
#include "framework/geometry/arc_edge.h"
#include "framework/geometry/path_point.h"
#include "framework/geometry/polygon.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

namespace cutter_test
{

using namespace Archi_frame;

class Polyline_path : public Archi_cutting_path
{
  public:
    explicit Polyline_path(std::vector<Archi_point> points) : points(std::move(points)) {}

    std::int32_t side_of(const Archi_path_point& point) override
    {
        const double d = point.get_y() - height_at(point.get_x());
        return d > tolerance ? 2 : (d < -tolerance ? 1 : 0);
    }

    void find_crossings(const Archi_cut_contours& contours, Archi_cut_nodes& nodes) override
    {
        for (std::size_t c = 0; c < contours.size(); ++c)
        {
            const Archi_polygon& contour = *contours[c];
            const std::int32_t count = contour.vertex_count(0);
            for (std::int32_t e = 0; e < count; ++e)
                edge_crossings(contour, static_cast<std::int32_t>(c), e, nodes);
        }
    }

    void append_course(Archi_polygon& piece, const Archi_cut_position& from,
                       const Archi_cut_position& to, std::int32_t) override
    {
        const bool forward = from.sub < to.sub || (from.sub == to.sub && from.offset < to.offset);
        if (forward)
        {
            for (std::int32_t k = from.sub + 1; k <= to.sub; ++k)
                piece.add_point(points[static_cast<std::size_t>(k)]);
        }
        else
        {
            for (std::int32_t k = from.sub; k > to.sub; --k)
                piece.add_point(points[static_cast<std::size_t>(k)]);
        }
    }

    // The region of the side, closed far beyond the given reach, as an oracle's operand.
    Archi_polygon side_region(std::int32_t side, double reach) const
    {
        Archi_path region;
        region.add_point(Archi_point(-reach, height_at(-reach), 0));
        for (const Archi_point& p : points)
            region.add_point(p);
        region.add_point(Archi_point(reach, height_at(reach), 0));
        double far = 0;
        for (std::int32_t i = 0; i < region.vertex_count(); ++i)
            far = std::fmax(far, std::fabs(region.get_vertex(i).get_y()));
        far += reach;
        const double y = side == 2 ? far : -far;
        region.add_point(Archi_point(reach, y, 0));
        region.add_point(Archi_point(-reach, y, 0));
        return Archi_polygon(region);
    }

    double height_at(double x) const
    {
        std::size_t j = 0;
        while (j + 2 < points.size() && x > points[j + 1].get_x())
            ++j;
        const Archi_point& a = points[j];
        const Archi_point& b = points[j + 1];
        return a.get_y() + (b.get_y() - a.get_y()) * (x - a.get_x()) / (b.get_x() - a.get_x());
    }

  private:
    static constexpr double tolerance = 1e-9;

    std::int32_t pieces() const { return static_cast<std::int32_t>(points.size()) - 1; }

    // The path's piece j holds the parameter u (0 at point j, 1 at point j + 1); the first
    // and last go on without end.
    bool on_piece(std::int32_t j, double u) const
    {
        const bool open_start = j == 0;
        const bool open_end = j == pieces() - 1;
        return (open_start || u >= 0.0) && (open_end || u < 1.0);
    }

    void add(Archi_cut_nodes& nodes, std::int32_t contour, std::int32_t edge, double along,
             std::int32_t piece, double u, const Archi_point& at) const
    {
        auto node = std::make_unique<Archi_cut_node>();
        node->contour = {contour, edge, 0, along};
        node->path = {0, 0, piece, u};
        node->point = at;
        node->side = 0;
        nodes.push_back(std::move(node));
    }

    // The piece of the path over x, the first and last taking everything beyond.
    std::int32_t piece_at(double x) const
    {
        std::int32_t j = 0;
        while (j + 1 < pieces() && x >= points[static_cast<std::size_t>(j + 1)].get_x())
            ++j;
        return j;
    }

    double parameter_on(std::int32_t j, const Archi_point& p) const
    {
        const Archi_point& a = points[static_cast<std::size_t>(j)];
        const Archi_point& b = points[static_cast<std::size_t>(j + 1)];
        return (p.get_x() - a.get_x()) / (b.get_x() - a.get_x());
    }

    // The first side other than 0 met from vertex `from` stepping by `step` around the contour.
    std::int32_t side_near(const Archi_polygon& contour, std::int32_t from, std::int32_t step)
    {
        const std::int32_t count = contour.vertex_count(0);
        for (std::int32_t i = 1; i < count; ++i)
        {
            const std::int32_t side = side_of(contour.get_vertex(from + step * i));
            if (side != 0)
                return side;
        }
        return 0;
    }

    void edge_crossings(const Archi_polygon& contour, std::int32_t c, std::int32_t e,
                        Archi_cut_nodes& nodes)
    {
        const Archi_arc_edge edge = contour.get_edge(e, false);
        const Archi_point a = edge.get_start();
        const Archi_point b = edge.get_end();
        if (side_of(contour.get_vertex(e)) == 0)
        {
            // Through the vertex when the contour comes from one side and goes to the other.
            const std::int32_t before = side_near(contour, e, -1);
            const std::int32_t after = side_near(contour, e, 1);
            if (before != 0 && after != 0 && before != after)
            {
                const std::int32_t j = piece_at(a.get_x());
                add(nodes, c, e, 0.0, j, parameter_on(j, a), a);
            }
        }
        if (edge.is_straight())
        {
            for (std::int32_t j = 0; j < pieces(); ++j)
            {
                const Archi_point& p = points[static_cast<std::size_t>(j)];
                const Archi_point& q = points[static_cast<std::size_t>(j + 1)];
                const double dx = b.get_x() - a.get_x();
                const double dy = b.get_y() - a.get_y();
                const double ex = q.get_x() - p.get_x();
                const double ey = q.get_y() - p.get_y();
                const double den = dx * ey - dy * ex;
                if (std::fabs(den) < 1e-15)
                    continue;
                const double wx = p.get_x() - a.get_x();
                const double wy = p.get_y() - a.get_y();
                const double t = (wx * ey - wy * ex) / den;
                const double u = (wx * dy - wy * dx) / den;
                if (t <= 1e-12 || t >= 1.0 - 1e-12 || !on_piece(j, u))
                    continue;
                add(nodes, c, e, t, j, u, Archi_point(a.get_x() + t * dx, a.get_y() + t * dy, 0));
            }
            return;
        }
        const Archi_point centre = edge.get_centre();
        const double radius = edge.radius(true);
        const double whole = std::fabs(edge.get_angle());
        for (std::int32_t j = 0; j < pieces(); ++j)
        {
            const Archi_point& p = points[static_cast<std::size_t>(j)];
            const Archi_point& q = points[static_cast<std::size_t>(j + 1)];
            const double ex = q.get_x() - p.get_x();
            const double ey = q.get_y() - p.get_y();
            const double fx = p.get_x() - centre.get_x();
            const double fy = p.get_y() - centre.get_y();
            const double qa = ex * ex + ey * ey;
            const double qb = 2 * (fx * ex + fy * ey);
            const double qc = fx * fx + fy * fy - radius * radius;
            const double disc = qb * qb - 4 * qa * qc;
            if (disc <= 1e-12)
                continue;
            for (const double u :
                 {(-qb - std::sqrt(disc)) / (2 * qa), (-qb + std::sqrt(disc)) / (2 * qa)})
            {
                if (!on_piece(j, u))
                    continue;
                const Archi_point at(p.get_x() + u * ex, p.get_y() + u * ey, 0);
                const double sweep = edge.get_angle() > 0 ? counterclockwise_sweep(centre, a, at)
                                                          : clockwise_sweep(centre, a, at);
                if (sweep <= 1e-9 || sweep >= whole - 1e-9)
                    continue;
                add(nodes, c, e, sweep / whole, j, u, at);
            }
        }
    }

    std::vector<Archi_point> points;
};

// The polyline's sides and course, with the crossings given.
class Scripted_path : public Polyline_path
{
  public:
    Scripted_path(std::vector<Archi_point> points, std::vector<Archi_cut_node> crossings)
        : Polyline_path(std::move(points)), crossings(std::move(crossings))
    {
    }

    void find_crossings(const Archi_cut_contours&, Archi_cut_nodes& nodes) override
    {
        for (const Archi_cut_node& node : crossings)
            nodes.push_back(std::make_unique<Archi_cut_node>(node));
    }

  private:
    std::vector<Archi_cut_node> crossings;
};

// A node on contour c, edge e at offset t, at path piece j and offset u, with the side code.
inline Archi_cut_node crossing(std::int32_t c, std::int32_t e, double t, std::int32_t j, double u,
                               const Archi_point& at, std::int32_t side = 0, std::int32_t sub = 0)
{
    Archi_cut_node node;
    node.contour = {c, e, sub, t};
    node.path = {0, 0, j, u};
    node.point = at;
    node.side = side;
    return node;
}

// A path of vertices, closed.
inline Archi_polygon outline(const std::vector<Archi_path_point>& vertices)
{
    Archi_path path;
    for (const Archi_path_point& v : vertices)
        path.add_vertex(v);
    return Archi_polygon(path);
}

inline Archi_path_point at(double x, double y, double angle = 0.0)
{
    return Archi_path_point(x, y, 0, angle);
}

} // namespace cutter_test

#include "framework/elements/poly_cutter.h"

#include "framework/geometry/arc_edge.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <tuple>

namespace Archi_frame
{

namespace
{

// Crossings closer than this along the same piece of the path count as one place.
constexpr double same_place = 1e-6;
constexpr double full_turn = 2.0 * std::numbers::pi;

std::int32_t opposite_of(std::int32_t side)
{
    return side == 1 ? 2 : (side == 2 ? 1 : 0);
}

// The central angle from the edge's start to the point on it, signed as the edge's angle and
// within it.
double sweep_to(const Archi_arc_edge& edge, const Archi_point& point)
{
    const double whole = edge.get_angle();
    if (point == edge.start())
        return 0.0;
    const Archi_point centre = edge.get_centre();
    const double sweep = whole > 0.0 ? counterclockwise_sweep(centre, edge.start(), point)
                                     : clockwise_sweep(centre, edge.start(), point);
    const double limit = std::fabs(whole);
    if (sweep <= limit)
        return whole > 0.0 ? sweep : -sweep;
    // Just outside the arc (a point rounded past one of its ends): the nearer end.
    return sweep - limit < full_turn - sweep ? whole : 0.0;
}

// The central angle of the stretch of the arc edge from a to b, a no further along than b: the
// share of the edge's angle that a piece keeps for it, so that the stretch stays on the circle.
double share_of(const Archi_arc_edge& edge, const Archi_point& a, const Archi_point& b)
{
    return sweep_to(edge, b) - sweep_to(edge, a);
}

const Archi_point& as_point(const Archi_path_point& vertex)
{
    return vertex;
}

} // namespace

Archi_poly_cutter::Archi_poly_cutter() = default;

Archi_poly_cutter::~Archi_poly_cutter()
{
    Archi_poly_cutter::reset();
}

void Archi_poly_cutter::set_cutting_path(Archi_cutting_path* path)
{
    clear();
    Archi_elem_cutter::set_cutting_path(path);
}

void Archi_poly_cutter::reset()
{
    contours.clear();
    clear();
}

void Archi_poly_cutter::clear()
{
    nodes.clear();
    side_1.clear();
    side_2.clear();
    by_edge.clear();
    crossed.clear();
    set_computed(false);
}

std::vector<std::unique_ptr<Archi_polygon>>& Archi_poly_cutter::pieces_of(std::int32_t side)
{
    return side == 1 ? side_1 : side_2;
}

Archi_polygon* Archi_poly_cutter::piece(std::int32_t side, std::int32_t index)
{
    if (side != 1 && side != 2)
        return nullptr;
    std::vector<std::unique_ptr<Archi_polygon>>& list = pieces_of(side);
    if (list.empty() && !cut_polygons(list, side))
        return nullptr;
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        return nullptr;
    return list[static_cast<std::size_t>(index)].get();
}

std::int32_t Archi_poly_cutter::count_pieces(std::int32_t side)
{
    if (piece(side, 0) == nullptr)
        return 0;
    return static_cast<std::int32_t>(pieces_of(side).size());
}

void Archi_poly_cutter::add_contours(const Archi_polygon& outline)
{
    auto outer = std::make_unique<Archi_polygon>(outline);
    for (std::int32_t number = outer->hole_count(); number >= 1; --number)
        outer->remove_hole(number);
    outer->set_orientation(2);
    contours.push_back(std::move(outer));
    for (std::int32_t number = 1; number <= outline.hole_count(); ++number)
    {
        auto hole = std::make_unique<Archi_polygon>(outline.get_hole(number));
        hole->set_orientation(1);
        contours.push_back(std::move(hole));
    }
    if (is_computed())
        clear();
}

// ---- The crossings.

bool Archi_poly_cutter::compute_crossings()
{
    Archi_cutting_path* path = get_cutting_path();
    if (path == nullptr)
        return false;
    clear();
    set_computed(true);
    path->find_crossings(contours, nodes);
    if (!nodes_fit_contours())
    {
        // A crossing the cutter cannot place would send the walk off its contours.
        clear();
        return false;
    }
    sort_nodes();
    index_nodes();
    return true;
}

bool Archi_poly_cutter::nodes_fit_contours() const
{
    for (const std::unique_ptr<Archi_cut_node>& node : nodes)
    {
        if (node == nullptr)
            return false;
        const Archi_cut_position& at = node->contour;
        if (at.index < 0 || at.index >= contour_count())
            return false;
        if (at.edge < 0 || at.edge >= contours[static_cast<std::size_t>(at.index)]->vertex_count(0))
            return false;
        if (!std::isfinite(at.offset) || !std::isfinite(node->path.offset))
            return false;
    }
    return true;
}

void Archi_poly_cutter::sort_nodes()
{
    // Along the path by piece and offset; then each run of crossings less than 1e-6 from its
    // neighbour along the same piece is one place, ordered by contour sub-index and the greater
    // side code first. Sorting in two passes keeps the order a true ordering, which a comparison
    // with a tolerance is not.
    std::stable_sort(
        nodes.begin(), nodes.end(),
        [](const std::unique_ptr<Archi_cut_node>& a, const std::unique_ptr<Archi_cut_node>& b)
        { return std::tie(a->path.sub, a->path.offset) < std::tie(b->path.sub, b->path.offset); });
    std::size_t begin = 0;
    while (begin < nodes.size())
    {
        std::size_t end = begin + 1;
        while (end < nodes.size() && nodes[end]->path.sub == nodes[end - 1]->path.sub &&
               std::fabs(nodes[end]->path.offset - nodes[end - 1]->path.offset) < same_place)
            ++end;
        if (end - begin > 1)
        {
            std::stable_sort(nodes.begin() + static_cast<std::ptrdiff_t>(begin),
                             nodes.begin() + static_cast<std::ptrdiff_t>(end),
                             [](const std::unique_ptr<Archi_cut_node>& a,
                                const std::unique_ptr<Archi_cut_node>& b)
                             {
                                 if (a->contour.sub != b->contour.sub)
                                     return a->contour.sub < b->contour.sub;
                                 return a->side > b->side;
                             });
        }
        begin = end;
    }
}

void Archi_poly_cutter::index_nodes()
{
    by_edge.clear();
    by_edge.reserve(nodes.size());
    crossed.assign(contours.size(), false);
    for (std::size_t i = 0; i < nodes.size(); ++i)
    {
        const Archi_cut_position& at = nodes[i]->contour;
        by_edge.push_back({at.index, at.edge, at.offset, static_cast<std::int32_t>(i)});
        crossed[static_cast<std::size_t>(at.index)] = true;
    }
    std::sort(by_edge.begin(), by_edge.end(),
              [](const Edge_entry& a, const Edge_entry& b)
              {
                  return std::tie(a.contour, a.edge, a.offset, a.node) <
                         std::tie(b.contour, b.edge, b.offset, b.node);
              });
}

std::int32_t Archi_poly_cutter::next_node(std::int32_t from, std::int32_t side,
                                          std::int32_t opposite) const
{
    const std::int32_t step = side == 2 ? 1 : -1;
    for (std::int32_t j = from + step; j >= 0 && j < node_count(); j += step)
    {
        const Archi_cut_node& node = *nodes[static_cast<std::size_t>(j)];
        if (!node.visited && node.side != opposite)
            return j;
    }
    return -1;
}

std::int32_t Archi_poly_cutter::nearest_ahead(const Archi_cut_position& at, std::int32_t side) const
{
    // The first entry of the edge further along than `at`.
    auto entry = std::upper_bound(
        by_edge.begin(), by_edge.end(), at,
        [](const Archi_cut_position& p, const Edge_entry& e)
        { return std::tie(p.index, p.edge, p.offset) < std::tie(e.contour, e.edge, e.offset); });
    std::int32_t found = -1;
    double nearest = 0.0;
    for (; entry != by_edge.end() && entry->contour == at.index && entry->edge == at.edge; ++entry)
    {
        if (nodes[static_cast<std::size_t>(entry->node)]->visited)
            continue;
        if (found < 0)
        {
            found = entry->node;
            nearest = entry->offset;
            // A forward scan of the list meets the lowest position of equal offsets first.
            if (side == 2)
                break;
            continue;
        }
        if (entry->offset != nearest)
            break;
        // A backward scan meets the highest position first.
        found = entry->node;
    }
    return found;
}

std::int32_t Archi_poly_cutter::follow(Archi_cut_position at, Archi_polygon& piece,
                                       std::int32_t side) const
{
    const Archi_polygon& contour = *contours[static_cast<std::size_t>(at.index)];
    const std::int32_t stop = contour.wrap_index(at.edge + 1);
    std::int32_t laps = 0;
    // The piece's last vertex lies inside the current edge (at a crossing) rather than at its
    // start vertex.
    bool inside_edge = true;
    for (;;)
    {
        const bool arc = contour.get_vertex(at.edge).get_angle() != 0.0;
        const std::int32_t found = nearest_ahead(at, side);
        if (found >= 0)
        {
            if (arc)
            {
                Archi_path_point& last = piece.get_vertex(-1);
                const Archi_arc_edge edge = contour.get_edge(at.edge, false);
                last.set_angle(share_of(edge, last, nodes[static_cast<std::size_t>(found)]->point));
            }
            return found;
        }
        if (arc && inside_edge)
        {
            Archi_path_point& last = piece.get_vertex(-1);
            const Archi_arc_edge edge = contour.get_edge(at.edge, false);
            last.set_angle(share_of(edge, last, edge.end()));
        }
        at.edge = contour.wrap_index(at.edge + 1);
        if (at.edge == stop && ++laps == 2)
            return -1;
        // Before every offset, so that each crossing of the new edge lies ahead.
        at.offset = -std::numeric_limits<double>::infinity();
        const Archi_path_point& vertex = contour.get_vertex(at.edge);
        Archi_path_point& last = piece.get_vertex(-1);
        if (as_point(vertex) == as_point(last))
            last.set_angle(vertex.get_angle());
        else
            piece.add_path_point(vertex);
        inside_edge = false;
    }
}

void Archi_poly_cutter::add_node_point(Archi_polygon& piece, Archi_cut_node& node) const
{
    const std::int32_t count = piece.vertex_count(0);
    if (count == 0 || !(as_point(piece.get_vertex(-1)) == node.point))
        piece.add_point(node.point);
    node.visited = piece.vertex_count(0) > 1;
}

std::int32_t Archi_poly_cutter::side_of_contour(const Archi_polygon& contour) const
{
    Archi_cutting_path* path = get_cutting_path();
    for (std::int32_t i = contour.vertex_count(0) - 1; i >= 0; --i)
    {
        const std::int32_t side = path->side_of(contour.get_vertex(i));
        if (side != 0)
            return side;
    }
    return 0;
}

// ---- The cut.

bool Archi_poly_cutter::cut_polygons(std::vector<std::unique_ptr<Archi_polygon>>& pieces,
                                     std::int32_t side)
{
    if (side != 1 && side != 2)
        return false;
    if (!is_computed() && !compute_crossings())
        return false;
    const std::int32_t opposite = opposite_of(side);
    for (std::unique_ptr<Archi_cut_node>& node : nodes)
        node->visited = false;
    Archi_cutting_path* path = get_cutting_path();

    // Nodes before a start are visited or of the other side and stay so: each search for the
    // next start goes on from the last one.
    std::int32_t start = side == 2 ? -1 : node_count();
    while ((start = next_node(start, side, opposite)) != -1)
    {
        auto traced = std::make_unique<Archi_polygon>();
        std::int32_t c = start;
        // Every pass normally visits a crossing; one that coincides with the point before it
        // is not visited and could be met again, so the passes are bounded by the crossings.
        for (std::int32_t pass = 0; pass < node_count(); ++pass)
        {
            add_node_point(*traced, *nodes[static_cast<std::size_t>(c)]);
            const std::int32_t n = next_node(c, side, opposite);
            if (n == -1)
                break;
            path->append_course(*traced, nodes[static_cast<std::size_t>(c)]->path,
                                nodes[static_cast<std::size_t>(n)]->path, side);
            c = n;
            add_node_point(*traced, *nodes[static_cast<std::size_t>(c)]);
            c = follow(nodes[static_cast<std::size_t>(c)]->contour, *traced, side);
            if (c == -1 || c == start || nodes[static_cast<std::size_t>(c)]->side == opposite)
                break;
        }
        nodes[static_cast<std::size_t>(start)]->visited = true;
        if (traced->vertex_count(0) >= 3)
            pieces.push_back(std::move(traced));
    }

    // Contours that no crossing lies on, outer ones first whole by their side...
    for (std::size_t i = contours.size(); i-- > 0;)
    {
        const Archi_polygon& contour = *contours[i];
        if (!contour.is_hole() && !crossed[i] && side_of_contour(contour) != opposite)
            pieces.push_back(std::make_unique<Archi_polygon>(contour));
    }
    // ... then holes into the last piece that holds them whole.
    for (std::size_t i = contours.size(); i-- > 0;)
    {
        const Archi_polygon& contour = *contours[i];
        if (!contour.is_hole() || crossed[i] || side_of_contour(contour) == opposite)
            continue;
        for (std::size_t p = pieces.size(); p-- > 0;)
        {
            if (pieces[p]->contains_polygon(contour))
            {
                auto hole = std::make_unique<Archi_polygon>(contour);
                if (pieces[p]->add_hole(hole.get()))
                    hole.release();
                break;
            }
        }
    }
    return !pieces.empty();
}

} // namespace Archi_frame

// The stand-in's wall body, with the holes its openings cut.

#include "host/wall_model3d.h"

#include "host/element_store.h"
#include "host/opening_slots.h"
#include "host/wall_elevation.h"
#include "host/wall_faces.h"
#include "host/wall_outline.h"
#include "host/wall_polygon_body.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

namespace host
{

namespace api = platform::api;
namespace el = platform::api::element;

namespace
{

// The holes of the openings in the wall, along its reference line and above its base.
std::vector<Wall_hole> holes_of(Host& host, const el::Wall_record& wall)
{
    std::vector<Wall_hole> holes;
    const Element_store& store = element_store(host);
    for (const std::uint32_t type : {el::door_element_type, el::window_element_type})
    {
        for (const api::Host_guid& guid : openings_of(host, wall.header.guid, type))
        {
            el::Opening_record opening;
            std::memcpy(static_cast<void*>(&opening), &store.find(guid)->record, sizeof opening);
            holes.push_back({opening.position - opening.width / 2.0,
                             opening.position + opening.width / 2.0, opening.bottom_level,
                             opening.bottom_level + opening.height});
        }
    }
    return holes;
}

// The length of the reference line: the arc's for a curved wall.
double reference_length(const el::Wall_record& wall)
{
    const double chord = std::hypot(wall.end_x - wall.begin_x, wall.end_y - wall.begin_y);
    const double half = std::fabs(wall.arc_angle) / 2.0;
    return half < 1e-9 ? chord : chord / 2.0 / std::sin(half) * 2.0 * half;
}

// Where the faces of the unrolled wall lie in the model: a grid point on the lo or hi side,
// each made once.
class Wall_frame
{
  public:
    Wall_frame(const Wall_band& band, const Wall_elevation& elevation, double bottom,
               Body_builder& builder)
        : band(band), elevation(elevation), bottom(bottom), builder(builder)
    {
    }

    // The vertex of a grid point on a side for the faces of the solid cell in `column` next to
    // it (only a pinched point has one for each of its two cells).
    std::int32_t vertex(int side, const Wall_elevation::Point& p, std::size_t column)
    {
        const bool left = column < p.i && elevation.pinched(p.i, p.j);
        const auto key = std::make_tuple(side, p.i, p.j, left);
        const auto found = made.find(key);
        if (found != made.end())
            return found->second;
        const api::Coord_2d at = plan(side, p.i);
        const std::int32_t index = builder.vertex(at.x, at.y, bottom + elevation.zs()[p.j]);
        made.emplace(key, index);
        return index;
    }

    // The plan point of grid column i on a side, on the chord it falls in.
    api::Coord_2d plan(int side, std::size_t i) const
    {
        const std::vector<api::Coord_2d>& line = side == 0 ? band.lo_side : band.hi_side;
        const std::vector<std::size_t>& cuts = elevation.cut_indices();
        const std::size_t k = chord_of(i);
        if (i == cuts[k])
            return line[k];
        const double x0 = elevation.xs()[cuts[k]];
        const double f = (elevation.xs()[i] - x0) / (elevation.xs()[cuts[k + 1]] - x0);
        return api::Coord_2d{line[k].x + (line[k + 1].x - line[k].x) * f,
                             line[k].y + (line[k + 1].y - line[k].y) * f};
    }

    // The chord that grid column i starts or lies in (the last one for the wall's end).
    std::size_t chord_of(std::size_t i) const
    {
        const std::vector<std::size_t>& cuts = elevation.cut_indices();
        std::size_t k = 0;
        while (k + 2 < cuts.size() && cuts[k + 1] <= i)
            ++k;
        return k;
    }

    // The unit direction of the lo side at column i.
    api::Coord_2d tangent(std::size_t i) const
    {
        const std::size_t k = chord_of(i);
        const api::Coord_2d& a = band.lo_side[k];
        const api::Coord_2d& b = band.lo_side[k + 1];
        const double n = std::hypot(b.x - a.x, b.y - a.y);
        return api::Coord_2d{(b.x - a.x) / n, (b.y - a.y) / n};
    }

    void face(std::vector<std::vector<std::int32_t>> loops, double nx, double ny, double nz,
              std::int16_t material)
    {
        add_wall_face(builder, std::move(loops), nx, ny, nz, material);
    }

  private:
    const Wall_band& band;
    const Wall_elevation& elevation;
    double bottom;
    Body_builder& builder;
    std::map<std::tuple<int, std::size_t, std::size_t, bool>, std::int32_t> made;
};

// The unit normal of chord k of a side, facing away from where the other side begins.
api::Coord_2d away_from(const std::vector<api::Coord_2d>& line,
                        const std::vector<api::Coord_2d>& other, std::size_t k)
{
    const api::Coord_2d along{line[k + 1].x - line[k].x, line[k + 1].y - line[k].y};
    const api::Coord_2d across{other[k].x - line[k].x, other[k].y - line[k].y};
    const double n = std::hypot(along.x, along.y);
    const api::Coord_2d normal{along.y / n, -along.x / n};
    if (normal.x * across.x + normal.y * across.y > 0.0)
        return {-normal.x, -normal.y};
    return normal;
}

// A polygonal wall's polygon with its openings' holes as they are cut: none without a polygon,
// and no elevation when the wall has no holes or its reference line gives them no place.
struct Polygon_wall_cut
{
    Plan_contours contours;
    std::optional<Polygon_wall_axis> axis;
    std::optional<Wall_elevation> elevation;
};

std::optional<Polygon_wall_cut> polygon_wall_cut(Host& host, const Stored_element& element,
                                                 const el::Wall_record& wall)
{
    auto contours = polygon_contours(element.record, element.memo.fields,
                                     offsetof(el::Wall_record, outline_points));
    if (!contours)
        return std::nullopt;
    Polygon_wall_cut cut;
    cut.contours = std::move(*contours);
    std::vector<Wall_hole> holes = holes_of(host, wall);
    if (holes.empty())
        return cut;
    cut.axis = polygon_wall_axis({wall.begin_x, wall.begin_y}, {wall.end_x, wall.end_y},
                                 cut.contours);
    if (!cut.axis)
        return cut;
    // Measured from the polygon's first point along the line, as the elevation runs.
    for (Wall_hole& h : holes)
    {
        h.x0 -= cut.axis->first;
        h.x1 -= cut.axis->first;
    }
    const std::vector<double> cuts = polygon_wall_cuts(*cut.axis, cut.contours);
    cut.elevation.emplace(cuts.back(), wall.height, cuts, holes);
    return cut;
}

std::optional<std::vector<Model_body>> polygon_wall_model(Host& host, const Stored_element& element,
                                                          const el::Wall_record& wall,
                                                          double story_level)
{
    const auto cut = polygon_wall_cut(host, element, wall);
    if (!cut)
        return std::nullopt;
    const double bottom = story_level + wall.base;
    if (!cut->elevation || cut->elevation->holes().empty())
        return std::vector<Model_body>{prism_body(cut->contours, bottom, bottom + wall.height,
                                                  wall.material3, wall.material3, wall.material1)};
    return std::vector<Model_body>{polygon_wall_body(cut->contours, *cut->axis, *cut->elevation,
                                                     bottom, {wall.material1, wall.material3})};
}

} // namespace

nlohmann::ordered_json wall_model_json(Host& host, const Stored_element& element)
{
    const el::Wall_record wall = wall_of(element.record);
    const auto model = wall_model(host, element, 0.0);
    if (!model || model->empty())
        return nullptr;
    nlohmann::ordered_json out;
    out["faces"] = model->front().polygons.size();
    out["closed"] = is_closed_shell(model->front());
    out["volume"] = enclosed_volume(model->front());
    nlohmann::ordered_json holes = nlohmann::ordered_json::array();
    if (wall.kind == 2)
    {
        // Along the reference line from its begin point, as the openings' places are.
        const auto cut = polygon_wall_cut(host, element, wall);
        if (cut && cut->elevation)
            for (const Wall_hole& h : cut->elevation->holes())
                holes.push_back({h.x0 + cut->axis->first, h.x1 + cut->axis->first, h.z0, h.z1});
    }
    else
    {
        const double length = reference_length(wall);
        const Wall_elevation elevation(length, wall.height, {0.0, length}, holes_of(host, wall));
        for (const Wall_hole& h : elevation.holes())
            holes.push_back({h.x0, h.x1, h.z0, h.z1});
    }
    out["holes"] = holes;
    return out;
}

std::string wall_model_key(Host& host, const Stored_element& element)
{
    std::string key;
    for (const std::uint32_t type : {el::door_element_type, el::window_element_type})
        for (const api::Host_guid& guid : openings_of(host, element.record.header.guid, type))
            key.append(reinterpret_cast<const char*>(&element_store(host).find(guid)->record),
                       el::opening_record_size);
    return key;
}

std::optional<std::vector<Model_body>> wall_model(Host& host, const Stored_element& element,
                                                  double story_level)
{
    const el::Wall_record wall = wall_of(element.record);
    if (wall.kind == 2)
        return polygon_wall_model(host, element, wall, story_level);
    if (wall.kind != 0 && wall.kind != 1)
        return std::nullopt;
    const Wall_band band = wall_band(wall);
    if (band.lo_side.size() < 2)
        return std::nullopt;
    // The chords of a curved wall take equal shares of its reference line.
    const double length = reference_length(wall);
    const std::size_t chords = band.lo_side.size() - 1;
    std::vector<double> cuts;
    for (std::size_t k = 0; k <= chords; ++k)
        cuts.push_back(k == chords ? length : length * double(k) / double(chords));
    const Wall_elevation elevation(length, wall.height, cuts, holes_of(host, wall));

    Body_builder builder;
    Wall_frame frame(band, elevation, story_level + wall.base, builder);
    // The long faces, one per chord and side, each facing away from the other side.
    for (std::size_t k = 0; k < chords; ++k)
    {
        const api::Coord_2d lo = away_from(band.lo_side, band.hi_side, k);
        // The hi side mostly runs along the lo side and faces the other way; where offsets turn
        // the sides apart by more than a right angle, it faces its own way.
        api::Coord_2d hi{-lo.x, -lo.y};
        const api::Coord_2d own = away_from(band.hi_side, band.lo_side, k);
        if (std::isfinite(own.x) && std::isfinite(own.y) && own.x * hi.x + own.y * hi.y < 0.0)
            hi = own;
        for (const Wall_elevation::Face& face : elevation.faces_between(k))
            for (int side = 0; side < 2; ++side)
            {
                std::vector<std::vector<std::int32_t>> loops;
                for (const auto& loop : face)
                {
                    loops.emplace_back();
                    // The solid lies left of the loop: where it turns, the cell in the turn.
                    for (std::size_t at = 0; at < loop.size(); ++at)
                    {
                        const Wall_elevation::Point& p = loop[at];
                        const Wall_elevation::Point& before =
                            loop[(at + loop.size() - 1) % loop.size()];
                        const Wall_elevation::Point& after = loop[(at + 1) % loop.size()];
                        const bool left = after.i < p.i || before.i < p.i;
                        loops.back().push_back(frame.vertex(side, p, left ? p.i - 1 : p.i));
                    }
                }
                const api::Coord_2d& normal = side == 0 ? lo : hi;
                frame.face(std::move(loops), normal.x, normal.y, 0.0,
                           side == 0 ? wall.material1 : wall.material2);
            }
    }
    // The top, the bottom, the ends and the sides of the holes go through the band.
    const std::vector<std::size_t>& cut_at = elevation.cut_indices();
    for (const Wall_elevation::Run& run : elevation.boundary_runs())
    {
        std::vector<std::int32_t> loop;
        if (run.horizontal)
        {
            // Along the lo side with every chord end on the way, back along the hi side.
            std::vector<Wall_elevation::Point> points{run.from};
            for (const std::size_t c : cut_at)
                if (c > run.from.i && c < run.to.i)
                    points.push_back({c, run.from.j});
            points.push_back(run.to);
            // Each point with the cell the run passes it on: the run's first or its last.
            const auto column = [&](const Wall_elevation::Point& p)
            { return p == run.to ? run.to.i - 1 : p.i; };
            for (const auto& p : points)
                loop.push_back(frame.vertex(0, p, column(p)));
            for (auto p = points.rbegin(); p != points.rend(); ++p)
                loop.push_back(frame.vertex(1, *p, column(*p)));
            frame.face({loop}, 0.0, 0.0, run.solid_first ? 1.0 : -1.0, wall.material3);
            continue;
        }
        const std::size_t column = run.solid_first ? run.from.i - 1 : run.from.i;
        loop = {frame.vertex(0, run.from, column), frame.vertex(0, run.to, column),
                frame.vertex(1, run.to, column), frame.vertex(1, run.from, column)};
        // Across the band at that point, facing away from the solid part.
        const api::Coord_2d lo = frame.plan(0, run.from.i);
        const api::Coord_2d hi = frame.plan(1, run.from.i);
        const double n = std::hypot(hi.x - lo.x, hi.y - lo.y);
        double nx = (hi.y - lo.y) / n, ny = -(hi.x - lo.x) / n;
        const api::Coord_2d t = frame.tangent(run.from.i);
        if ((nx * t.x + ny * t.y > 0.0) != run.solid_first)
        {
            nx = -nx;
            ny = -ny;
        }
        frame.face({loop}, nx, ny, 0.0, wall.material3);
    }
    return std::vector<Model_body>{builder.finish()};
}

} // namespace host

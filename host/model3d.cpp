// The stand-in's 3D model of slabs, zones, windows and doors, and the body builder every model
// is made with.

#include "host/model3d.h"

#include "host/element_store.h"
#include "host/project_store.h"
#include "host/wall_model3d.h"
#include "platform/gsroot/memory.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <utility>

namespace host
{

namespace api = platform::api;

namespace
{

// element_model switches on these values of header.type, and opening_box also writes the wall's
// value to look a wall up. A type with its own case there never reaches the map of makers, so a
// maker set for it is not used by element_model.
constexpr std::uint32_t wall_type = 1;
constexpr std::uint32_t window_type = 4;
constexpr std::uint32_t door_type = 5;
constexpr std::uint32_t slab_type = 8;
constexpr std::uint32_t mesh_type = 10;
constexpr std::uint32_t zone_type = 17;
// Not the walls' own: the thickness of an opening whose wall cannot be found.
constexpr double lone_opening_depth = 0.3;

// Copies the bytes out rather than casting the address, so an offset needs no alignment for T.
// Nothing checks the range: offset + sizeof(T) must stay inside the record, and T must be
// trivially copyable.
template <class T> T field(const el::Element_record& record, std::size_t offset)
{
    T value{};
    std::memcpy(&value, reinterpret_cast<const std::uint8_t*>(&record) + offset, sizeof value);
    return value;
}

// Shoelace sum, positive for a counter-clockwise loop. The corners (0,0), (2,0), (2,1), (0,1) give
// 0 + 2 + 2 + 0 = 4, so the area is 2. An empty loop gives 0.
double signed_area(const std::vector<api::Coord_2d>& loop)
{
    double twice = 0.0;
    for (std::size_t i = 0; i < loop.size(); ++i)
    {
        const api::Coord_2d& a = loop[i];
        const api::Coord_2d& b = loop[(i + 1) % loop.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2.0;
}

// The outline counter-clockwise from above, the holes clockwise.
void orient(std::vector<std::vector<api::Coord_2d>>& contours)
{
    for (std::size_t c = 0; c < contours.size(); ++c)
    {
        const bool counter_clockwise = signed_area(contours[c]) > 0.0;
        // Contour 0 must be counter-clockwise and every later one clockwise, so a contour is
        // turned when its direction disagrees with its place. A loop of zero area counts as
        // clockwise.
        if (counter_clockwise != (c == 0))
            std::reverse(contours[c].begin(), contours[c].end());
    }
}

} // namespace

// ---- The body builder.

std::int32_t Body_builder::vertex(double x, double y, double z)
{
    body.vertices.push_back({x, y, z});
    // The size after the push is the new vertex's number, so numbering starts at 1. Faces and
    // edges use these numbers, and reading a vertex back takes 1 off.
    return static_cast<std::int32_t>(body.vertices.size());
}

// Numbered from 1 for the sake of the sign: a face may name the vector negated to mean the
// opposite direction, which a number 0 could not express.
std::int32_t Body_builder::vector(double x, double y, double z)
{
    body.vectors.push_back({x, y, z});
    return static_cast<std::int32_t>(body.vectors.size());
}

// Returns the edge from a to b as a signed number, sharing one stored edge between both
// directions. If edge(3, 7) is new and becomes number 5, a later edge(7, 3) returns -5. Both ends
// must be vertex numbers from this builder.
std::int32_t Body_builder::edge(std::int32_t a, std::int32_t b)
{
    const auto low = static_cast<std::uint32_t>(std::min(a, b));
    const auto high = static_cast<std::uint32_t>(std::max(a, b));
    // The smaller number goes in the upper half, so the key is the same whichever way the edge is
    // asked for.
    const std::uint64_t key = (std::uint64_t(low) << 32) | high;
    const auto found = edge_of_ends.find(key);
    if (found != edge_of_ends.end())
    {
        const Model_edge& known = body.edges[std::size_t(found->second - 1)];
        // The first caller's direction is the stored one; a request that starts at the other end
        // gets the negative number.
        return known.first == a ? found->second : -found->second;
    }
    body.edges.push_back({a, b});
    const auto index = static_cast<std::int32_t>(body.edges.size());
    edge_of_ends.emplace(key, index);
    return index;
}

// Appends one polygon whose contours are loops of vertex numbers, without repeating the first
// vertex. Neighbouring faces meet in the same edge only if they pass the same vertex numbers;
// equal coordinates under different numbers do not join.
void Body_builder::face(const std::vector<std::vector<std::int32_t>>& contours, std::int32_t vector,
                        std::int16_t material)
{
    Model_polygon polygon;
    polygon.vector = vector;
    polygon.material = material;
    // first_edge and last_edge are numbers from 1, both inclusive, and the range takes in the
    // separators. With 4 entries already stored, an outline of 4 edges and a hole of 4 run from 5
    // to 13.
    polygon.first_edge = static_cast<std::int32_t>(body.polygon_edges.size() + 1);
    for (std::size_t c = 0; c < contours.size(); ++c)
    {
        // A 0 separates contours, which works because no edge has that number. It stands only
        // between them, so readers must end the last contour themselves.
        if (c > 0)
            body.polygon_edges.push_back(0);
        const auto& loop = contours[c];
        for (std::size_t i = 0; i < loop.size(); ++i)
            body.polygon_edges.push_back(edge(loop[i], loop[(i + 1) % loop.size()]));
    }
    polygon.last_edge = static_cast<std::int32_t>(body.polygon_edges.size());
    body.polygons.push_back(polygon);
}

// True when each edge is walked exactly once in each direction, which means two faces share it and
// are turned consistently. An edge no polygon uses, or one used twice the same way, fails; a body
// without edges or polygon entries passes.
bool is_closed_shell(const Model_body& body)
{
    std::vector<int> forward(body.edges.size(), 0), backward(body.edges.size(), 0);
    for (const std::int32_t e : body.polygon_edges)
    {
        if (e == 0)
            continue;
        const std::size_t at = std::size_t(e > 0 ? e : -e) - 1;
        if (at >= body.edges.size())
            return false;
        ++(e > 0 ? forward : backward)[at];
    }
    for (std::size_t k = 0; k < body.edges.size(); ++k)
        if (forward[k] != 1 || backward[k] != 1)
            return false;
    return true;
}

// Sums signed tetrahedra from the origin to each triangle of each face. For a closed shell with
// outward faces the result is positive and does not depend on where the origin lies. For a unit
// cube with a corner at the origin, the three faces through the origin add 0 and the others 2
// each, so 6 / 6 = 1.
double enclosed_volume(const Model_body& body)
{
    double six = 0.0;
    for (const Model_polygon& polygon : body.polygons)
    {
        std::vector<api::Coord_3d> loop;
        const auto close = [&]
        {
            // Fans the contour from its first point. Signed terms make this right for concave
            // contours too, and a hole, running the other way, subtracts itself. Fewer than three
            // points add nothing.
            for (std::size_t k = 1; k + 1 < loop.size(); ++k)
            {
                const api::Coord_3d& a = loop[0];
                const api::Coord_3d& b = loop[k];
                const api::Coord_3d& c = loop[k + 1];
                six += a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) +
                       a.z * (b.x * c.y - b.y * c.x);
            }
            loop.clear();
        };
        for (std::int32_t at = polygon.first_edge; at <= polygon.last_edge; ++at)
        {
            const std::int32_t e = body.polygon_edges[std::size_t(at - 1)];
            if (e == 0)
            {
                close();
                continue;
            }
            const Model_edge& edge = body.edges[std::size_t(std::abs(e) - 1)];
            // Takes the vertex where the walk enters the edge: the stored first end for a positive
            // number, the second for a negative one.
            loop.push_back(body.vertices[std::size_t((e > 0 ? edge.first : edge.second) - 1)]);
        }
        // No separator follows the last contour, so it is added here; without this call a face
        // with no holes would count for nothing.
        close();
    }
    return six / 6.0;
}

// Works out the bounding box and hands the body over, so it is the last call on a builder. With no
// vertices the box keeps the values it had.
Model_body Body_builder::finish()
{
    if (!body.vertices.empty())
    {
        double low[3] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                         std::numeric_limits<double>::max()};
        double high[3] = {-low[0], -low[1], -low[2]};
        for (const api::Coord_3d& v : body.vertices)
        {
            const double c[3] = {v.x, v.y, v.z};
            for (int k = 0; k < 3; ++k)
            {
                low[k] = std::min(low[k], c[k]);
                high[k] = std::max(high[k], c[k]);
            }
        }
        for (int k = 0; k < 3; ++k)
        {
            body.min[k] = static_cast<float>(low[k]);
            body.max[k] = static_cast<float>(high[k]);
        }
    }
    // The body is a member, which a plain return would copy; the move gives its arrays away.
    return std::move(body);
}

// ---- Shapes.

Model_body prism_body(const std::vector<std::vector<api::Coord_2d>>& given, double z_bottom,
                      double z_top, std::int16_t top, std::int16_t bottom, std::int16_t side)
{
    // Works on a copy, so callers may pass contours turned either way.
    std::vector<std::vector<api::Coord_2d>> contours = given;
    orient(contours);
    Body_builder builder;
    std::vector<std::vector<std::int32_t>> lower(contours.size());
    std::vector<std::vector<std::int32_t>> upper(contours.size());
    for (std::size_t c = 0; c < contours.size(); ++c)
        for (const api::Coord_2d& p : contours[c])
        {
            // Lower and upper vertices alternate: a single square gets 1, 3, 5, 7 below and 2, 4,
            // 6, 8 above.
            lower[c].push_back(builder.vertex(p.x, p.y, z_bottom));
            upper[c].push_back(builder.vertex(p.x, p.y, z_top));
        }
    const std::int32_t up = builder.vector(0.0, 0.0, 1.0);
    builder.face(upper, up, top);
    // The bottom is seen from below, so its loops run backwards. That also makes it walk each
    // lower edge against the side face on it, as is_closed_shell requires.
    std::vector<std::vector<std::int32_t>> reversed = lower;
    for (auto& loop : reversed)
        std::reverse(loop.begin(), loop.end());
    builder.face(reversed, -up, bottom);
    for (std::size_t c = 0; c < contours.size(); ++c)
    {
        const auto& loop = contours[c];
        for (std::size_t i = 0; i < loop.size(); ++i)
        {
            const std::size_t j = (i + 1) % loop.size();
            const double dx = loop[j].x - loop[i].x;
            const double dy = loop[j].y - loop[i].y;
            const double length = std::hypot(dx, dy);
            // The normal lies to the right of travel: an edge from (0,0) to (2,0) gives (0,-1).
            // With orient's directions this points out of the outline and, on a hole, into the
            // hole. An edge of no length gets a zero vector instead of a division by zero.
            const std::int32_t out = builder.vector(length > 0.0 ? dy / length : 0.0,
                                                    length > 0.0 ? -dx / length : 0.0, 0.0);
            // Going along the bottom and back along the top meets both caps' edges in the opposite
            // direction. It faces outward only while z_top is above z_bottom.
            builder.face({{lower[c][i], lower[c][j], upper[c][j], upper[c][i]}}, out, side);
        }
    }
    return builder.finish();
}

// Reads the contours from memo field 0 (points) and field 1 (each contour's last point number),
// with the counts at counts_offset in the record. Entry 0 of both arrays is skipped. With 5 points
// and 1 contour it needs 6 coordinates and 2 ends; an end of 5 yields points 1 to 4. Any failed
// check gives nullopt, not a partial result. The direction is left as stored.
std::optional<std::vector<std::vector<api::Coord_2d>>>
polygon_contours(const el::Element_record& record,
                 const std::array<std::optional<std::string>, el::memo_field_count>& memo_fields,
                 std::size_t counts_offset)
{
    const auto counts = field<el::Polygon_counts>(record, counts_offset);
    const std::string empty;
    const std::string& points = memo_fields[0] ? *memo_fields[0] : empty;
    const std::string& ends = memo_fields[1] ? *memo_fields[1] : empty;
    // The counts are tested first, so a negative one is turned away before its conversion to an
    // unsigned size. Four points are a triangle and its closing point.
    if (counts.points < 4 || counts.contours < 1 ||
        points.size() < (std::size_t(counts.points) + 1) * sizeof(api::Coord_2d) ||
        ends.size() < (std::size_t(counts.contours) + 1) * sizeof(std::int32_t))
        return std::nullopt;
    std::vector<std::vector<api::Coord_2d>> contours;
    std::int32_t previous = 0;
    for (std::int32_t c = 1; c <= counts.contours; ++c)
    {
        std::int32_t end = 0;
        std::memcpy(&end, ends.data() + std::size_t(c) * sizeof end, sizeof end);
        // Each contour closes on its first point, which is not taken twice.
        if (end - previous < 4 || end > counts.points)
            return std::nullopt;
        std::vector<api::Coord_2d> loop;
        for (std::int32_t i = previous + 1; i < end; ++i)
        {
            api::Coord_2d point;
            std::memcpy(&point, points.data() + std::size_t(i) * sizeof point, sizeof point);
            if (!std::isfinite(point.x) || !std::isfinite(point.y))
                return std::nullopt;
            loop.push_back(point);
        }
        contours.push_back(std::move(loop));
        previous = end;
    }
    return contours;
}

// Gives 0 both when the stories cannot be read and when none has this index.
double story_level_of(Host& host, std::int16_t story)
{
    api::project::Story_info info;
    if (project_store(host).get_stories(&info) != 0)
        return 0.0;
    double level = 0.0;
    const std::size_t count =
        std::size_t(BMGetHandleSize(info.stories)) / sizeof(api::project::Story_record);
    for (std::size_t i = 0; i < count; ++i)
    {
        api::project::Story_record record;
        std::memcpy(&record, *info.stories + i * sizeof record, sizeof record);
        if (record.index == story)
        {
            level = record.level;
            // Leaves the loop rather than the function, so the handle is still released below.
            break;
        }
    }
    BMKillHandle(&info.stories);
    return level;
}

namespace
{

// Builds the box in the opening's own frame: x centred on the width, y from 0 up to the height, z
// centred on the depth. Sizes of 0.9 by 2.1 with depth 0.3 give x ±0.45, y 0 to 2.1, z ±0.15. No
// story level is added.
Model_body opening_box(Host& host, const el::Element_record& record)
{
    const double width = field<double>(record, 128);
    const double height = field<double>(record, 144);
    double depth = lone_opening_depth;
    el::Element_record wall;
    wall.header.type = wall_type;
    wall.header.guid = field<api::Host_guid>(record, 272);
    // The wall is looked up by type and guid, and the lookup fills the same record. A null guid or
    // a failed lookup leaves the default depth.
    if (!wall.header.guid.is_null() && element_store(host).get(wall) == 0)
        depth = field<double>(wall, 160);
    const double x0 = -width / 2.0;
    const double x1 = width / 2.0;
    const double z0 = -depth / 2.0;
    const double z1 = depth / 2.0;
    // In the opening's frame y is up, so the box is a prism of its x-z rectangle along y: the
    // prism is built along z and its axes are exchanged.
    Model_body body = prism_body({{{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}}}, 0.0, height, 0, 0, 0);
    for (api::Coord_3d& v : body.vertices)
        v = {v.x, v.z, v.y};
    for (api::Coord_3d& v : body.vectors)
        v = {v.x, v.z, v.y};
    // finish() took the bounds before the exchange, so they must be exchanged as well.
    std::swap(body.min[1], body.min[2]);
    std::swap(body.max[1], body.max[2]);
    // Exchanging two axes mirrors the box; the faces turn round with it.
    for (Model_polygon& polygon : body.polygons)
    {
        // Walking a contour backwards means reversing the order and negating each edge: 1, 2, 3, 4
        // becomes -4, -3, -2, -1. With only one of the two, the edges would no longer join end to
        // end. The normals need no change, since mirrored along with the box they still point
        // outward.
        std::reverse(body.polygon_edges.begin() + (polygon.first_edge - 1),
                     body.polygon_edges.begin() + polygon.last_edge);
        for (std::int32_t k = polygon.first_edge; k <= polygon.last_edge; ++k)
            body.polygon_edges[std::size_t(k - 1)] = -body.polygon_edges[std::size_t(k - 1)];
    }
    return body;
}

} // namespace

namespace
{

std::map<std::uint32_t, Model_maker>& model_makers()
{
    // Created on first use, so a maker can be set even while other static objects are being
    // initialised. The map is keyed by type alone and is shared by all hosts.
    static std::map<std::uint32_t, Model_maker> makers;
    return makers;
}

} // namespace

// Replaces any maker the type had; an empty one removes it.
void set_model_maker(std::uint32_t type, Model_maker maker)
{
    if (maker)
        model_makers()[type] = std::move(maker);
    else
        model_makers().erase(type);
}

// Returns a copy, or an empty maker when none is set. Looking up with find keeps the question from
// adding an entry.
Model_maker model_maker(std::uint32_t type)
{
    const auto found = model_makers().find(type);
    return found == model_makers().end() ? Model_maker() : found->second;
}

// Nullopt means no model: a slab or zone whose polygon cannot be read, or a type with neither a
// case nor a maker. The wall, mesh and registered makers receive the story's level and decide the
// result themselves.
std::optional<std::vector<Model_body>> element_model(Host& host, const Stored_element& element)
{
    const el::Element_record& record = element.record;
    const double level = story_level_of(host, record.header.story);
    switch (record.header.type)
    {
    case slab_type:
    {
        const auto contours = polygon_contours(record, element.memo.fields, 208);
        if (!contours)
            return std::nullopt;
        // A slab hangs down from its top. At level 3.0 with -0.1 at 136 and 0.25 at 128, it spans
        // 2.65 to 2.9.
        const double top = level + field<double>(record, 136);
        return std::vector<Model_body>{prism_body(
            *contours, top - field<double>(record, 128), top, field<std::int16_t>(record, 118),
            field<std::int16_t>(record, 120), field<std::int16_t>(record, 122))};
    }
    case zone_type:
    {
        const auto contours = polygon_contours(record, element.memo.fields, 488);
        if (!contours)
            return std::nullopt;
        // A zone is measured the other way, rising from its base by the value at 536, with one
        // material on all its faces.
        const double base = level + field<double>(record, 528);
        const auto material = field<std::int16_t>(record, 546);
        return std::vector<Model_body>{prism_body(
            *contours, base, base + field<double>(record, 536), material, material, material)};
    }
    case wall_type:
        return wall_model(host, element, level);
    case window_type:
    case door_type:
        return std::vector<Model_body>{opening_box(host, record)};
    case mesh_type:
        return mesh_model(host, element, level);
    default:
    {
        const auto maker = model_makers().find(record.header.type);
        if (maker == model_makers().end())
            return std::nullopt;
        // Runs the entry in the map itself, not a copy, so a maker must not replace or remove its
        // own type while it is running.
        return maker->second(host, element, level);
    }
    }
}

} // namespace host

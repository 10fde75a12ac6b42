// The shared table's rows of the drawing elements: the four dimensions, cut planes and
// elevations, section elements, cameras, splines, polylines, circles, ellipses, arcs, elliptic
// arcs and group elements.

#include "shared_behaviour.h"

#include "framework/elements/arc.h"
#include "framework/elements/camera.h"
#include "framework/elements/circle.h"
#include "framework/elements/cut_plane.h"
#include "framework/elements/dimension.h"
#include "framework/elements/group_type.h"
#include "framework/elements/polyline.h"
#include "framework/elements/section_element.h"
#include "framework/elements/spline.h"

#include "platform/api/drawing_records.h"

namespace shared_behaviour
{
namespace
{

// The leading number tells the kind of attribute the offsets hold: 1 for pens here, 3 for line
// types below, and 10 for the linear dimension's font at 140. A class can have several pens, so
// the offsets are a list.
Fields pens(std::vector<std::size_t> offsets)
{
    return Fields{1, std::move(offsets)};
}
// One offset is enough, as each row that names a line type has a single field for it.
Fields line_type(std::size_t offset)
{
    return Fields{3, {offset}};
}

// Two dimension points of numbered bytes, counted at 472.
el::Memo_record dimension_points()
{
    // 688 bytes, exactly two points of 344. The linear dimension's row writes a count of 2 at 472,
    // and the two have to be changed together.
    el::Memo_record memo;
    memo.dimension_points = handle_of(numbered_bytes(2 * 344));
    return memo;
}

// A cut line of three points, counted at 1288.
el::Memo_record cut_line()
{
    // The three coordinates start at entry 0, unlike the polyline's memo below, whose entry 0 is
    // only a filler.
    el::Memo_record memo;
    memo.coordinates = handle_of(std::vector<el::Coord_2d>{{0, 0}, {5, 0}, {5, 5}});
    return memo;
}
void count_cut_line(el::Element_record& record)
{
    // The count is 16 bits wide here, where the dimension's is 32, and must agree with the number
    // of coordinates in cut_line.
    write_at<std::int16_t>(record, 1288, 3);
}

// An open polyline of three coordinates, its second vertex beginning an arc, as the writer
// makes it: one part, 1-based coordinates, counts 3, 1, 1 and the rest of the count block zero.
el::Memo_record polyline_memo()
{
    // Four entries for three coordinates, because entry 0 is unused. The ends {0, 3} make one part
    // of coordinates 1 to 3, and the arc {2, 3, 0.5} runs from coordinate 2 to 3 with an angle of
    // 0.5.
    el::Memo_record memo;
    memo.coordinates = handle_of(std::vector<el::Coord_2d>{{0, 0}, {0, 0}, {4, 0}, {4, 3}});
    memo.contour_ends = handle_of(std::vector<std::int32_t>{0, 3});
    memo.arcs = handle_of(std::vector<el::Polyline_arc>{{2, 3, 0.5}});
    return memo;
}
void count_polyline(el::Element_record& record)
{
    // These counts describe polyline_memo and have to change with it: a polyline whose counts and
    // tables disagree is not loaded.
    el::Polyline_counts counts;
    counts.coordinates = 3;
    counts.parts = 1;
    counts.arcs = 1;
    write_at(record, 184, counts);
}

// A curve the class never reads: the spline's and the group's memo.
el::Memo_record curve()
{
    // Holds coordinates and vertex identifiers so that there is something to lose: elements that
    // never load their memo must still leave the project's curve intact when stored.
    el::Memo_record memo;
    memo.coordinates = handle_of(std::vector<el::Coord_2d>{{0, 0}, {1, 1}, {2, 0}});
    memo.vertex_ids = handle_of(std::vector<std::uint32_t>{2, 1, 2});
    return memo;
}

// The axis ratios the factories tell circles from ellipses and arcs from elliptic arcs by.
void circle_ratio(el::Element_record& record)
{
    // Exactly 1 is needed for a circle. Any other value makes the factory return an ellipse, which
    // would be the wrong class for the circle's row.
    write_at(record, 200, 1.0);
}
void ellipse_ratio(el::Element_record& record)
{
    write_at(record, 200, 2.0);
}
// Arcs keep the ratio at 216, sixteen bytes further on than circles, but follow the same rule:
// exactly 1 is an arc, and 0.5 is an elliptic one.
void arc_ratio(el::Element_record& record)
{
    write_at(record, 216, 1.0);
}
void elliptic_arc_ratio(el::Element_record& record)
{
    write_at(record, 216, 0.5);
}

// A new circle is centred on the origin with radius 0 and axis ratio 1.
void circle_reset(Bytes& bytes)
{
    // Four doubles in a row, with the radius at 184, are cleared over whatever the host's defaults
    // gave, and the ratio behind them becomes 1. The pen is not touched, so it keeps the default.
    for (const std::size_t offset : {168u, 176u, 184u, 192u})
        write_at(bytes, offset, 0.0);
    write_at(bytes, 200, 1.0);
}

// Fills a new dimension with the least content its row needs. The cast to a reference throws for
// an element of another class, so a row set up with the wrong filler fails at once.
void add_two_points(Archi_element& element)
{
    auto& dimension = dynamic_cast<Archi_dimension&>(element);
    EXPECT_TRUE(dimension.add_point(Archi_point(0, 0, 0)));
    EXPECT_TRUE(dimension.add_point(Archi_point(3, 0, 0)));
}
// Serves the elevation's row as well as the cut plane's, so it relies on an elevation being a kind
// of cut plane; otherwise the cast would throw.
void give_cut_line(Archi_element& element)
{
    EXPECT_TRUE(dynamic_cast<Archi_cut_plane&>(element).set_path(open_line()));
}
void give_path(Archi_element& element)
{
    EXPECT_TRUE(dynamic_cast<Archi_polyline&>(element).set_path(open_line()));
}
// Other content than the fixture's.
void add_far_point(Archi_element& element)
{
    // Adds to what is there instead of replacing it: the two points of the fixture become three,
    // so the count changes along with the bytes.
    EXPECT_TRUE(dynamic_cast<Archi_dimension&>(element).add_point(Archi_point(9, 9, 0)));
}
void give_other_cut_line(Archi_element& element)
{
    // Two points in place of the fixture's three, so a store has to update the count at 1288 as
    // well as the coordinates.
    EXPECT_TRUE(dynamic_cast<Archi_cut_plane&>(element).set_path(open_line({{1, 1}, {2, 2}})));
}
void give_other_path(Archi_element& element)
{
    EXPECT_TRUE(dynamic_cast<Archi_polyline&>(element).set_path(open_line({{1, 1}, {2, 2}})));
}

// A dimension of another kind than the linear one: no memo, pens only.
template <class T>
Row other_dimension(const char* name, std::uint32_t type, std::size_t size,
                    std::vector<std::size_t> pen_fields)
{
    // Members not named here keep the defaults of Row. These dimensions have no content to supply,
    // so a new one can be written as it is.
    return with<T>(Row{.name = name,
                       .type = type,
                       .size = size,
                       .defaults = Defaults::none,
                       .bare_new_writable = true,
                       .fields = {pens(std::move(pen_fields))},
                       .memo_state = Memo_state::none});
}

template <class T> Row marker(const char* name, std::uint32_t type)
{
    // Cut planes and elevations differ only in class, name and type number; record size, fields
    // and memo are the same. A new one is writable only once it has its line, so the row sets
    // filled_new_writable and leaves bare_new_writable out.
    return with<T>(Row{.name = name,
                       .type = type,
                       .size = 1496,
                       .fix = &count_cut_line,
                       .memo = &cut_line,
                       .defaults = Defaults::host,
                       .fill_new = &give_cut_line,
                       .change_memo = &give_other_cut_line,
                       .store_sends_memo = true,
                       .filled_new_writable = true,
                       .new_sends_memo = true,
                       .fields = {pens({112, 114, 118, 120}), line_type(116)},
                       .memo_state = Memo_state::loads});
}

template <class T>
Row circular(const char* name, std::uint32_t type, std::size_t size,
             void (*fix)(el::Element_record&), Defaults defaults, void (*reset)(Bytes&),
             std::vector<std::size_t> pen_fields, std::size_t id_offset)
{
    // The line type's offset is given twice, once among the fields to change and once for the
    // index query, and the two must stay equal.
    Row row{.name = name,
            .type = type,
            .size = size,
            .fix = fix,
            .defaults = defaults,
            .bare_new_writable = true,
            .fields = {pens(std::move(pen_fields)), line_type(106)},
            .id_offset = id_offset,
            .line_type_index_at = 106,
            .memo_state = Memo_state::none};
    // Assigned only when given, since a null pointer would overwrite the reset that Row starts
    // with.
    if (reset != nullptr)
        row.reset = reset;
    return with<T>(std::move(row));
}

// Each row is run through every test of SharedBehaviour and named by row_name. Types 21 and 22
// appear twice, and only the ratio written by the row's fix decides which class the factory
// returns. The spline and the group element are given a memo that they never load, while the
// linear dimension and the polyline also load one in a cleared copy.
INSTANTIATE_TEST_SUITE_P(
    Drawing, SharedBehaviour,
    ::testing::Values(
        with<Archi_dimension>(Row{.name = "linear dimension",
                                  .type = 11,
                                  .size = 584,
                                  .fix = [](el::Element_record& r)
                                  { write_at<std::int32_t>(r, 472, 2); },
                                  .memo = &dimension_points,
                                  .defaults = Defaults::host,
                                  .fill_new = &add_two_points,
                                  .change_memo = &add_far_point,
                                  .store_sends_memo = true,
                                  .filled_new_writable = true,
                                  .new_sends_memo = true,
                                  .fields = {pens({104, 136, 318}), Fields{10, {140}}},
                                  .memo_state = Memo_state::loads,
                                  .cleared_copy_loads = true}),
        other_dimension<Archi_dimension_radial>("radial dimension", 12, 488, {104, 134, 176}),
        other_dimension<Archi_dimension_level>("level dimension", 13, 576, {104, 160}),
        other_dimension<Archi_dimension_angle>("angle dimension", 14, 752, {104, 134, 176}),
        marker<Archi_cut_plane>("cut plane", 25), marker<Archi_elevation>("elevation", 33),
        with<Archi_section_element>(Row{.name = "section element",
                                        .type = 29,
                                        .size = 168,
                                        .defaults = Defaults::host,
                                        .bare_new_writable = true,
                                        .memo_state = Memo_state::none}),
        with<Archi_camera>(Row{.name = "camera",
                               .type = 26,
                               .size = 408,
                               .defaults = Defaults::none,
                               .bare_new_writable = true,
                               .memo_state = Memo_state::none}),
        with<Archi_spline>(Row{.name = "spline",
                               .type = 23,
                               .size = 184,
                               .memo = &curve,
                               .defaults = Defaults::none,
                               .fields = {pens({104, 118}), line_type(106)},
                               .id_offset = 136,
                               .line_type_index_at = 106,
                               .memo_state = Memo_state::never_loads}),
        with<Archi_polyline>(Row{.name = "polyline",
                                 .type = 20,
                                 .size = 240,
                                 .fix = &count_polyline,
                                 .memo = &polyline_memo,
                                 .defaults = Defaults::host,
                                 .fill_new = &give_path,
                                 .change_memo = &give_other_path,
                                 .store_sends_memo = true,
                                 .filled_new_writable = true,
                                 .new_sends_memo = true,
                                 .id_offset = 136,
                                 .line_type_index_at = 106,
                                 .memo_state = Memo_state::loads,
                                 .cleared_copy_loads = true}),
        circular<Archi_circle>("circle", 22, 240, &circle_ratio, Defaults::host, &circle_reset,
                               {104}, 120),
        circular<Archi_ellipse>("ellipse", 22, 240, &ellipse_ratio, Defaults::none, nullptr, {104},
                                120),
        circular<Archi_arc>("arc", 21, 272, &arc_ratio, Defaults::host, nullptr, {104, 118}, 136),
        circular<Archi_ellipse_arc>("ellipse arc", 21, 272, &elliptic_arc_ratio, Defaults::none,
                                    nullptr, {104, 118}, 136),
        with<Archi_group_type>(Row{.name = "group element",
                                   .type = 28,
                                   .size = 232,
                                   .memo = &curve,
                                   .defaults = Defaults::none,
                                   .memo_state = Memo_state::never_loads})),
    &row_name);

} // namespace
} // namespace shared_behaviour

/*
 * Asks the user for points, lines, arcs and polygons through host calls. An input fills a host
 * record with the prompt and the points already known, sends it under a four-letter code and reads
 * the answer from the same record. The steps build on each other: an arc asks for its radius line,
 * and a line without a given start asks for a point first. A failed call leaves by exception, so a
 * cancelled step ends the whole chain before the next prompt. The polygon input calls the host
 * itself, because its record carries a memory handle to release.
 */
#include "framework/app/input.h"

#include "framework/geometry/line_equation.h"
#include "platform/api/fourcc.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace Archi_frame
{

namespace api = platform::api;
namespace env = platform::api::environment;

namespace
{

// Each table is copied whole into the cursor field of its record, so that field must have room for
// all eight entries.
constexpr std::uint32_t point_cursors[8] = {17, 25, 33, 25, 33, 25, 33, 25};
constexpr std::uint32_t line_cursors[8] = {28, 29, 31, 30, 32, 17, 34, 35};
constexpr std::uint32_t arc_cursors[8] = {36, 37, 37, 37, 37, 37, 37, 37};

// The array comes by reference so that sizeof gives its full size; a pointer would give only the
// pointer's own size.
void put_prompt(char (&field)[env::input_prompt_size], const std::string& prompt)
{
    const std::size_t n = std::min(prompt.size(), sizeof field - 1);
    std::memcpy(field, prompt.data(), n);
    field[n] = 0;
}

void input(std::uint32_t code, void* record)
{
    if (host_interface_call(code, record) != api::err_ok)
        throw User_abort_err();
}

Archi_point point_of(double x, double y, double z)
{
    return Archi_point(x, y, z);
}

} // namespace

Archi_point input_point(std::string prompt, env::Neighbour_record* neighbour)
{
    env::Point_input record;
    put_prompt(record.prompt, prompt);
    record.flag_257 = 1;
    std::copy(std::begin(point_cursors), std::end(point_cursors), record.cursors);
    input(api::fourcc("IPOI"), &record);
    // Reached only after a successful call, so a cancel leaves the caller's record as it was.
    if (neighbour != nullptr)
        *neighbour = record.neighbour;
    return point_of(record.x, record.y, record.z);
}

Archi_segment input_line(std::string first_prompt, std::string second_prompt)
{
    const Archi_point start = input_point(std::move(first_prompt), nullptr);
    return input_line(start, std::move(second_prompt));
}

Archi_segment input_line(const Archi_point& start, std::string prompt)
{
    env::Line_input record;
    put_prompt(record.prompt, prompt);
    record.flag_257 = 1;
    std::copy(std::begin(line_cursors), std::end(line_cursors), record.cursors);
    record.start_x = start.x;
    record.start_y = start.y;
    record.start_z = start.z;
    input(api::fourcc("ILIN"), &record);
    return Archi_segment(start, point_of(record.end_x, record.end_y, record.end_z));
}

double input_arc(std::string centre_prompt, std::string start_prompt, std::string end_prompt)
{
    // This line runs from the centre to the arc's start, so one line input gives both points.
    const Archi_segment radius = input_line(std::move(centre_prompt), std::move(start_prompt));
    const Archi_point& centre = radius.start();
    const Archi_point& start = radius.end();

    env::Arc_input record;
    put_prompt(record.prompt, end_prompt);
    record.flag_256 = 1;
    record.flag_258 = 1;
    std::copy(std::begin(arc_cursors), std::end(arc_cursors), record.cursors);
    record.centre_x = centre.x;
    record.centre_y = centre.y;
    record.centre_z = centre.z;
    record.start_x = start.x;
    record.start_y = start.y;
    record.start_z = start.z;
    input(api::fourcc("IARC"), &record);

    const Archi_point end = point_of(record.end_x, record.end_y, record.end_z);
    const double a1 = Archi_line_equation(centre, end).angle();
    const double a2 = Archi_line_equation(centre, start).angle();
    constexpr double full_turn = 2.0 * std::numbers::pi;
    // fmod keeps the sign of its first operand, so a full turn is added before the subtraction.
    // With the end at pi/2 and the start at 3pi/2 the sum is pi, which stays; with the two swapped
    // it is 3pi, which fmod brings down to pi. Equal angles give 0, not a full turn.
    const double angle = std::fmod(a1 + full_turn - a2, full_turn);
    return record.reverse != 0 ? -angle : angle;
}

Archi_polygon input_polygon(std::string first_prompt, std::string polygon_prompt)
{
    env::Point_input first;
    put_prompt(first.prompt, first_prompt);
    input(api::fourcc("IPOI"), &first);

    env::Polygon_input record;
    put_prompt(record.prompt, polygon_prompt);
    record.value_260 = 0;
    record.first_x = first.x;
    record.first_y = first.y;
    record.first_z = first.z;
    // Not sent through input(), which would throw at once and leave the coordinate handle behind.
    if (host_interface_call(api::fourcc("IPOL"), &record) != api::err_ok)
    {
        BMKillHandle(&record.coords);
        throw User_abort_err();
    }

    // Entry 0 is unused and the last entry repeats the first vertex; a handle shorter than the
    // count gives the entries it holds, and only those are made room for.
    const std::size_t room = record.coords == nullptr
                                 ? 0
                                 : BMGetHandleSize(record.coords) / sizeof(env::Plan_coord);
    // A negative count becomes 0 before the cast, which would otherwise make it huge. A count of 5
    // with six entries held lets the loop take entries 1 to 4 and leave out the repeat in entry 5;
    // with three held it takes 1 and 2.
    const std::size_t end = std::min(std::size_t(std::max(record.count, 0)), room);
    Archi_polygon polygon(false, std::uint32_t(end));
    if (record.coords != nullptr)
    {
        for (std::size_t i = 1; i < end; ++i)
        {
            env::Plan_coord coord;
            std::memcpy(&coord, *record.coords + i * sizeof coord, sizeof coord);
            polygon.add_vertex(Archi_point(coord.x, coord.y, 0.0), -1, true);
        }
    }
    BMKillHandle(&record.coords);
    return polygon;
}

} // namespace Archi_frame

/*
 * Places, turns and closes the edges of a survey, either as lines or as library objects. Both
 * kinds work on the caller's survey record: a new edge starts at its current point and goes to the
 * host through store_element, and add and flip move last_edge and current on only after that
 * succeeds, so a refused edge leaves the record as it was. A flip reads the last edge back by its
 * GUID and stores it again turned about its starting point. Closing runs one more edge from the
 * current point to the start.
 */
#include "tools/boundary/boundary_edge.h"

#include "framework/app/application.h"
#include "framework/app/project_context.h"
#include "framework/base/alert.h"
#include "framework/database/plan.h"
#include "framework/database/spec_cache.h"
#include "framework/elements/line.h"
#include "framework/elements/object.h"
#include "framework/geometry/polar.h"
#include "framework/geometry/rounding.h"

#include <cmath>
#include <numbers>

using Archi_frame::Archi_line;
using Archi_frame::Archi_object;
using Archi_frame::Archi_point;

namespace
{

constexpr double two_pi = 2.0 * std::numbers::pi;

Archi_frame::Archi_project_context* context()
{
    return Archi_frame::Archi_application::instance().get_context();
}

Archi_frame::Archi_plan* plan()
{
    Archi_frame::Archi_project_context* project = context();
    return project == nullptr ? nullptr : project->get_plan();
}

bool nothing_to_place(double length)
{
    return Archi_frame::round_to_places(length, 3) == 0.0;
}

// The point moved by the polar offset: x + d cos a, y - d sin a.
Archi_point moved(const Archi_point& from, double angle, double length)
{
    // The minus sign on y makes positive angles turn clockwise: from (10, 20), an angle of pi/2
    // and a length of 5 lead to (10, 15). The z is carried over unchanged.
    return Archi_point(from.get_x() + length * std::cos(angle),
                       from.get_y() - length * std::sin(angle), from.get_z());
}

// The placed element of the GUID and type, read afresh; null when there is none.
std::unique_ptr<Archi_frame::Archi_element> placed(const Archi_frame::Host_guid& guid,
                                                   std::uint32_t type)
{
    Archi_frame::Archi_plan* drawing = plan();
    if (drawing == nullptr)
        return nullptr;
    Archi_frame::Element_list list;
    drawing->append_by_guid(list, guid, type);
    if (list.empty())
        return nullptr;
    // The list is local, so the element is moved out of it and the caller becomes its owner.
    return std::move(list.front());
}

} // namespace

boundary_edge::~boundary_edge() = default;

// Shared by new and flipped edges. The element's layer is shown first, then the element is
// created, and the drawing is rebuilt only on success. On failure the user is told here, so
// callers just pass the false on.
bool boundary_edge::store_element(Archi_frame::Archi_element& element)
{
    Archi_frame::Archi_project_context* project = context();
    if (project != nullptr)
        if (Archi_frame::Archi_spec_cache* cache = project->get_spec_cache())
            cache->show_layer_by_index(element.get_layer());
    // create replaces a placed element by making the new one first, so that a refusal leaves
    // the surveyed edge where it was (its GUID changes only on success).
    bool created = false;
    // A line is created through the plan, whereas other elements use their own create without one.
    if (Archi_line* line = Archi_line::cast(&element))
        created = line->create(plan());
    else
        created = element.create();
    if (created)
    {
        if (Archi_frame::Archi_plan* drawing = plan())
            drawing->rebuild();
        return true;
    }
    show_error(store_error);
    return false;
}

void boundary_edge::show_error(const std::string& text)
{
    Archi_frame::Archi_notify::alert(Archi_frame::alert_error, "Survey Boundary", text, "OK", "",
                                     "");
}

// ---- Lines.

bool boundary_line::add_edge(boundary_survey& survey, double angle, double length)
{
    Archi_line line;
    // Answers true with the record untouched, so an empty length is no failure and the palette
    // stays open.
    if (nothing_to_place(length))
        return true;
    line.set_begin(survey.current);
    line.set_end(moved(survey.current, angle, length));
    if (!store_element(line))
        return false;
    // Read after storing, because the GUID must be that of the placed line for a later flip to
    // find it.
    survey.last_edge = line.get_guid();
    survey.current = line.get_end();
    return true;
}

bool boundary_line::flip_edge(boundary_survey& survey)
{
    std::unique_ptr<Archi_frame::Archi_element> element =
        placed(survey.last_edge, Archi_line::element_type);
    Archi_line* line = Archi_line::cast(element.get());
    if (line == nullptr)
        return false;
    const Archi_point begin = line->get_begin();
    const Archi_point end = line->get_end();
    // Mirrors the end through the begin, which stays joined to the previous edge: begin (2, 3) and
    // end (5, 7) give a new end of (-1, -1). A second flip restores the direction.
    line->set_end(
        Archi_point(2.0 * begin.get_x() - end.get_x(), 2.0 * begin.get_y() - end.get_y(), 0.0));
    if (!store_element(*line))
        return false;
    // Storing replaces the line under a new GUID, so the old one would no longer lead the next
    // flip to it.
    survey.last_edge = line->get_guid();
    survey.current = line->get_end();
    return true;
}

bool boundary_line::close_boundary(boundary_survey& survey)
{
    // A survey already back at its start is closed and needs no further edge.
    if (survey.current == survey.start)
        return true;
    Archi_line line;
    line.set_begin(survey.current);
    line.set_end(survey.start);
    return store_element(line);
}

// ---- Objects.

boundary_object::boundary_object(const Archi_object* object)
    : object_template(object != nullptr ? std::make_unique<Archi_object>(*object) : nullptr)
{
}

boundary_object::~boundary_object() = default;

namespace
{

// Position and level are both set from the same z, so the two agree.
void place_at(Archi_object& object, const Archi_point& at)
{
    object.set_position(Archi_point(at.get_x(), at.get_y(), at.get_z()));
    object.set_level(at.get_z());
}

} // namespace

bool boundary_object::add_edge(boundary_survey& survey, double angle, double length)
{
    if (!object_template)
        return false;
    // Each edge is a fresh copy, so its angle, place and length never alter the template.
    Archi_object edge(*object_template);
    if (nothing_to_place(length))
        return true;
    // Edge angles turn clockwise and object angles counter-clockwise, hence the subtraction. An
    // edge angle of -pi/2 gives 5 pi/2, which fmod brings to pi/2.
    edge.set_angle(std::fmod(two_pi - angle, two_pi));
    place_at(edge, survey.current);
    edge.set_a_factor(length);
    if (!store_element(edge))
        return false;
    survey.last_edge = edge.get_guid();
    // The next edge starts from the end the object itself reports, so the two share that corner.
    survey.current = edge.get_a_end();
    return true;
}

bool boundary_object::flip_edge(boundary_survey& survey)
{
    std::unique_ptr<Archi_frame::Archi_element> element =
        placed(survey.last_edge, Archi_object::element_type);
    Archi_object* object = Archi_object::cast(element.get());
    if (object == nullptr)
        return false;
    object->reload();
    // Half a turn about the placement point swings only the far end: an angle of 3 pi/2 becomes 5
    // pi/2 and wraps to pi/2. Length and placement stay.
    object->set_angle(std::fmod(object->get_angle() + std::numbers::pi, two_pi));
    if (!store_element(*object))
        return false;
    survey.last_edge = object->get_guid();
    survey.current = object->get_a_end();
    return true;
}

bool boundary_object::close_boundary(boundary_survey& survey)
{
    if (survey.current == survey.start)
        return true;
    if (!object_template)
        return false;
    Archi_object edge(*object_template);
    // The vector from the current point to the start gives both angle and length: from (30, 40)
    // back to (0, 0) it is (-30, -40), which makes the object 50 long. Its z is 0, so height plays
    // no part.
    const Archi_point run(survey.start.get_x() - survey.current.get_x(),
                          survey.start.get_y() - survey.current.get_y(), 0.0);
    edge.set_angle(two_pi - Archi_frame::Archi_polar(run).get_angle());
    edge.set_a_factor(std::hypot(run.get_x(), run.get_y()));
    place_at(edge, survey.current);
    return store_element(edge);
}

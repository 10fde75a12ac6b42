#pragma once

// The edges of a surveyed boundary: the strategy the survey palette places each edge with,
// as plain lines (boundary_line) or as boundary library-part objects (boundary_object). The
// survey state is what the edge operations read and move on: the element placed last, the
// point the next edge starts from and the point the survey started at.

#include "framework/database/element.h"
#include "framework/geometry/point.h"

#include <memory>
#include <string>

namespace Archi_frame
{
class Archi_object;
}

struct boundary_survey
{
    // The element placed by the last Add or Flip (the null GUID before any).
    Archi_frame::Host_guid last_edge;
    Archi_frame::Archi_point current;
    Archi_frame::Archi_point start;
};

class boundary_edge
{
  public:
    // What the user is told when the host refuses an edge.
    static constexpr const char* store_error =
        "An error has occurred while adding or updating a boundary edge.  A likely cause for "
        "this error is, the default layer for the line or object selected in the tool, is "
        "currently hidden.  The default layer for the line or object must be visible in order "
        "for this tool to operate correctly.";

    virtual ~boundary_edge();

    // The next edge from the current point, at the polar angle (radians, clockwise from +x)
    // and of the length (metres). A length of 0 at 3 decimals places nothing and succeeds.
    virtual bool add_edge(boundary_survey& survey, double angle, double length) = 0;
    // The edge from the current point back to the start; the survey is not moved.
    virtual bool close_boundary(boundary_survey& survey) = 0;
    // Turns the last edge by 180 degrees about its start.
    virtual bool flip_edge(boundary_survey& survey) = 0;

    // Places the element in the project on the visible layer it names: a placed one is
    // replaced by a new one, made before the old one goes, so a refusal leaves the old edge
    // standing. On a refusal the error is shown and the answer is false.
    static bool store_element(Archi_frame::Archi_element& element);
    // An error alert titled "Survey Boundary" with the button "OK".
    static void show_error(const std::string& text);
};

class boundary_line : public boundary_edge
{
  public:
    bool add_edge(boundary_survey& survey, double angle, double length) override;
    bool close_boundary(boundary_survey& survey) override;
    bool flip_edge(boundary_survey& survey) override;
};

class boundary_object : public boundary_edge
{
  public:
    // Keeps a copy of the template (none: every edge fails).
    explicit boundary_object(const Archi_frame::Archi_object* object_template);
    ~boundary_object() override;

    bool add_edge(boundary_survey& survey, double angle, double length) override;
    bool close_boundary(boundary_survey& survey) override;
    bool flip_edge(boundary_survey& survey) override;

    const Archi_frame::Archi_object* get_template() const { return object_template.get(); }

  private:
    std::unique_ptr<Archi_frame::Archi_object> object_template;
};

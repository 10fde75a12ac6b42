#pragma once

// Interactive input in the plan: the user clicks a point, a line, an arc or a polygon while
// the host shows a prompt. Every input throws User_abort_err (framework/geometry/err.h) when
// the host's input call fails, which is what a cancel by the user makes it do; an answer is
// only used after a successful call. Prompts longer than 255 characters reach the host cut.

#include "framework/base/host_api_environment.h"
#include "framework/geometry/err.h"
#include "framework/geometry/point.h"
#include "framework/geometry/polygon.h"
#include "framework/geometry/segment.h"

#include <string>

namespace Archi_frame
{

// The clicked point; the host's record of the element part next to it is copied to the
// caller when a pointer is given.
Archi_point input_point(std::string prompt,
                        platform::api::environment::Neighbour_record* neighbour = nullptr);
// A start point (first prompt), then the line's end point (second prompt).
Archi_segment input_line(std::string first_prompt, std::string second_prompt);
// The line from a given start point to the point the user clicks.
Archi_segment input_line(const Archi_point& start, std::string prompt);
// Centre, start and end of an arc: the signed central angle in radians, negative when the
// arc was drawn in the reverse direction. Bad_line when a clicked point lies on the centre.
double input_arc(std::string centre_prompt, std::string start_prompt, std::string end_prompt);
// The first point, then the polygon the user draws from it: its vertices in order, z 0,
// duplicates left out.
Archi_polygon input_polygon(std::string first_prompt, std::string polygon_prompt);

} // namespace Archi_frame

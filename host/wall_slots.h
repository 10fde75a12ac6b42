#pragma once

// The stand-in's walls: the default wall (type 1, kind 0), the refusal of walls it cannot hold
// when the add-on creates or changes one (slots 302, 304, 305; the outline counts @280 and @284
// worked out on the way in), and the plan-outline query 'POLY' of slot 57, with the faults a
// test can make it answer.

#include "host/host.h"
#include "platform/api/wall_record.h"

namespace host
{

struct Wall_host_state
{
    enum class Poly_fault
    {
        none,
        // The last contour end names a point past the coordinates handle.
        end_past_coordinates,
        // The contour-ends handle holds no end for the last contour.
        ends_short,
    };
    // Non-zero: 'POLY' answers this code and fills nothing.
    Host_result poly_answer = 0;
    Poly_fault poly_fault = Poly_fault::none;
    // Every refusal of a create or change, with why.
    std::vector<std::string> refusals;
};

// The state of that host (fresh when the host installs its slots).
Wall_host_state& wall_state(Host& host);

// The default wall of the project: 3 m high, 0.3 m thick, on its reference line's side
// (code 0, offset 0), fill 1, materials 1 to 3, pens 1 to 4, line type 1.
platform::api::element::Wall_record default_wall();

// Installs the wall's checks, then the openings' (install_opening_slots).
void install_wall_slots(Host& host);

// The record the store will hold after a masked change of the element the header names; false
// when there is no such element (the store answers that itself).
bool merged_change(Host& host, const platform::api::Element_header& header,
                   const platform::api::element::Element_record& values,
                   const platform::api::element::Element_mask& mask,
                   platform::api::element::Element_record& merged);

// The attributes walls are tried against: layer 1 "Walls", the fills "Solid" and "Empty Fill"
// (none with `fills` off), the materials "Plaster", "Brick" and "Glass" (only "Plaster" with
// `one_material`), and the composite "Cavity Wall" of a 0.1 m outer skin, a 0.2 m core skin
// and a 0.05 m inner skin. The composite's index.
std::int16_t add_wall_attributes(Host& host, bool fills = true, bool one_material = false);

} // namespace host

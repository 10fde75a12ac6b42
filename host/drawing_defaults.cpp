/*
 * Builds a polyline, an arc, a dimension and a circle record in turn, each with a few fields set
 * and the others left as the type initialises them, and hands each to the store as the default of
 * its type number.
 */
#include "host/drawing_defaults.h"

#include "host/element_store.h"
#include "platform/api/drawing_records.h"

#include <cstring>

namespace host
{

namespace el = platform::api::element;

void install_drawing_defaults(Host& host)
{
    Element_store& store = element_store(host);

    el::Polyline_record polyline;
    polyline.pen = 3;
    polyline.line_type = 1;
    // The typed record is widened to a full element record here, so one call serves all four
    // types.
    store.set_default(20, 0, whole_record(polyline));

    el::Arc_record arc;
    arc.pen = 4;
    arc.pen2 = 4;
    arc.line_type = 1;
    arc.centre_x = 2.0;
    arc.centre_y = 1.0;
    arc.radius = 1.5;
    arc.value_208 = 0.5;
    arc.axis_ratio = 1.0;
    store.set_default(21, 0, whole_record(arc));

    el::Dimension_record dimension;
    dimension.pen = 1;
    dimension.pen2 = 1;
    dimension.pen3 = 1;
    dimension.font = 1;
    dimension.point_value_264 = 7;
    dimension.point_value_256 = 0.5;
    store.set_default(11, 0, whole_record(dimension));

    el::Circle_record circle;
    circle.pen = 5;
    circle.line_type = 1;
    circle.centre_x = 3.0;
    circle.centre_y = 4.0;
    circle.radius = 2.5;
    circle.field_192 = 0.25;
    circle.axis_ratio = 1.0;
    store.set_default(22, 0, whole_record(circle));
}

} // namespace host

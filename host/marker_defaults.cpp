/*
 * Puts default records for three element types into the host's element store, each built as a
 * typed record and passed through whole_record.
 */
#include "host/marker_defaults.h"

#include "host/element_store.h"
#include "platform/api/cut_plane_records.h"

#include <cstring>

namespace host
{

namespace el = platform::api::element;

namespace
{

// Only pen follows the argument, 6 for type 25 and 7 for type 33; pen2, pen3 and pen4 are 2, 3 and
// 4 for both.
el::Cut_plane_record marker(std::int16_t first_pen)
{
    el::Cut_plane_record record;
    record.pen = first_pen;
    record.pen2 = 2;
    record.line_type = 1;
    record.pen3 = 3;
    record.pen4 = 4;
    record.fill = 1;
    record.direction = 1;
    return record;
}

} // namespace

void install_marker_defaults(Host& host)
{
    Element_store& store = element_store(host);
    store.set_default(25, 0, whole_record(marker(6)));
    store.set_default(33, 0, whole_record(marker(7)));

    el::Section_element_record section;
    section.parent_type = 1;
    store.set_default(29, 0, whole_record(section));
}

} // namespace host

/*
 * Sets the element store's defaults for two marker types: pen 5 for type 32 and pen 6 for type 35,
 * both with line type 1.
 */
#include "host/view_marker_defaults.h"

#include "host/element_store.h"
#include "platform/api/view_marker_records.h"

#include <utility>

namespace host
{

namespace el = platform::api::element;

void install_view_marker_defaults(Host& host)
{
    for (const auto& [type, pen] : {std::pair<std::uint32_t, std::int16_t>{32, 5}, {35, 6}})
    {
        el::View_marker_record marker;
        marker.header.type = type;
        marker.pen = pen;
        marker.line_type = 1;
        element_store(host).set_default(type, 0, whole_record(marker));
    }
}

} // namespace host

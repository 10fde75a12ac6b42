#pragma once

// The report-window line writer of the 3D model's text dump: the text indented by three spaces
// per level, written to the report alone (flag 0).

#include <cstdint>
#include <string>

namespace Archi_frame
{

void write_report_line(const std::string& text, std::uint32_t level);

} // namespace Archi_frame

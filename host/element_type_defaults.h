#pragma once

// The stand-in's default settings of columns, beams, lamps (per variation), texts, labels and
// hotspots (slot 113 answers them), and the default label a test can make a symbol label of a
// part with its parameters in the default memo, or a text label.

#include "host/host.h"
#include "host/parameter_list.h"

#include <cstdint>
#include <vector>

namespace host
{

// The variations the stand-in has lamp defaults for; another is refused.
inline constexpr std::uint32_t lamp_variations = 2;

// Fills the defaults of types 2, 3, 7 (variations 0 and 1), 15, 16 (a text label in text mode
// 0) and 24.
void install_element_type_defaults(Host& host);

// The default label becomes a symbol label of the part whose default memo holds the list.
void set_default_symbol_label(Host& host, std::int32_t part,
                              const std::vector<Host_parameter>& parameters);
// The default label becomes a text label in the text mode, without a memo.
void set_default_text_label(Host& host, std::uint32_t text_mode = 0);

} // namespace host

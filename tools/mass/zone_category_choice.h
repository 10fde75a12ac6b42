#pragma once

// Choosing a zone category by its code in one of the host's zone-category pop-ups, as the
// preferences and the Floor Space Ratio dialog both do.

#include "framework/ui/dialog.h"

#include <cstdint>
#include <string>

// Sets the pop-up to the first of the project's zone categories, in their attribute order,
// whose code equals the code without regard to case; without one the pop-up keeps its value.
void select_zone_category_by_code(Archi_frame::Archi_dialog& dialog, std::int16_t item,
                                  const std::string& code);

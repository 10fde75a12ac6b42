#pragma once

// The host's selection is changed through a handle of part references; the pick and the
// selection both go through this one function.

#include <cstdint>
#include <span>

namespace Archi_frame
{

class Archi_element;

// Adds (add 1) or removes (add 0) the non-null elements' part references to or from the host's
// selection in one call; true when the host answers 0, and true without a call when there is
// none. False when the handle cannot be made.
bool change_host_selection_of(std::span<Archi_element* const> elements, std::uint32_t add);

} // namespace Archi_frame

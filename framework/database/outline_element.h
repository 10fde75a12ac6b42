#pragma once

// What the elements whose plan outline lives in their memo (meshes, slabs) do alike: their
// writes with the memo they export, the outline's measures, the identifier field of their
// record, and the attribute of their fill field, which holds a fill index or a negated
// composite index.

#include "framework/database/element.h"
#include "framework/database/polygon_memo.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Archi_frame
{

class Archi_attribute;
class Archi_drawing;
class Archi_point;
class Archi_poly_collection;

// Writes the element with its record part (the first `size` bytes of its element record, its
// header the element's): created anew (`as_new`, through the drawing, the element's own when
// null) or stored (in place when placed, `values` the whole record when null). Without a given
// memo the element's own is exported, or failing that the placed one read, and disposed after;
// false, writing nothing, when neither can be had. The record part takes the host's answer.
bool write_with_memo(Archi_element& element, Archi_memo& memos, void* part, std::size_t size,
                     bool as_new, Archi_drawing* drawing, const Element_record* values,
                     const Memo_record* memo);

// The x or y extent and the centre of the outline's bounding box; false, leaving the output
// alone, when the outline cannot be loaded.
bool outline_width(Archi_polygon_memo& memo, double& width);
bool outline_depth(Archi_polygon_memo& memo, double& depth);
bool outline_centre(Archi_polygon_memo& memo, Archi_point& centre);
// Appends a copy of the outline when it loads; true in every case.
bool append_outline(Archi_polygon_memo& memo, Archi_poly_collection& polygons);

// A zero-terminated identifier field of `size` bytes: the text up to its zero (or the whole
// field), and at most size - 1 characters written with the rest zeroed.
std::string read_id_text(const char* field, std::size_t size);
void write_id_text(char* field, std::size_t size, const std::string& text);

// The fill (type 4) or, for a negative field, the composite (type 5) of the project's attribute
// cache, reached through the drawing's project context (the application's without one); the
// cache keeps it. Null when there is none.
Archi_attribute* fill_attribute(Archi_drawing* drawing, std::int16_t fill);

} // namespace Archi_frame

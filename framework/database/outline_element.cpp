/*
 * Gives elements with a memo-held outline one way of writing themselves and small queries on
 * outline, identifier text and fill. A write settles on a memo, flags it in the element's header,
 * widens the caller's partial record to a full one and hands both to create or store, then copies
 * the result back into the part. The outline queries go through get_polygon, which may load the
 * memo first, so they take it non-const.
 */
#include "framework/database/outline_element.h"

#include "framework/base/project_services.h"
#include "framework/database/drawing.h"
#include "framework/database/memo.h"
#include "framework/database/spec_cache.h"
#include "framework/geometry/box.h"
#include "framework/geometry/poly_collection.h"

#include <algorithm>
#include <cstring>

namespace Archi_frame
{

namespace
{

// The memo to send: the element's own, else the placed one; false (nothing to dispose) when
// neither can be had.
bool memo_to_send(Archi_element& element, Archi_memo& memos, Memo_record& memo)
{
    if (memos.export_memo(memo))
        return true;
    // Whatever a failed attempt left in the record is released before the next one fills it.
    host_dispose_memo(memo);
    if (element.is_placed() && element.get_memo(memo))
        return true;
    host_dispose_memo(memo);
    return false;
}

} // namespace

bool write_with_memo(Archi_element& element, Archi_memo& memos, void* part, std::size_t size,
                     bool as_new, Archi_drawing* drawing, const Element_record* values,
                     const Memo_record* memo)
{
    // The copy below goes into a single Element_record, which a larger part would overrun.
    if (size > sizeof(Element_record))
        return false;
    Memo_record own;
    // Covers the early return as well; a memo passed in by the caller is not disposed here.
    const Archi_memo_disposer dispose_own(own);
    if (memo == nullptr)
    {
        if (!memo_to_send(element, memos, own))
            return false;
        memo = &own;
    }
    // The memo goes along, so the header says there is one.
    Element_header header = element.get_header();
    header.has_memo = 1;
    element.set_header(header);
    Element_record full{};
    std::memcpy(static_cast<void*>(&full), part, size);
    // Must follow the copy: the part starts with a header of its own, which would otherwise
    // replace the one flagged above.
    full.header = element.get_header();
    const bool written =
        as_new ? element.create(full, memo, drawing) : element.store(full, values, memo);
    // Done on failure too, so the caller's part changes even when false is returned.
    std::memcpy(part, &full, size);
    return written;
}

bool outline_width(Archi_polygon_memo& memo, double& width)
{
    const Archi_polygon* outline = memo.get_polygon();
    if (outline == nullptr)
        return false;
    width = outline->get_bounds().get_size(0);
    return true;
}

bool outline_depth(Archi_polygon_memo& memo, double& depth)
{
    const Archi_polygon* outline = memo.get_polygon();
    if (outline == nullptr)
        return false;
    depth = outline->get_bounds().get_size(1);
    return true;
}

bool outline_centre(Archi_polygon_memo& memo, Archi_point& centre)
{
    const Archi_polygon* outline = memo.get_polygon();
    if (outline == nullptr)
        return false;
    centre = outline->get_bounds().get_centre();
    return true;
}

bool append_outline(Archi_polygon_memo& memo, Archi_poly_collection& polygons)
{
    if (const Archi_polygon* outline = memo.get_polygon())
        polygons.add_polygon(*outline);
    return true;
}

std::string read_id_text(const char* field, std::size_t size)
{
    return std::string(field, strnlen(field, size));
}

void write_id_text(char* field, std::size_t size, const std::string& text)
{
    if (size == 0)
        return;
    // With a size of 8 and a text of 10 characters, 7 are copied and the last byte stays zero.
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), std::min(text.size(), size - 1));
}

Archi_attribute* fill_attribute(Archi_drawing* drawing, std::int16_t fill)
{
    Archi_project_services* context = drawing != nullptr ? drawing->get_owner() : nullptr;
    if (context == nullptr)
        context = Archi_project_services::current();
    Archi_spec_cache* cache = context != nullptr ? context->get_spec_cache() : nullptr;
    if (cache == nullptr)
        return nullptr;
    // A field of -7 asks for composite 7, a field of 7 for fill 7; zero takes the fill branch.
    if (fill < 0)
        return cache->get_cached(std::int16_t(-fill), 5);
    return cache->get_cached(fill, 4);
}

} // namespace Archi_frame

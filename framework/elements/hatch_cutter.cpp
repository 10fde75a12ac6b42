/*
 * Feeds a hatch's outline to the polygon cutter and turns the resulting pieces back into hatches.
 * Attach has to come first, and since only a plain pointer is kept, the hatch must outlive its use
 * here.
 */
#include "framework/elements/hatch_cutter.h"

#include "framework/elements/hatch.h"

#include <new>

namespace Archi_frame
{

bool Archi_hatch_cutter::attach(Archi_element* element)
{
    // Set before the outline is checked, so a hatch with an unusable outline stays attached
    // although attach answers false.
    hatch = Archi_hatch::cast(element);
    if (hatch == nullptr)
        return false;
    const Archi_polygon* outline = hatch->get_polygon();
    if (outline == nullptr || !outline->is_valid())
        return false;
    add_contours(*outline);
    return true;
}

std::unique_ptr<Archi_element> Archi_hatch_cutter::cut(std::int32_t side, std::int32_t index)
{
    if (hatch == nullptr)
        return nullptr;
    const Archi_polygon* outline = piece(side, index);
    if (outline == nullptr)
        return nullptr;
    try
    {
        return std::make_unique<Archi_hatch>(*hatch, *outline);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

std::int32_t Archi_hatch_cutter::piece_count(std::int32_t side)
{
    return count_pieces(side);
}

} // namespace Archi_frame

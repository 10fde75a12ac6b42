/*
 * Packs the part references of the given elements into one host memory handle and hands it, with
 * the number packed, to the host's selection call. Once made, the handle is killed on both ways
 * out.
 */
#include "framework/database/selection_handle.h"

#include "framework/base/host_api.h"
#include "framework/database/element.h"
#include "platform/api/slot_functions.h"
#include "platform/gsroot/memory.h"

#include <cstring>

namespace Archi_frame
{

namespace api = platform::api;

bool change_host_selection_of(std::span<Archi_element* const> elements, std::uint32_t add)
{
    GSHandle references = BMAllocateHandle(GSSize(elements.size() * sizeof(Part_reference)), 2, 0);
    if (references == nullptr)
        return false;
    BMModifyHandleState(references, 1);
    std::uint32_t written = 0;
    for (Archi_element* element : elements)
    {
        if (element == nullptr)
            continue;
        Part_reference reference;
        element->make_part_reference(reference);
        // The offset follows written, not the loop position, so null elements leave no gap: for
        // {A, null, B} there is room for three references, A lands at place 0, B at place 1, and
        // the host is told 2.
        std::memcpy(*references + written * sizeof(Part_reference), &reference, sizeof reference);
        ++written;
    }
    BMModifyHandleState(references, 3);
    // No references with flag 0 would empty the host's whole selection: with nothing to change,
    // nothing is asked.
    if (written == 0)
    {
        BMKillHandle(&references);
        return true;
    }
    const Host_result answer = host_call<api::slot_host_selection_change>(references, written, add);
    BMKillHandle(&references);
    return answer == 0;
}

} // namespace Archi_frame

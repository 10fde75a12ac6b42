/*
 * Gives the host's untyped table slots typed signatures: each function turns its references into
 * the addresses its slot takes and hands back the result of host_call unchanged, so checking the
 * code is left to the caller.
 */
#include "framework/elements/host_element_calls.h"

namespace Archi_frame
{

namespace api = platform::api;
namespace el = platform::api::element;

Host_result host_element_get(el::Element_record& record)
{
    return host_call<api::slot_host_element_get>(&record);
}

Host_result host_element_call_116(const api::Host_guid& guid, el::Memo_record& memo,
                                  std::uint32_t part_mask)
{
    return host_call<api::slot_host_element_call_116>(&guid, &memo, part_mask);
}

Host_result host_libpart_get_params(std::uint32_t index, double& a, double& b, std::int32_t& count,
                                    GSHandle& parameters)
{
    return host_call<api::slot_host_libpart_get_params>(index, &a, &b, &count, &parameters);
}

} // namespace Archi_frame

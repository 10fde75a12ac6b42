#include "framework/elements/window.h"
#include "framework/elements/door.h"

namespace Archi_frame
{

namespace
{

// The default opening of the type and variation for the part; null without defaults.
template <class Opening>
std::unique_ptr<Opening> opening_for(const platform::api::project::Libpart_record& part,
                                     std::uint32_t variation)
{
    auto opening = std::make_unique<Opening>(false);
    if (!opening->load_defaults(Opening::element_type, variation))
        return nullptr;
    opening->template set_field<std::int32_t>(Archi_window::libpart_index_offset, part.index);
    Element_header header = opening->get_header();
    header.has_memo = 1;
    opening->set_header(header);
    return opening;
}

} // namespace

std::unique_ptr<Archi_window>
Archi_window::make_from_part(const platform::api::project::Libpart_record& part,
                             std::uint32_t variation)
{
    return opening_for<Archi_window>(part, variation);
}

std::unique_ptr<Archi_door>
Archi_door::make_from_part(const platform::api::project::Libpart_record& part,
                           std::uint32_t variation)
{
    return opening_for<Archi_door>(part, variation);
}

} // namespace Archi_frame

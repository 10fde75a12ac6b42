/*
 * Makes lamps from a record already read or from the host's defaults for a part, and copies them;
 * all other behaviour comes from the object base class.
 */
#include "framework/elements/lamp.h"

namespace Archi_frame
{

Archi_lamp::Archi_lamp(const Archi_lamp& other) : Archi_memo(other), Archi_object(other)
{
    // This must follow the base copy, which brings the source's flag with it.
    set_loaded(false);
}

Archi_lamp::~Archi_lamp() = default;

std::unique_ptr<Archi_element> Archi_lamp::make(const Element_record& record,
                                                Archi_drawing* drawing, const Part_reference* part)
{
    return std::make_unique<Archi_lamp>(record, drawing, part);
}

std::unique_ptr<Archi_lamp> Archi_lamp::make_from_part(const Libpart_record& part,
                                                       std::uint32_t variation)
{
    Element_record defaults;
    Memo_record memo;
    if (!read_defaults(element_type, variation, defaults, memo))
        return nullptr;
    mark_part(defaults, part);
    // Only the marked record goes on to the lamp.
    host_dispose_memo(memo);
    return std::make_unique<Archi_lamp>(defaults, nullptr, nullptr);
}

} // namespace Archi_frame

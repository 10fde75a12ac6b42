/*
 * Gives the element store its default slab by filling a slab record and copying its bytes into the
 * general element record that the store takes.
 */
#include "host/slab_defaults.h"

#include "host/element_store.h"
#include "platform/api/element_records.h"

#include <cstring>

namespace host
{

namespace el = platform::api::element;

void install_slab_defaults(Host& host)
{
    el::Slab_record slab;
    slab.header.type = 8;
    slab.thickness = default_slab_thickness;
    slab.level = 0.0;
    el::Element_record record;
    std::memcpy(static_cast<void*>(&record), &slab, sizeof slab);
    element_store(host).set_default(8, 0, record, Stored_memo{});
}

} // namespace host

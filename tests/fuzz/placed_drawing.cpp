// A placed drawing's record and the link record the host answers for it ('GDLN'). Input: the
// drawing's 896 record bytes (type, placement, memo flag and counts are the host's), a byte of
// boundary points (at most 15) and their coordinates (two f64 each), then a byte whose bit 0
// says the drawing has a link, followed by its kind and value (u32 each), its flag (a byte) and
// its name, code and path texts (each a 16-bit length and that many bytes). Every text is read
// within its field whether or not it ends in a zero, the own texts standing for the link's
// where their kind is 2 or there is no link; the link's fields are answered only for a linked
// drawing; the path is the location's path text or empty. Neither a pointer block nor a
// location outlives the input.

#include "framework/elements/placed_drawing.h"
#include "framework/app/application.h"
#include "framework/database/plan.h"
#include "framework/elements/object.h"
#include "fuzz/support/fuzz_support.h"
#include "host/drawing_links.h"
#include "platform/io/location.h"
#include "platform/io/location_count.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{

namespace api = platform::api;
namespace el = platform::api::element;

std::string text(std::string_view bytes)
{
    return std::string(bytes);
}

// The field's text up to its first zero or its end.
std::string field_text(const char* field, std::size_t size)
{
    return std::string(field, std::find(field, field + size, '\0'));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzz::Host_environment environment;
    environment.fresh_host();
    fuzz::No_leak no_leak;
    fuzz::Byte_reader bytes(data, size);

    el::Placed_drawing_record record;
    const std::string_view record_bytes = bytes.take_bytes(sizeof record);
    std::memcpy(static_cast<void*>(&record), record_bytes.data(), record_bytes.size());
    std::vector<api::Coord_2d> boundary(bytes.take<std::uint8_t>() % 16);
    for (api::Coord_2d& point : boundary)
        point = {bytes.take<double>(), bytes.take<double>()};
    std::optional<host::Drawing_link> link;
    if ((bytes.take<std::uint8_t>() & 1) != 0)
    {
        link.emplace();
        link->kind = bytes.take<std::uint32_t>();
        link->value = bytes.take<std::uint32_t>();
        link->flag = bytes.take<std::uint8_t>() != 0;
        link->name = text(bytes.take_bytes(bytes.take<std::uint16_t>()));
        link->code = text(bytes.take_bytes(bytes.take<std::uint16_t>()));
        link->path = text(bytes.take_bytes(bytes.take<std::uint16_t>()));
    }
    const api::Element_header header =
        host::place_drawing_record(environment.host(), record, boundary, link);
    if (header.index == 0)
        return 0;

    const std::int64_t locations = IO::LiveLocationCount();
    {
        Archi_frame::Archi_plan plan(nullptr, 0, true);
        std::unique_ptr<Archi_frame::Archi_element> element = plan.element_by_guid(header.guid, 30);
        auto* drawing = Archi_frame::Archi_placed_drawing::cast(element.get());
        FUZZ_CHECK(drawing != nullptr);
        const el::Placed_drawing_record& held = drawing->get_record();

        const std::string own_name = field_text(held.name, sizeof held.name);
        const std::string own_code = field_text(held.code, sizeof held.code);
        const std::string link_name =
            link ? field_text(link->name.c_str(), std::min<std::size_t>(link->name.size(), 256))
                 : own_name;
        const std::string link_code =
            link ? field_text(link->code.c_str(), std::min<std::size_t>(link->code.size(), 256))
                 : own_code;
        FUZZ_CHECK(drawing->get_name_text() ==
                   (held.name_kind == el::drawing_own_text ? own_name : link_name));
        FUZZ_CHECK(drawing->get_code_text() ==
                   (held.code_kind == el::drawing_own_text ? own_code : link_code));

        FUZZ_CHECK(drawing->get_link_kind() == (link ? link->kind : 0));
        FUZZ_CHECK(drawing->get_link_value() == (link ? link->value : 0));
        FUZZ_CHECK(drawing->get_link_flag() == (link && link->flag));
        FUZZ_CHECK(drawing->get_link_guid() == api::Host_guid{});
        std::string expected_path;
        if (link)
        {
            char buffer[256] = {};
            if (IO::Location(link->path).ToPath(buffer, sizeof buffer) == 0)
                expected_path = buffer;
        }
        const std::string path = drawing->get_link_path();
        FUZZ_CHECK(path == expected_path);
        FUZZ_CHECK(path.size() < 256);
        FUZZ_CHECK((drawing->get_link_location() != nullptr) == link.has_value());

        drawing->get_source_polygon();
        const std::unique_ptr<Archi_frame::Archi_object> object = drawing->get_linked_object();
        FUZZ_CHECK(object == nullptr); // the project holds no object
    }
    FUZZ_CHECK(IO::LiveLocationCount() == locations);
    Archi_frame::Archi_application::instance().drop_context();
    return 0;
}

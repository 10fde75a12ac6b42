// The memo a placed library-part element (an object, or a zone with its outline) brings from
// the host, and the default list of its part. Input: a byte choosing the zone, the zone's
// polygon counts (points, contours, arcs, each an i32), the memo's parameter, gable, coordinate
// and contour-end handles (each a 16-bit length and that many bytes), then the part's default
// count (an i32) and its handle of records (the rest). A memo that reads, exported, holds one
// record per parameter and reads back to the same records; one that does not leaves no parameters
// and the element not loaded; defaults read only as far as their count and handle agree. No handle
// outlives the input, whichever read fails. Records are taken as scalars.

#include "framework/base/host_api.h"
#include "framework/database/drawing.h"
#include "framework/elements/object.h"
#include "framework/elements/zone.h"
#include "fuzz/support/fuzz_support.h"

#include "host/host.h"
#include "platform/api/slots.h"

#include <cstring>
#include <string>

namespace
{

using namespace Archi_frame;
namespace api = platform::api;
namespace el = platform::api::element;

// What the fake slots answer for the current input.
struct Answers
{
    std::string parameters;
    std::string gables;
    std::string coordinates;
    std::string contour_ends;
    std::int32_t default_count = 0;
    std::string defaults;
};
Answers answers;

// Parameter records as the fuzzer gave them, but scalars: an array's value is a handle of the
// host's, which bytes cannot make (the parameter_records target covers arrays).
GSHandle records_of(const std::string& bytes)
{
    GSHandle handle = fuzz::handle_of(bytes);
    for (std::size_t at = 0; at + sizeof(Parameter_record) <= bytes.size();
         at += sizeof(Parameter_record))
    {
        Parameter_record record;
        std::memcpy(static_cast<void*>(&record), *handle + at, sizeof record);
        if (record.modifier == platform::api::environment::parameter_array)
            record.modifier = 0;
        std::memcpy(*handle + at, &record, sizeof record);
    }
    return handle;
}

Host_result placed_memo(const api::Host_guid*, el::Memo_record* memo, std::uint32_t)
{
    *memo = el::Memo_record{};
    memo->parameters = records_of(answers.parameters);
    memo->gables = fuzz::handle_of(answers.gables);
    memo->coordinates = fuzz::handle_of(answers.coordinates);
    memo->contour_ends = fuzz::handle_of(answers.contour_ends);
    return api::err_ok;
}

Host_result part_defaults(std::uint32_t, double* a, double* b, std::int32_t* count,
                          GSHandle* parameters)
{
    *a = 1.0;
    *b = 1.0;
    *count = answers.default_count;
    *parameters = records_of(answers.defaults);
    return api::err_ok;
}

void check_placed(Archi_lib_part& element)
{
    const bool loaded = element.load_from_host();
    FUZZ_CHECK(loaded == element.is_loaded());
    if (!loaded)
    {
        FUZZ_CHECK(element.parameters().empty());
        return;
    }
    Memo_record exported;
    FUZZ_CHECK(element.export_memo(exported));
    const auto records = std::size_t(BMGetHandleSize(exported.parameters)) / 1080;
    FUZZ_CHECK(records == element.parameters().size());
    // Read back and exported again, the records are the same bytes (scalars only: an array's
    // value is a fresh handle each time).
    Archi_object again{Libpart_record{}};
    FUZZ_CHECK(again.Archi_lib_part::set_parameters(exported.parameters));
    Memo_record second;
    FUZZ_CHECK(again.export_memo(second));
    const GSSize size = BMGetHandleSize(exported.parameters);
    FUZZ_CHECK(BMGetHandleSize(second.parameters) == size);
    FUZZ_CHECK(size == 0 ||
               std::memcmp(*second.parameters, *exported.parameters, std::size_t(size)) == 0);
    host_dispose_memo(second);
    host_dispose_memo(exported);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzz::Host_environment environment;
    environment.fresh_host();
    environment.host().set_slot_typed<api::slot_host_element_call_116>(&placed_memo);
    environment.host().set_slot_typed<api::slot_host_libpart_get_params>(&part_defaults);
    reset_function_table_for_tests();
    set_imported_function_table(&environment.host().table());
    fuzz::No_leak no_leak;

    fuzz::Byte_reader bytes(data, size);
    const bool zone = (bytes.take<std::uint8_t>() & 1) != 0;
    el::Polygon_counts counts;
    counts.points = bytes.take<std::int32_t>();
    counts.contours = bytes.take<std::int32_t>();
    counts.arcs = bytes.take<std::int32_t>();
    for (std::string* handle :
         {&answers.parameters, &answers.gables, &answers.coordinates, &answers.contour_ends})
        handle->assign(bytes.take_bytes(bytes.take<std::uint16_t>()));
    answers.default_count = bytes.take<std::int32_t>();
    answers.defaults.assign(bytes.rest());

    Archi_drawing drawing(nullptr, 0, true);
    el::Element_record record;
    record.header.type = zone ? 17 : 6;
    record.header.index = 1;
    record.header.guid = api::Host_guid{1, 2};
    record.header.has_memo = 1;
    if (zone)
    {
        reinterpret_cast<el::Zone_record&>(record).counts = counts;
        Archi_zone placed(record, &drawing);
        check_placed(placed);
    }
    else
    {
        Archi_object placed(record, &drawing);
        check_placed(placed);
    }

    // The part's defaults for a new object.
    Libpart_record part;
    part.index = 1;
    Archi_object fresh(part);
    const bool loaded = fresh.load_defaults();
    const auto held = answers.defaults.size() / 1080;
    if (answers.default_count < 0 || std::size_t(answers.default_count) > held)
        FUZZ_CHECK(!loaded);
    if (!loaded)
        FUZZ_CHECK(fresh.parameters().empty());
    else
        FUZZ_CHECK(fresh.parameters().size() == std::size_t(answers.default_count));
    return 0;
}

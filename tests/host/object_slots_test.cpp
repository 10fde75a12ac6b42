// The stand-in's objects of library parts: default settings of objects and zones naming a part,
// and slot 124 with an all-zero mask.

#include "host/object_slots.h"

#include "host/element_store.h"
#include "host/environment_store.h"
#include "host/library_parts.h"
#include "host/parameter_list.h"
#include "host/project_store.h"
#include "platform/api/environment_records.h"
#include "platform/api/fourcc.h"
#include "platform/api/slots.h"
#include "support/library_part_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

namespace api = platform::api;
namespace el = platform::api::element;
namespace env = platform::api::environment;

// Reads and changes element defaults through the host's slots and checks which library part they
// name and where the parameters go. Parts are added first, since their numbers follow the order of
// adding, from 1. Results are then compared with the environment store, which keeps parameters per
// part, and with the element store, which keeps the defaults per type.
class Object_slots : public Library_part_fixture
{
};

TEST_F(Object_slots, DefaultsOfObjectsLampsAndZonesNameTheFirstFittingPart)
{
    // A zone stamp comes first so that the object default has to pass over it and take part 2. The
    // zone takes part 1 and not the later stamp 3, and type 7 gets 0 because no part added here
    // fits it.
    add(6, "Zone Stamp", 1.0, 1.0);
    const std::int32_t object = add(4, "Object", 1.0, 1.0);
    const std::int32_t stamp = add(6, "Basic Zone Stamp", 1.0, 1.0);
    auto read = api::slot_cast<api::slot_function_t<api::slot_host_element_read_defaults>>(
        host().slot(api::slot_host_element_read_defaults));
    struct Case
    {
        std::uint32_t type;
        // The two record types keep the part number at different places, so each case brings the
        // offset at which its four bytes are read.
        std::size_t offset;
        std::uint32_t part;
    };
    for (const Case& c : {Case{6, offsetof(el::Object_record, libpart_index), 2u},
                          Case{17, offsetof(el::Zone_record, stamp_index), 1u},
                          Case{7, offsetof(el::Object_record, libpart_index), 0u}})
    {
        el::Element_record record;
        record.header.type = c.type;
        el::Memo_record memo;
        ASSERT_EQ(read(&record, &memo), 0u);
        host::dispose_memo_record(memo);
        std::uint32_t part = 0;
        std::memcpy(&part, reinterpret_cast<const std::uint8_t*>(&record) + c.offset, 4);
        EXPECT_EQ(part, c.part) << c.type;
    }
    EXPECT_EQ(object, 2);
    EXPECT_EQ(stamp, 3);

    // Defaults that name a part keep it.
    el::Element_record named;
    named.header.type = 6;
    // Part 3 is a zone stamp, which the search for an object's part would not choose. Reading 3
    // back therefore proves that no search took place.
    reinterpret_cast<el::Object_record&>(named).libpart_index = 3;
    store().set_default(6, 0, named);
    el::Element_record record;
    record.header.type = 6;
    el::Memo_record memo;
    ASSERT_EQ(read(&record, &memo), 0u);
    host::dispose_memo_record(memo);
    EXPECT_EQ(reinterpret_cast<el::Object_record&>(record).libpart_index, 3u);
}

TEST_F(Object_slots, AnAllZeroMaskMakesTheMemoParametersThePartsDefaults)
{
    const std::int32_t part = add(4, "Object", 1.0, 1.0);
    host::Host_parameter height;
    height.name = "zzyzx";
    height.type = 2;
    height.number = 4.5;
    el::Memo_record memo;
    memo.parameters = host::make_parameter_handle({height});
    el::Element_record record;
    record.header.type = 6;
    reinterpret_cast<el::Object_record&>(record).libpart_index = std::uint32_t(part);
    // The pen is a marker: the type's own defaults must still have pen 0 afterwards, which shows
    // that the record's fields were not taken over.
    reinterpret_cast<el::Object_record&>(record).pen = 9;
    el::Element_mask none;
    auto change = api::slot_cast<api::slot_function_t<api::slot_host_element_change_defaults>>(
        host().slot(api::slot_host_element_change_defaults));
    ASSERT_EQ(change(&record, &memo, &none), 0u);
    // The list is kept under the part number and holds exactly the one parameter sent in the memo.
    const auto& list = host::environment_store(host()).part_parameters[part];
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].number, 4.5);
    EXPECT_EQ(host().count_calls(api::slot_host_element_change_defaults), 1u);

    // The type's own defaults are untouched.
    el::Element_record defaults;
    defaults.header.type = 6;
    el::Memo_record defaults_memo;
    ASSERT_EQ(store().read_defaults(defaults, defaults_memo), 0u);
    EXPECT_EQ(reinterpret_cast<el::Object_record&>(defaults).pen, 0);
    EXPECT_EQ(defaults_memo.parameters, nullptr);
    host::dispose_memo_record(defaults_memo);

    // A part that is not there, or no memo, is refused.
    reinterpret_cast<el::Object_record&>(record).libpart_index = 99;
    EXPECT_NE(change(&record, &memo, &none), 0u);
    // The valid part number is put back so that the next refusal can come from the missing memo
    // alone.
    reinterpret_cast<el::Object_record&>(record).libpart_index = std::uint32_t(part);
    EXPECT_NE(change(&record, nullptr, &none), 0u);
    // The same memo served several calls and is freed once here, so the slot leaves its ownership
    // with the caller, whether it accepts or refuses.
    host::dispose_memo_record(memo);
}

} // namespace

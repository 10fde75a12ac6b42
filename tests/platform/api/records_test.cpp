/*
 * Checks what the records and the function table hold when made by default, and what survives a
 * change of type. Records are examined byte by byte, a Menu_record is read back as a
 * Menu_item_ref, and a function put into a table slot is called again through its own type.
 */
#include "platform/api/function_table.h"
#include "platform/api/records.h"
#include "platform/api/slot_types.h"

#include <gtest/gtest.h>

#include <cstring>

namespace api = platform::api;

namespace
{

api::Host_result answer_42(std::uint32_t)
{
    return 42;
}

// Looks at a copy of the object's bytes, so padding counts as well as members; the first nonzero
// byte settles it.
template <class Record> bool all_zero(const Record& r)
{
    unsigned char bytes[sizeof(Record)];
    std::memcpy(bytes, &r, sizeof(Record));
    for (unsigned char b : bytes)
        if (b != 0)
            return false;
    return true;
}

} // namespace

// The layouts are pinned by the static checks of records.h; a value-initialised record must
// also be a zero-filled one, as the add-on sends its records.
TEST(Records, DefaultRecordsAreZeroFilled)
{
    EXPECT_TRUE(all_zero(api::Export_record()));
    EXPECT_TRUE(all_zero(api::Description_record()));
    EXPECT_TRUE(all_zero(api::Menu_registration()));
    EXPECT_TRUE(all_zero(api::File_type_registration()));
    EXPECT_TRUE(all_zero(api::Subtype_registration()));
    EXPECT_TRUE(all_zero(api::Menu_record()));
    EXPECT_TRUE(all_zero(api::Import_record()));
    EXPECT_TRUE(all_zero(api::Notification_record()));
    EXPECT_TRUE(all_zero(api::Menu_item_ref()));
    EXPECT_TRUE(all_zero(api::Notification_edit_record()));
    EXPECT_TRUE(all_zero(api::Element_edit_record()));
}

TEST(Records, MenuRecordDoublesAsAMenuItemReference)
{
    api::Menu_record menu;
    menu.menu_list_id = 32500;
    menu.item = 3;
    api::Menu_item_ref ref;
    // Only the first 8 bytes are taken over, so the id and the item must lie at the same offsets
    // in both records.
    std::memcpy(static_cast<void*>(&ref), &menu, 8);
    EXPECT_EQ(ref.menu_id, 32500);
    EXPECT_EQ(ref.item, 3);
}

TEST(FunctionTable, ASlotKeepsItsFunctionThroughTheGenericType)
{
    api::Host_function_table table;
    for (api::Host_function f : table.slots)
        EXPECT_EQ(f, nullptr);
    table.slots[api::slot_host_register_start] = api::slot_from(answer_42);
    // The cast back comes before the call, because calling a function through a different type is
    // undefined.
    auto fn =
        api::slot_cast<api::host_register_start_fn>(table.slots[api::slot_host_register_start]);
    EXPECT_EQ(fn(0), 42u);
}

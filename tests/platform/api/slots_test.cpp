/*
 * Checks that the twelve chosen slot numbers differ, lie from 300 up to the table's end, and that
 * two further names share one slot.
 */
#include "platform/api/slots.h"

#include <gtest/gtest.h>

#include <set>

namespace api = platform::api;

TEST(Slots, ChosenSlotsLieInTheFreeBlockAndInsideTheTable)
{
    const std::set<std::size_t> chosen = {
        api::slot_host_attribute_count,   api::slot_host_element_count,
        api::slot_host_element_create,    api::slot_host_element_create_marked,
        api::slot_host_element_change,    api::slot_host_element_change_memo,
        api::slot_host_element_call_134b, api::slot_host_dispose_memo,
        api::slot_host_dispose_attr_def,  api::slot_host_dispose_param_handle,
        api::slot_host_addon_data_load,   api::slot_host_addon_data_store};
    // The set drops duplicates: two slots with the same number would leave 11.
    EXPECT_EQ(chosen.size(), 12u);
    for (std::size_t s : chosen)
    {
        EXPECT_GE(s, 300u);
        EXPECT_LT(s, api::slot_count);
    }
    EXPECT_EQ(api::slot_host_element_read_defaults, api::slot_host_element_default_settings);
}

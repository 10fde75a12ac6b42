// The story filter of the mass-model conversion: every element, or one story's.

#include "framework/database/mass_filter.h"
#include "framework/database/slab.h"

#include <gtest/gtest.h>

namespace
{

using Archi_frame::Archi_mass_filter;

// The slab needs no drawing or memo, because the filter is tested on the story in its header
// alone.
Archi_frame::Archi_slab slab_on(std::int16_t story)
{
    Archi_frame::Element_record record;
    record.header.type = Archi_frame::Archi_slab::element_type;
    record.header.story = story;
    return Archi_frame::Archi_slab(record, nullptr, nullptr);
}

TEST(MassFilter, EveryStoryPassesEverythingElseOnlyItsStory)
{
    Archi_frame::Archi_slab ground = slab_on(0);
    Archi_frame::Archi_slab below = slab_on(-1);
    Archi_frame::Archi_slab first = slab_on(1);
    struct Case
    {
        bool all_stories;
        std::int32_t story;
        // The expected answers for the three slabs and, last, for a null element.
        bool ground, below, first, none;
    };
    // With all_stories set the story number plays no part, and even null passes. Without it null
    // is refused. Story 65536 has 0 in its low 16 bits, so cutting it to the header's 16-bit width
    // would wrongly let the ground slab through.
    const Case cases[] = {
        {true, 0, true, true, true, true},     {true, 5, true, true, true, true},
        {false, 0, true, false, false, false}, {false, -1, false, true, false, false},
        {false, 1, false, false, true, false}, {false, 65536, false, false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.all_stories << " " << c.story);
        Archi_mass_filter filter(c.all_stories, c.story);
        EXPECT_EQ(filter.test(&ground), c.ground);
        EXPECT_EQ(filter.test(&below), c.below);
        EXPECT_EQ(filter.test(&first), c.first);
        EXPECT_EQ(filter.test(nullptr), c.none);
    }
}

} // namespace

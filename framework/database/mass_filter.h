#pragma once

// A filter of the plan cursor that passes the elements of one story, or of every story. The
// mass-model conversion walks slabs and zones through it: every story for a selection, the
// current story alone when the user asks for it.

#include "framework/database/screen_elem.h"

#include <cstdint>

namespace Archi_frame
{

class Archi_mass_filter : public Screen_elem
{
  public:
    Archi_mass_filter(bool all_stories, std::int32_t story) : all_stories(all_stories), story(story)
    {
    }

    // Every element, null too, with all_stories set; otherwise the elements whose header names
    // the story.
    bool test(Archi_element* element) override;

    bool takes_all_stories() const { return all_stories != 0; }
    std::int32_t get_story() const { return story; }

  private:
    std::uint8_t all_stories;
    std::int32_t story;
};

} // namespace Archi_frame

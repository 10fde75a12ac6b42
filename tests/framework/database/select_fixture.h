#pragma once

// Element objects that report their destruction, for the ownership rules of selections and
// the element services: each placed in the stand-in host, so the host's selection and element
// calls know them.

#include "framework/database/element.h"

#include "plan_fixture.h"

#include <map>
#include <memory>

class Counted_element : public Archi_frame::Archi_element
{
  public:
    Counted_element(const platform::api::Element_header& header, std::map<const void*, int>& deaths)
        : Archi_element(header, nullptr, nullptr), deaths(deaths)
    {
    }
    ~Counted_element() override { ++deaths[this]; }

    bool store() override { return false; }
    bool create() override { return false; }
    bool read() override { return false; }

  private:
    std::map<const void*, int>& deaths;
};

class Select_fixture : public Plan_fixture
{
  protected:
    // A new element object for a fresh wall in the host; the caller (or a selection) owns it.
    Counted_element* make_element(std::int16_t layer = 1)
    {
        return new Counted_element(place(1, layer), deaths);
    }
    int deaths_of(const void* element) const
    {
        auto found = deaths.find(element);
        return found == deaths.end() ? 0 : found->second;
    }
    int total_deaths() const
    {
        int total = 0;
        for (const auto& [element, count] : deaths)
            total += count;
        return total;
    }

    std::map<const void*, int> deaths;
};

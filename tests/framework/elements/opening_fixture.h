#pragma once

// The wall project with the openings' library parts ("Door Plain" and "Window Plain" with "A"
// 0.9 and "B" 2.1, "Door Without Height" with "A" alone), doors and windows placed through
// their classes, and the number of elements of a type in the project.

#include "framework/elements/door.h"
#include "framework/elements/window.h"

#include "host/library_file.h"
#include "host/library_parts.h"
#include "platform/api/opening_record.h"
#include "platform/gsroot/text.h"

#include "wall_fixture.h"

#include <map>
#include <string>
#include <vector>

class Opening_fixture : public Wall_fixture
{
  protected:
    using Archi_joinery = Archi_frame::Archi_joinery;
    using Archi_opening = Archi_frame::Archi_opening;

    void SetUp() override
    {
        Wall_fixture::SetUp();
        std::vector<host::Project_part> parts;
        for (const char* file : {"openings.libpart"})
        {
            std::string error;
            ASSERT_TRUE(host::read_library_file(file, parts, error)) << error;
        }
        for (const host::Project_part& part : parts)
            index[CHUnicodeToUTF8(part.name)] = host::add_library_part(host(), part);
    }

    platform::api::project::Libpart_record part(const std::string& name) const
    {
        platform::api::project::Libpart_record record;
        record.index = index.at(name);
        return record;
    }

    // A new opening of the type (5 door, 4 window) of the part, not placed.
    std::unique_ptr<Archi_opening> new_opening(std::uint32_t type, const std::string& name)
    {
        if (type == 5)
            return Archi_frame::Archi_door::make_from_part(part(name), 0);
        return Archi_frame::Archi_window::make_from_part(part(name), 0);
    }

    // An opening of the type placed in the wall at the position.
    std::unique_ptr<Archi_opening> placed_opening(std::uint32_t type, const Archi_wall& wall,
                                                  double position, double bottom = 0.0)
    {
        auto opening = new_opening(type, type == 5 ? "Door Plain" : "Window Plain");
        EXPECT_NE(opening, nullptr);
        if (opening == nullptr)
            return nullptr;
        opening->set_owner_guid(wall.get_guid());
        opening->set_position(position);
        opening->set_bottom_level(bottom);
        EXPECT_TRUE(opening->create(plan()));
        return opening;
    }

    std::size_t count(std::uint32_t type) { return store().guids_of_type(type).size(); }

    platform::api::element::Opening_record stored_opening(const platform::api::Host_guid& guid)
    {
        platform::api::element::Opening_record record;
        const host::Stored_element* element = store().find(guid);
        EXPECT_NE(element, nullptr);
        if (element != nullptr)
            std::memcpy(static_cast<void*>(&record), &element->record, sizeof record);
        return record;
    }

    std::map<std::string, std::int32_t> index;
};

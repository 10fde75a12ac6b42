#pragma once

// A project for the wall's tests: the stand-in host with layer 1, two fills, three materials
// and a composite with a core skin, the add-on's project context over it, and walls placed
// through the wall class.

#include "framework/app/application.h"
#include "framework/app/project_context.h"
#include "framework/database/plan.h"
#include "framework/elements/wall.h"

#include "host/element_store.h"
#include "host/project_store.h"
#include "host/wall_slots.h"
#include "platform/gsroot/memory.h"
#include "support/host_fixture.h"

#include <cstring>
#include <memory>

class Wall_fixture : public Host_fixture
{
  protected:
    using Archi_wall = Archi_frame::Archi_wall;
    using Archi_point = Archi_frame::Archi_point;

    void SetUp() override
    {
        Host_fixture::SetUp();
        composite = host::add_wall_attributes(host(), with_fills, one_material);
    }
    void TearDown() override
    {
        Archi_frame::Archi_application::instance().drop_context();
        Host_fixture::TearDown();
    }

    host::Element_store& store() { return host::element_store(host()); }
    host::Project_store& project() { return host::project_store(host()); }
    Archi_frame::Archi_project_context& context()
    {
        return *Archi_frame::Archi_application::instance().get_context();
    }
    Archi_frame::Archi_plan* plan() { return context().get_plan(); }

    // A wall from the defaults with its reference line and band, created in the plan.
    std::unique_ptr<Archi_wall> placed_wall(const Archi_point& begin, const Archi_point& end,
                                            std::int32_t code = 0, double offset = 0.0,
                                            double thickness = 0.3, double arc = 0.0)
    {
        auto wall = std::make_unique<Archi_wall>();
        wall->set_begin(begin);
        wall->set_end(end);
        wall->set_reference_code(code);
        wall->set_offset(offset);
        wall->set_thickness(thickness);
        wall->set_arc_angle(arc);
        EXPECT_TRUE(wall->create(plan()));
        return wall;
    }

    // The project's gables of the wall become `count` records whose first byte is `mark`.
    void put_gables(const platform::api::Host_guid& guid, int count, std::uint8_t mark)
    {
        const host::Stored_element* element = store().find(guid);
        ASSERT_NE(element, nullptr);
        platform::api::element::Memo_record memo;
        memo.gables = BMAllocateHandle(static_cast<GSSize>(count * 88), 2, 0);
        for (int i = 0; i < count; ++i)
            (*memo.gables)[i * 88] = static_cast<char>(mark);
        platform::api::element::Element_mask mask;
        std::memset(mask.bytes, 0xFF, sizeof mask.bytes);
        platform::api::element::Element_record record = element->record;
        record.header.has_memo = 1;
        EXPECT_EQ(store().change(record.header, record, &memo, mask), 0u);
        host::dispose_memo_record(memo);
    }

    std::size_t walls_in_project() { return store().guids_of_type(1).size(); }

    bool with_fills = true;
    bool one_material = false;
    std::int16_t composite = 0;
};

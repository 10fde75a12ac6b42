#pragma once

// A host holding elements for the plan cursor's tests: places records straight into the
// host's element store and reads them back from it.

#include "framework/database/drawing.h"
#include "framework/database/element.h"

#include "host/element_store.h"
#include "host/project_store.h"
#include "platform/api/element_records.h"
#include "support/host_fixture.h"

#include <cstring>

namespace el = platform::api::element;

class Plan_fixture : public Host_fixture
{
  protected:
    host::Element_store& store() { return host::element_store(host()); }
    host::Project_store& project() { return host::project_store(host()); }

    // Places an element of the type (a wall of kind 0 for type 1) on the layer; its header.
    platform::api::Element_header place(std::uint32_t type, std::int16_t layer = 1,
                                        const el::Memo_record* memo = nullptr)
    {
        el::Element_record record;
        record.header.type = type;
        record.header.layer = layer;
        record.header.has_memo = memo != nullptr ? 1 : 0;
        EXPECT_EQ(store().create(record, memo), 0u);
        return record.header;
    }

    template <class T> static void put(el::Element_record& record, std::size_t offset, T value)
    {
        std::memcpy(reinterpret_cast<std::uint8_t*>(&record) + offset, &value, sizeof value);
    }
    template <class T> static T get(const el::Element_record& record, std::size_t offset)
    {
        T value{};
        std::memcpy(&value, reinterpret_cast<const std::uint8_t*>(&record) + offset, sizeof value);
        return value;
    }

    // The stored record of the element, or a zeroed one when there is none.
    el::Element_record stored(const platform::api::Host_guid& guid)
    {
        const host::Stored_element* element = store().find(guid);
        return element != nullptr ? element->record : el::Element_record{};
    }

    std::size_t live_count() { return store().all().size(); }
};

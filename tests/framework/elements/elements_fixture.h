#pragma once

// A project for the column, beam, lamp, hotspot, text and label tests: the stand-in host with
// its default settings of those types, the library parts of labels-and-lights.libpart and the
// subtype templates, two fonts and two fills, and the add-on's project context over it.

#include "framework/app/application.h"
#include "framework/app/project_context.h"
#include "framework/database/plan.h"

#include "host/element_store.h"
#include "host/element_type_defaults.h"
#include "host/environment_store.h"
#include "host/library_file.h"
#include "host/library_parts.h"
#include "host/parameter_list.h"
#include "host/project_store.h"
#include "platform/api/element_records.h"
#include "platform/gsroot/memory.h"
#include "support/host_fixture.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

class Elements_fixture : public Host_fixture
{
  protected:
    void SetUp() override
    {
        Host_fixture::SetUp();
        std::vector<host::Project_part> parts;
        for (const char* file : {"templates-english.libpart", "labels-and-lights.libpart"})
        {
            std::string error;
            ASSERT_TRUE(host::read_library_file(file, parts, error)) << error;
        }
        for (auto& part : parts)
            index[std::string(part.name.begin(), part.name.end())] =
                host::add_library_part(host(), part);
        arial = project().add_attribute(10, "Arial");
        courier = project().add_attribute(10, "Courier");
        project().add_attribute(4, "Solid");
        project().add_attribute(4, "Hatch");
    }
    void TearDown() override
    {
        Archi_frame::Archi_application::instance().drop_context();
        Host_fixture::TearDown();
    }

    host::Element_store& store() { return host::element_store(host()); }
    host::Project_store& project() { return host::project_store(host()); }
    Archi_frame::Archi_plan* plan()
    {
        return Archi_frame::Archi_application::instance().get_context()->get_plan();
    }
    std::int32_t part(const std::string& name) { return index.at(name); }

    // The host's record of a placed element.
    const platform::api::element::Element_record& stored(const platform::api::Host_guid& guid)
    {
        const host::Stored_element* element = store().find(guid);
        EXPECT_NE(element, nullptr);
        static platform::api::element::Element_record none;
        return element != nullptr ? element->record : none;
    }
    // The bytes of one memo field the host keeps for the element; none when it keeps none.
    std::optional<std::string> stored_field(const platform::api::Host_guid& guid,
                                            std::size_t offset)
    {
        const host::Stored_element* element = store().find(guid);
        if (element == nullptr)
            return std::nullopt;
        return element->memo.fields[offset / 8];
    }
    std::vector<host::Host_parameter> stored_parameters(const platform::api::Host_guid& guid)
    {
        std::vector<host::Host_parameter> list;
        const std::optional<std::string> bytes = stored_field(guid, 32);
        if (!bytes)
            return list;
        platform::api::element::Memo_record memo;
        if (store().find(guid)->memo.to(memo))
        {
            std::string why;
            if (memo.parameters != nullptr)
                host::read_parameter_handle(memo.parameters, &list, &why);
            host::dispose_memo_record(memo);
        }
        return list;
    }
    // A handle holding the bytes.
    static GSHandle handle_of(const std::string& bytes)
    {
        GSHandle handle = BMAllocateHandle(static_cast<GSSize>(bytes.size()), 2, 0);
        if (!bytes.empty())
            std::memcpy(*handle, bytes.data(), bytes.size());
        return handle;
    }

    std::map<std::string, std::int32_t> index;
    std::int16_t arial = 0;
    std::int16_t courier = 0;
};

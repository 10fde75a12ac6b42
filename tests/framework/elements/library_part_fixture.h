#pragma once

// A project with library parts for the library-part element tests: "Vellacor Boundary" (an
// object part with a height, a label and an array), a zone stamp, the subtype templates, and
// a light; placed objects and zones are put straight into the host's element store.

#include "framework/app/application.h"
#include "framework/app/project_context.h"
#include "framework/database/plan.h"

#include "host/element_store.h"
#include "host/environment_store.h"
#include "host/parameter_list.h"
#include "host/project_store.h"
#include "platform/api/element_records.h"
#include "support/host_fixture.h"

#include <cstring>
#include <string>
#include <vector>

namespace el = platform::api::element;

class Library_part_fixture : public Host_fixture
{
  protected:
    static constexpr const char* window_id =
        "{4ABD0A6E-634B-4931-B3AA-9BEE01F35CDF}-{EA3EB7BB-732D-492B-A607-E7B4CE3A398A}";
    static constexpr const char* door_id =
        "{11E85B84-8DD1-491B-A2FE-337454A91545}-{B048F933-A411-48E6-A43C-51517599774E}";
    static constexpr const char* light_id =
        "{51A838E5-0F40-4F6D-A658-CF2845581749}-{A8509390-DCF5-47B1-B3C5-DAE2C9C9F097}";
    static constexpr const char* zone_id =
        "{A73622DE-E40A-4E63-ADB7-52D13422BD06}-{42E28523-A3B4-45F3-8AC1-FB73D1F1B911}";

    void TearDown() override
    {
        Archi_frame::Archi_application::instance().drop_context();
        Host_fixture::TearDown();
    }

    host::Element_store& store() { return host::element_store(host()); }
    host::Project_store& project() { return host::project_store(host()); }
    host::Environment_store& environment() { return host::environment_store(host()); }
    Archi_frame::Archi_plan* plan()
    {
        return Archi_frame::Archi_application::instance().get_context()->get_plan();
    }

    static host::Host_parameter scalar(const std::string& name, std::uint32_t type, double value)
    {
        host::Host_parameter p;
        p.name = name;
        p.type = type;
        p.number = value;
        return p;
    }
    static host::Host_parameter text(const std::string& name, const std::u16string& value)
    {
        host::Host_parameter p;
        p.name = name;
        p.type = 12;
        p.text = value;
        return p;
    }

    // A part of the type with its ids, default sizes and list; its index.
    std::int32_t add_part(const std::string& name, std::uint32_t type, const std::string& own_id,
                          const std::string& parent_id,
                          std::vector<host::Host_parameter> parameters = {}, double a = 1.0,
                          double b = 1.0)
    {
        host::Project_part part;
        part.type = type;
        for (const char c : name)
            part.name.push_back(char16_t(static_cast<unsigned char>(c)));
        part.file_name = part.name + u".gsm";
        part.own_id = own_id;
        part.parent_id = parent_id;
        const std::int32_t index = project().add_part(part);
        environment().part_parameters[index] = std::move(parameters);
        environment().part_sizes[index] = {a, b};
        return index;
    }

    std::vector<host::Host_parameter> boundary_parameters()
    {
        return {scalar("zzyzx", 2, 2.5), text("label", u"edge"), scalar("flip", 13, 0.0)};
    }
    std::int32_t add_boundary(double a = 1.0, double b = 1.0)
    {
        return add_part(
            "Vellacor Boundary", 4,
            "{0B0B0B0B-0000-4000-8000-000000000001}-{00000000-0000-0000-0000-000000000001}",
            "{F938E33A-329D-4A36-BE3E-85E126820996}-{521978C3-D372-4DCF-B035-CECAF1886F27}",
            boundary_parameters(), a, b);
    }

    // A memo whose parameter handle holds the list (the host's copy is taken at create).
    static el::Memo_record memo_of(const std::vector<host::Host_parameter>& list)
    {
        el::Memo_record memo;
        memo.parameters = host::make_parameter_handle(list);
        return memo;
    }

    // Places an object of the part at (x, y) with the memo's parameters; its record.
    el::Element_record place_object(std::int32_t part, double x, double y, double angle, double a,
                                    el::Memo_record& memo)
    {
        el::Element_record record;
        auto& object = reinterpret_cast<el::Object_record&>(record);
        object.header.type = 6;
        object.header.layer = 1;
        object.header.has_memo = 1;
        object.libpart_index = std::uint32_t(part);
        object.x = x;
        object.y = y;
        object.angle = angle;
        object.a = a;
        object.b = 1.0;
        EXPECT_EQ(store().create(record, &memo, false), 0u);
        host::dispose_memo_record(memo);
        return record;
    }

    // The parameters the host keeps for the placed element.
    std::vector<host::Host_parameter> stored_parameters(const platform::api::Host_guid& guid)
    {
        std::vector<host::Host_parameter> list;
        const host::Stored_element* element = store().find(guid);
        if (element == nullptr)
            return list;
        el::Memo_record memo;
        if (element->memo.to(memo))
        {
            std::string why;
            if (memo.parameters != nullptr)
                host::read_parameter_handle(memo.parameters, &list, &why);
            host::dispose_memo_record(memo);
        }
        return list;
    }
};

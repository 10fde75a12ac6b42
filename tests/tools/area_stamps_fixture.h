/*
 * Gives each test a freshly rebuilt host, add-on and sandbox, then lets it build a model, run the
 * tool and read the results back. The placing helpers end in place, which stores an element with
 * its memo and parameters and returns its GUID. That GUID links the two halves: after run_tool,
 * the reading helpers look it up in the store through parameters and pick out single values or
 * array cells. Categories and the configuration text have to be in place before run_tool, and part
 * names resolve only once SetUp has loaded the library files.
 */
#pragma once

// Update Area Stamps in the in-process host: a sandbox for the configuration file, the area
// parts of the stand-in's library (and their variants), stories at 0, 3 and 6 m, and helpers
// that place zones, area stamps and car parks and read back the parameters the host keeps.

#include "framework/app/application.h"
#include "framework/base/event.h"
#include "framework/base/host_api.h"
#include "host/element_store.h"
#include "host/library_file.h"
#include "host/library_parts.h"
#include "host/parameter_list.h"
#include "host/project_store.h"
#include "platform/api/element_records.h"
#include "resources/embedded.h"
#include "support/host_fixture.h"
#include "support/io_sandbox.h"
#include "tools/mass/update_area_stamps.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace area_test
{

namespace el = platform::api::element;
using platform::api::Host_guid;

// Relative to the sandbox root. A test that never calls configure runs without this file.
constexpr const char* user_file = "User/Graphisoft/VellacorTools/ArchiCAD 14/VelsoraTools.xml";

struct Xy
{
    double x;
    double y;
};
using Contour = std::vector<Xy>;

// Lists each corner once, counter-clockwise when x0 < x1 and y0 < y1; outline_memo adds the
// closing repeat of the first corner.
inline Contour rectangle(double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// A zone to place: its category index (0: none), story, base above the story and height.
struct Zone_spec
{
    std::string name;
    std::int16_t category = 0;
    // Corners without a closing repeat. Left empty, the zone is stored without any polygon.
    Contour outline;
    std::int16_t story = 0;
    double base = 0.0;
    double height = 3.0;
    std::optional<bool> existing =
        std::nullopt; // the stamp's boolean "Existing"; none: no such parameter
    // Takes precedence over existing when both are set.
    bool integer_existing = false;
    std::string number = {};
};

// Tests also call TearDown and SetUp by hand to get a clean project for each case of a table, so
// the pair has to stay repeatable within one test object.
class Area_stamps : public Host_fixture
{
  protected:
    void SetUp() override
    {
        Host_fixture::SetUp();
        // A fresh project context: no attribute cached from another project.
        Archi_frame::Archi_application::instance().drop_context();
        sandbox = std::make_unique<Temporary_sandbox>();
        sandbox->make_posix_folder("App/Add-Ons/VellacorTools");
        // The module is detached first so that it is attached anew under this path, whose folder
        // matches the one just made in the sandbox, and with these resources. Activation comes
        // after both.
        Archi_frame::host_detach_module();
        Archi_frame::host_attach_module(nullptr,
                                        "C:\\App\\Add-Ons\\VellacorTools\\Vellacor Landovar.apx",
                                        landovar_embedded_resources());
        activate_addon_module();
        for (const char* file :
             {"area-stamps.libpart", "basic-zone-stamp.libpart", "area-stamps-variants.libpart"})
        {
            std::vector<host::Project_part> parts;
            std::string error;
            ASSERT_TRUE(host::read_library_file(file, parts, error)) << error;
            for (host::Project_part& part : parts)
            {
                // Taken before the part is moved into the host, since a moved-from part need not
                // keep its name. The copy goes character by character, which suits ASCII file
                // names.
                const std::string name(part.file_name.begin(), part.file_name.end());
                // If two files held a part of the same name, the one added last would be found.
                part_index[name] = host::add_library_part(host(), std::move(part));
            }
        }
        // Layer 1, which the elements are placed on, shown and unlocked.
        project().add_attribute(2, "Plan");
        // A zone's bottom is its story's level plus its base: story 1 with base 0.5 starts at 3.5
        // m.
        project().set_stories({{0, 0.0, "Ground"}, {1, 3.0, "First"}, {2, 6.0, "Second"}}, 0);
    }
    // Undoes SetUp in reverse: the project context goes while the host is still there, and the
    // host fixture goes last.
    void TearDown() override
    {
        Archi_frame::Archi_application::instance().drop_context();
        sandbox.reset();
        Host_fixture::TearDown();
    }

    host::Project_store& project() { return host::project_store(host()); }
    host::Element_store& store() { return host::element_store(host()); }
    // An unknown file name throws from at, so a misspelt part stops the test instead of placing
    // some other part.
    std::int32_t part(const std::string& file) { return part_index.at(file); }

    // Returns the index to put into Zone_spec::category. Name and code are separate values: the
    // tool's roles and groups go by the code.
    std::int16_t category(const std::string& name, const std::string& code)
    {
        const std::int16_t index = project().add_attribute(9, name);
        project().set_zone_code(index, code);
        return index;
    }

    // Written as given, so a test can also supply text that does not parse.
    void configure(const std::string& text) { sandbox->write_posix(user_file, text); }

    // Places the zone; its GUID. A zone with an "Existing" carries "Basic Zone Stamp" (a
    // boolean), or "Zone Stamp Numbered" (an integer holding 1) when asked.
    Host_guid zone(const Zone_spec& spec)
    {
        el::Element_record record;
        // A view of the same bytes, not a copy: what is set through zone is what outline_memo and
        // place receive in record.
        auto& zone = reinterpret_cast<el::Zone_record&>(record);
        zone.header.type = 17;
        zone.header.layer = 1;
        zone.header.story = spec.story;
        zone.category = spec.category;
        // A name too long for its field is cut, and the field's last byte is left untouched for
        // the terminator.
        std::strncpy(zone.name, spec.name.c_str(), sizeof zone.name - 1);
        std::strncpy(zone.number, spec.number.c_str(), sizeof zone.number - 1);
        zone.base = spec.base;
        zone.height = spec.height;
        host::Stored_memo memo;
        if (!spec.outline.empty())
            memo = outline_memo(record, spec.outline);
        std::vector<host::Host_parameter> parameters;
        // With neither kind of "Existing" asked for, the stamp index keeps its initial value and
        // the empty list makes place store no parameters.
        if (spec.integer_existing)
        {
            zone.stamp_index = std::uint32_t(part("Zone Stamp Numbered.gsm"));
            parameters.push_back(number_parameter("Existing", 1, 1.0));
        }
        else if (spec.existing)
        {
            zone.stamp_index = std::uint32_t(part("Basic Zone Stamp.gsm"));
            parameters.push_back(number_parameter("Existing", 13, *spec.existing ? 1.0 : 0.0));
        }
        return place(record, memo, parameters);
    }

    // An object of the part with the part's own default parameters (or the given ones).
    Host_guid object(std::int32_t part_index, double a = 2.0, std::int16_t layer = 1,
                     std::optional<std::vector<host::Host_parameter>> parameters = std::nullopt)
    {
        el::Element_record record;
        auto& object = reinterpret_cast<el::Object_record&>(record);
        object.header.type = 6;
        object.header.layer = layer;
        object.libpart_index = std::uint32_t(part_index);
        object.a = a;
        object.b = 1.0;
        // The argument hides the fixture's map of the same name here. Parameters passed in replace
        // the part's defaults entirely; the two lists are not merged.
        const auto defaults = host::environment_store(host()).part_parameters[part_index];
        return place(record, {}, parameters ? *parameters : defaults);
    }
    Host_guid stamp() { return object(part("Vellacor Area Stamp.gsm")); }
    // The object carries just these two parameters, none of the part's other defaults.
    Host_guid car_park(double a, bool update_all, double spaces)
    {
        return object(part("Vellacor Car Parking.gsm"), a, 1,
                      std::vector<host::Host_parameter>{
                          number_parameter("updateAll", 13, update_all ? 1.0 : 0.0),
                          number_parameter("park_number", 1, spaces)});
    }

    // Static so that a lambda without captures can call it. Type 1 is an integer and 13 a boolean,
    // whose value is held as 0.0 or 1.0.
    static host::Host_parameter number_parameter(const std::string& name, std::uint32_t type,
                                                 double value)
    {
        host::Host_parameter p;
        p.name = name;
        p.type = type;
        p.number = value;
        return p;
    }

    // The parameters the host keeps for the element.
    std::vector<host::Host_parameter> parameters(const Host_guid& guid)
    {
        std::vector<host::Host_parameter> list;
        // An unknown GUID or an element without a memo gives an empty list, not a failure.
        const host::Stored_element* element = store().find(guid);
        if (element == nullptr)
            return list;
        el::Memo_record memo;
        // The stored memo is unpacked into temporary handles, which have to be disposed of once
        // the list has been read.
        if (element->memo.to(memo))
        {
            if (memo.parameters != nullptr)
                host::read_parameter_handle(memo.parameters, &list, nullptr);
            host::dispose_memo_record(memo);
        }
        return list;
    }
    // Reads the element again on each call, so values after a second run are current. A missing
    // name fails the test but does not stop it; the caller goes on with an empty parameter.
    host::Host_parameter parameter(const Host_guid& guid, const std::string& name)
    {
        for (const host::Host_parameter& p : parameters(guid))
            if (p.name == name)
                return p;
        ADD_FAILURE() << "no parameter " << name;
        return {};
    }
    double number(const Host_guid& guid, const std::string& name)
    {
        return parameter(guid, name).number;
    }
    // Cell (row, column) of an array parameter: its number, or its text.
    double cell(const Host_guid& guid, const std::string& name, std::int32_t row,
                std::int32_t column)
    {
        const host::Host_parameter p = parameter(guid, name);
        // Cells lie row by row: in a 2 x 2 array, cell (1, 0) is at 1 * 2 + 0 = 2. The column must
        // be below the column count, or the index lands in a later row.
        const std::size_t at = std::size_t(row * p.columns + column);
        // Past the end the answer is -1.0, which cannot pass for a reset cell's 0.
        return at < p.numbers.size() ? p.numbers[at] : -1.0;
    }
    std::u16string text_cell(const Host_guid& guid, const std::string& name, std::int32_t row,
                             std::int32_t column)
    {
        const host::Host_parameter p = parameter(guid, name);
        const std::size_t at = std::size_t(row * p.columns + column);
        // The marker differs from the empty text that an unused cell inside the array holds.
        return at < p.texts.size() ? p.texts[at] : u"<none>";
    }

    // Item 9 of the add-on's menu, as the host sends it; whether the tool took it.
    bool run_tool()
    {
        platform::api::Menu_record record;
        record.menu_list_id = 32500;
        record.item = 9;
        Archi_frame::Archi_menu_event event(&record);
        return tool.menu_command(event);
    }

    std::unique_ptr<Temporary_sandbox> sandbox;
    std::map<std::string, std::int32_t> part_index; // by file name
    // Lives as long as the test object, so two runs in one test go through the same tool and
    // anything it kept from the first would show in the second.
    update_area_stamps tool;

  private:
    // The explicit size keeps zero bytes inside the data.
    static std::string bytes(const void* data, std::size_t size)
    {
        return std::string(static_cast<const char*>(data), size);
    }
    // The contour must not be empty, as the index is taken modulo its size. Also sets the counts
    // in the caller's record.
    host::Stored_memo outline_memo(el::Element_record& record, const Contour& contour)
    {
        // Slot 0 is a filler and the points start at 1. A rectangle gives 4 corners plus the
        // repeated first, so 6 entries and a point count of 5.
        std::vector<platform::api::Coord_2d> points(1);
        for (std::size_t k = 0; k <= contour.size(); ++k)
            points.push_back({contour[k % contour.size()].x, contour[k % contour.size()].y});
        // After a filler entry comes the index of the contour's last point, 5 for a rectangle.
        const std::vector<std::int32_t> ends{0, std::int32_t(points.size() - 1)};
        auto& zone = reinterpret_cast<el::Zone_record&>(record);
        zone.counts.points = std::int32_t(points.size() - 1);
        zone.counts.contours = 1;
        host::Stored_memo memo;
        memo.fields[0] = bytes(points.data(), points.size() * sizeof points[0]);
        memo.fields[1] = bytes(ends.data(), ends.size() * sizeof ends[0]);
        return memo;
    }
    Host_guid place(el::Element_record& record, const host::Stored_memo& memo,
                    const std::vector<host::Host_parameter>& list)
    {
        el::Memo_record handles;
        // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
        EXPECT_TRUE(memo.to(handles));
        // Added after the memo is unpacked into handles, so that one dispose call releases both.
        if (!list.empty())
            handles.parameters = host::make_parameter_handle(list);
        record.header.has_memo = 1;
        EXPECT_EQ(store().create(record, &handles, false), 0u);
        host::dispose_memo_record(handles);
        // Read only after create, which puts the new element's GUID into the header.
        return record.header.guid;
    }
};

} // namespace area_test

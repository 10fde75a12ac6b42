// The stand-in's parameter scripts: the car park counts its spaces once "updateAll" is stored
// true, on a create and on a change; other parts and lists the script does not suit keep their
// parameters as sent.

#include "host/element_store.h"
#include "host/library_parts.h"
#include "host/parameter_list.h"
#include "host/parameter_scripts.h"
#include "support/host_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

namespace el = platform::api::element;

// Each test registers library parts in the fixture's host, places an object with a parameter list
// through the element store, then reads the stored list back to see what the host made of it. What
// is compared is therefore the element's own copy, not the list that was sent. Lists are checked
// by position, so updateAll goes first and park_number second throughout.
host::Host_parameter number(const char* name, std::uint32_t type, double value)
{
    host::Host_parameter p;
    p.name = name;
    p.type = type;
    p.number = value;
    return p;
}

class ParameterScripts : public Host_fixture
{
  protected:
    std::int32_t part(const std::u16string& name)
    {
        host::Project_part p;
        p.type = 4;
        p.name = name;
        p.file_name = name + u".gsm";
        // The counter supplies the last digit of the first GUID, so two parts in one test differ
        // in identity. One digit completes the twelve of its last group, which holds for up to
        // nine parts.
        p.own_id = "{0C0C0C0C-0000-4000-8000-00000000000" + std::to_string(++parts) +
                   "}-{00000000-0000-0000-0000-000000000001}";
        return host::add_library_part(host(), p);
    }
    // Places an object of the part with A and the list; the parameters the host keeps.
    std::vector<host::Host_parameter> placed(std::int32_t index, double a,
                                             const std::vector<host::Host_parameter>& list,
                                             el::Element_record* out = nullptr)
    {
        el::Element_record record;
        // A view of the same storage, so what is set through object is what create receives in
        // record.
        auto& object = reinterpret_cast<el::Object_record&>(record);
        object.header.type = 6;
        object.header.has_memo = 1;
        object.libpart_index = std::uint32_t(index);
        object.a = a;
        el::Memo_record memo;
        memo.parameters = host::make_parameter_handle(list);
        EXPECT_EQ(host::element_store(host()).create(record, &memo, false), 0u);
        host::dispose_memo_record(memo);
        // Copied only after create, so the caller's record carries the guid that kept looks up and
        // a later change needs.
        if (out != nullptr)
            *out = record;
        return kept(record.header.guid);
    }
    std::vector<host::Host_parameter> kept(const platform::api::Host_guid& guid)
    {
        std::vector<host::Host_parameter> list;
        el::Memo_record memo;
        // The stored memo is unpacked into a local record, which has to be disposed of once its
        // parameters are read.
        EXPECT_TRUE(host::element_store(host()).find(guid)->memo.to(memo));
        host::read_parameter_handle(memo.parameters, &list, nullptr);
        host::dispose_memo_record(memo);
        return list;
    }
    int parts = 0;
};

TEST_F(ParameterScripts, ACarParkCountsItsSpacesOnceUpdateAllIsStoredTrue)
{
    const std::int32_t park = part(u"Vellacor Car Parking");
    const std::int32_t other = part(u"Some Object");
    struct Case
    {
        std::int32_t part;
        double a;
        double update_all;
        // The park_number expected afterwards, from 12 sent. The counted values equal A / 2.5
        // rounded down: 20.0 gives 8, and 7.4 gives 2.96, so 2.
        double after;
    } cases[] = {
        {park, 20.0, 1.0, 8.0},
        {park, 7.4, 1.0, 2.0},
        {park, 20.0, 0.0, 12.0},
        {other, 20.0, 1.0, 12.0},
    };
    for (const Case& c : cases)
    {
        const auto list = placed(
            c.part, c.a, {number("updateAll", 13, c.update_all), number("park_number", 1, 12)});
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(list[1].number, c.after) << c.a << " " << c.update_all;
        // The flag itself must stay as sent, also where the count was replaced.
        EXPECT_EQ(list[0].number, c.update_all);
    }
}

TEST_F(ParameterScripts, AChangeRunsTheScriptAndAnArrayIsLeftAlone)
{
    const std::int32_t park = part(u"Vellacor Car Parking");
    el::Element_record record;
    // Stored with updateAll at 0, the count stays 12, so the 8 found later can only come from the
    // change.
    placed(park, 20.0, {number("updateAll", 13, 0), number("park_number", 1, 12)}, &record);
    el::Memo_record memo;
    memo.parameters =
        host::make_parameter_handle({number("updateAll", 13, 1), number("park_number", 1, 12)});
    el::Element_mask none;
    ASSERT_EQ(host::element_store(host()).change(record.header, record, &memo, none), 0u);
    host::dispose_memo_record(memo);
    EXPECT_EQ(kept(record.header.guid)[1].number, 8.0);

    host::Host_parameter spaces = number("park_number", 1, 0);
    spaces.array = true;
    spaces.rows = 1;
    spaces.columns = 2;
    spaces.numbers = {3, 4};
    // The same part, A and flag turn a single 12 into 8, so only the array form can explain why 3
    // and 4 survive.
    const auto list = placed(park, 20.0, {number("updateAll", 13, 1), spaces});
    EXPECT_EQ(list[1].numbers, (std::vector<double>{3, 4}));
}

} // namespace

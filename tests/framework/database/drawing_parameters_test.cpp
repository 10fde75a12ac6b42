// The parameters of placed library-part elements through the plan cursor: the stand-in opens a
// copy of the element's memo list, which the cursor reads and closes again.

#include "framework/base/host_api.h"
#include "framework/database/plan.h"

#include "host/environment_store.h"
#include "host/parameter_list.h"
#include "plan_fixture.h"
#include "platform/api/fourcc.h"
#include "platform/api/result_codes.h"
#include "platform/api/slots.h"
#include "platform/gsroot/memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

using Archi_frame::Archi_plan;
using Archi_frame::host_goodies_call;
namespace api = platform::api;
namespace env = platform::api::environment;

// Builds a single-number parameter. The array below has type 2 as well, so read() has to tell the
// two apart by the record's modifier and not by its type.
host::Host_parameter length(const std::string& name, double value)
{
    host::Host_parameter p;
    p.name = name;
    p.type = 2;
    p.number = value;
    return p;
}

// Places objects with a known parameter list and turns what the cursor hands back into plain
// pairs, so a test can compare a whole list at once.
class Element_parameters : public Plan_fixture
{
  protected:
    // An object whose memo holds the list (an array among them).
    api::Element_header place_object()
    {
        host::Host_parameter heights;
        heights.name = "edge_height";
        heights.type = 2;
        heights.array = true;
        // One row of three columns matches the three numbers; read() picks the last of them, 3.5.
        heights.rows = 1;
        heights.columns = 3;
        heights.numbers = {1.0, 2.0, 3.5};
        const std::vector<host::Host_parameter> list = {length("A", 12.5), heights};
        el::Memo_record memo;
        memo.parameters = host::make_parameter_handle(list);
        const api::Element_header header = place(6, 1, &memo);
        host::dispose_memo_record(memo);
        return header;
    }

    // The list the cursor reads, as names and the first number of each.
    static std::vector<std::pair<std::string, double>> read(const env::Parameter_list& list)
    {
        std::vector<std::pair<std::string, double>> out;
        for (std::int32_t i = 0; i < list.count; ++i)
        {
            // The handle's block holds records back to back, so record i starts i times the record
            // size in; it is copied out before use instead of being pointed to.
            env::Parameter_record record;
            std::memcpy(static_cast<void*>(&record), *list.parameters + i * sizeof record,
                        sizeof record);
            // An array parameter keeps its numbers behind a second handle. Offset 2 is taken from
            // it, so an array needs at least three numbers here: {1.0, 2.0, 3.5} gives 3.5.
            const double first = record.modifier == env::parameter_array
                                     ? reinterpret_cast<const double*>(*record.value.array)[2]
                                     : record.value.number;
            out.emplace_back(record.name, first);
        }
        return out;
    }
};

TEST_F(Element_parameters, APlacedObjectsListIsReadAndClosed)
{
    const api::Element_header header = place_object();
    Archi_plan plan(nullptr, 0, true);
    env::Parameter_list list;
    ASSERT_TRUE(plan.get_element_parameters(header, &list));
    EXPECT_EQ(read(list),
              (std::vector<std::pair<std::string, double>>{{"A", 12.5}, {"edge_height", 3.5}}));
    EXPECT_FALSE(host::environment_store(host()).open_element_parameters) << "closed again";
    // The cursor closes the host's copy, but the handle it filled in stays with the caller to
    // dispose.
    host::dispose_parameter_handle(&list.parameters);

    env::Parameter_list again;
    ASSERT_TRUE(plan.get_element_parameters(header, &again)) << "every read a fresh copy";
    EXPECT_EQ(again.count, 2);
    host::dispose_parameter_handle(&again.parameters);
}

TEST_F(Element_parameters, ElementsWithoutAListOrPartAreRefusedOrEmpty)
{
    Archi_plan plan(nullptr, 0, true);
    const api::Element_header bare = place(6);
    env::Parameter_list list;
    ASSERT_TRUE(plan.get_element_parameters(bare, &list)) << "an object without a list";
    EXPECT_EQ(list.count, 0);
    host::dispose_parameter_handle(&list.parameters);

    api::Element_header wrong = place(2); // a column holds no library part
    EXPECT_FALSE(plan.get_element_parameters(wrong, &list));
    api::Element_header gone = bare;
    gone.index = 7;
    EXPECT_FALSE(plan.get_element_parameters(gone, &list)) << "no element at the index";
    gone.index = -1;
    EXPECT_FALSE(plan.get_element_parameters(gone, &list));
    // The single read is the bare object's. The column, index 7 and index -1 are each turned away
    // at the open, so no read may follow.
    EXPECT_EQ(host().count_calls(api::slot_host_goodies_call, api::fourcc("GPAR")), 1u)
        << "nothing read after a refused open";
}

TEST_F(Element_parameters, ChangesGoToTheOpenCopyNotTheElement)
{
    const api::Element_header header = place_object();
    env::Parameter_owner owner;
    owner.type = 6;
    owner.element_index = header.index;
    // The calls depend on their order: OPAR opens a copy for the owner, CHGP and GPAR work on the
    // copy that is open, and CPAR closes it.
    ASSERT_EQ(host_goodies_call(api::fourcc("OPAR"), &owner), api::err_ok);
    env::Parameter_change change;
    // The placed parameter is named A; the change still finds it, so names match without regard to
    // case.
    std::strcpy(change.name, "a");
    change.value = 3.0;
    EXPECT_EQ(host_goodies_call(api::fourcc("CHGP"), &change), api::err_ok);
    const host::Parameter_change_seen& seen =
        host::environment_store(host()).parameter_changes.back();
    EXPECT_EQ(seen.element_type, 6u);
    EXPECT_EQ(seen.element_index, header.index);
    env::Parameter_list list;
    ASSERT_EQ(host_goodies_call(api::fourcc("GPAR"), &list), api::err_ok);
    EXPECT_EQ(read(list).front().second, 3.0);
    host::dispose_parameter_handle(&list.parameters);
    EXPECT_EQ(host_goodies_call(api::fourcc("CPAR")), api::err_ok);

    // A fresh open copies the element's list anew, so it shows 12.5 and not the 3.0 set in the
    // closed copy.
    Archi_plan plan(nullptr, 0, true);
    ASSERT_TRUE(plan.get_element_parameters(header, &list));
    EXPECT_EQ(read(list).front().second, 12.5) << "the element keeps its own list";
    host::dispose_parameter_handle(&list.parameters);
}

} // namespace

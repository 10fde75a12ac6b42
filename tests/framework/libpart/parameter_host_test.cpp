// The parameter memo over lists the stand-in host hands out: a part's default list with every
// kind of parameter read through 'GPAR', changed, written into a memo record and read back,
// every handle disposed the host's way.

#include "framework/base/host_api.h"
#include "framework/base/host_api_environment.h"
#include "framework/libpart/parameter_memo.h"

#include "host/environment_store.h"
#include "host/parameter_list.h"
#include "host/project_store.h"
#include "platform/api/fourcc.h"
#include "support/host_fixture.h"

#include <gtest/gtest.h>

namespace
{

using namespace Archi_frame;
namespace api = platform::api;
namespace env = platform::api::environment;

// Ties the memo to one part of the host, chosen by `part`, which must be set before the first
// access because accessors load the list on demand.
class Part_memo : public Archi_parameter_memo
{
  public:
    // Once a load has succeeded the list is not read again. A failed load leaves the flag unset,
    // so the next access tries once more.
    bool ensure_loaded() override
    {
        if (!is_loaded())
            set_loaded(reload());
        return is_loaded();
    }
    // The part's default list, read as the library-part classes read it.
    bool reload() override
    {
        env::Parameter_owner owner;
        owner.part_index = std::uint32_t(part);
        owner.type = 6;
        env::Parameter_list list;
        bool read = false;
        // 'OPAR' opens the part's list, 'GPAR' fetches it and 'CPAR' closes it. The close runs
        // only after a successful open, but then also when the fetch or the parsing fails, so the
        // list is not left open.
        if (host_goodies_call(api::fourcc("OPAR"), &owner) == api::err_ok)
        {
            read = host_goodies_call(api::fourcc("GPAR"), &list) == api::err_ok &&
                   set_from_handle(list.parameters);
            host_goodies_call(api::fourcc("CPAR"));
        }
        // Stands outside the branch so that the handle is disposed on every path. The memo is used
        // long after this, so its parameters must not refer to the handle.
        host_dispose_param_handle(&list.parameters);
        return read;
    }
    bool load_from_host() override { return reload(); }
    bool export_memo(Memo_record& memo) override { return write_memo(memo); }
    void set_owner_modified() override { ++modified; }

    std::int32_t part = 0;
    int modified = 0;
};

// Fills only name, type and number. Callers add the text, or the array flag, shape and cells,
// themselves.
host::Host_parameter scalar(const std::string& name, std::uint32_t type, double number)
{
    host::Host_parameter p;
    p.name = name;
    p.type = type;
    p.number = number;
    return p;
}

class ParameterHost : public Host_fixture
{
  protected:
    void SetUp() override
    {
        Host_fixture::SetUp();
        host::Project_part part;
        part.name = u"Vellacor Boundary";
        index = host::project_store(host()).add_part(part);
        // Indexing the map creates the entry for this part, and the reference lets the following
        // lines fill it in place.
        std::vector<host::Host_parameter>& list =
            host::environment_store(host()).part_parameters[index];
        list.push_back(scalar("A", 2, 1.5));
        list.push_back(scalar("Pen", 11, 70000));
        host::Host_parameter finish = scalar("Finish", 12, 0);
        finish.text = u"walnut";
        list.push_back(finish);
        host::Host_parameter labels = scalar("Labels", 12, 0);
        labels.array = true;
        labels.rows = 2;
        labels.columns = 2;
        // Cells are stored row by row: in this 2 by 2 array, row 1, column 0 is cell 1 * 2 + 0 =
        // 2, which holds "bc".
        labels.texts = {u"a", u"", u"bc", u"d"};
        list.push_back(labels);
        host::Host_parameter heights = scalar("Heights", 4, 0);
        heights.array = true;
        heights.rows = 1;
        heights.columns = 3;
        heights.numbers = {1, 2, 3};
        list.push_back(heights);
        list.push_back(scalar("Extras", 15, 0));
    }
    std::int32_t index = 0;
};

TEST_F(ParameterHost, APartsDefaultListIsReadTypedAndWrittenBack)
{
    Part_memo memo;
    memo.part = index;
    // count() triggers the load. The title at position 5 counts as a parameter too, which makes
    // six.
    ASSERT_EQ(memo.count(), 6);
    EXPECT_EQ(memo.get_length("a"), 1.5);
    // Only the low 16 bits make the pen: 70000 - 65536 = 4464. get_integer gives the full number.
    EXPECT_EQ(memo.get_pen("PEN"), 4464);
    EXPECT_EQ(memo.get_integer("pen"), 70000);
    EXPECT_EQ(memo.get_string("finish"), u"walnut");
    EXPECT_EQ(memo.get_string("labels", 1, 0), u"bc");
    EXPECT_EQ(memo.get_real("heights", 0, 2), 3.0);
    EXPECT_NE(dynamic_cast<Archi_title_parameter*>(memo.at(5)), nullptr);

    // Growing the 1 by 3 array to reach row 1 makes it 2 by 3. The old cells keep their places, 9
    // lands in cell 3 and the new cells are 0, which gives 1, 2, 3, 9, 0, 0.
    ASSERT_TRUE(memo.set_real("Heights", 9, 1, 0, true));
    EXPECT_EQ(memo.get_rows("heights"), 2);
    Memo_record written;
    ASSERT_TRUE(memo.write_memo(written));
    // The host takes the written list as values.
    std::vector<host::Host_parameter> kept;
    std::string why;
    ASSERT_TRUE(host::read_parameter_handle(written.parameters, &kept, &why)) << why;
    ASSERT_EQ(kept.size(), 6u);
    EXPECT_EQ(kept[4].rows, 2);
    EXPECT_EQ(kept[4].numbers, (std::vector<double>{1, 2, 3, 9, 0, 0}));
    EXPECT_EQ(kept[3].texts, (std::vector<std::u16string>{u"a", u"", u"bc", u"d"}));

    Part_memo again;
    ASSERT_TRUE(again.read_memo(written));
    // read_memo does not mark the memo as loaded. Without this line equals() would call reload()
    // for part 0 and not compare the list just read.
    again.set_loaded(true);
    EXPECT_TRUE(again.equals(memo));
    // The written handle belongs to the test. Disposing it also sets the pointer to null.
    host_dispose_param_handle(&written.parameters);
    EXPECT_EQ(written.parameters, nullptr);
}

TEST_F(ParameterHost, APartsDefaultsComeWithTheirCount)
{
    host::environment_store(host()).part_sizes[index] = {2.0, 0.5};
    double a = 0, b = 0;
    std::int32_t count = 0;
    Memo_record memo;
    ASSERT_EQ(host_call<api::slot_host_libpart_get_params>(std::uint32_t(index), &a, &b, &count,
                                                           &memo.parameters),
              api::err_ok);
    EXPECT_EQ(a, 2.0);
    EXPECT_EQ(b, 0.5);
    ASSERT_EQ(count, 6);

    Part_memo defaults;
    // The count from the host is passed on, so that the reader can check it against the handle.
    ASSERT_TRUE(defaults.read_memo(memo, count));
    EXPECT_EQ(defaults.parameters().size(), 6u);
    // Reading again replaces the earlier six parameters; a smaller count takes just the first
    // records.
    ASSERT_TRUE(defaults.read_memo(memo, 2));
    EXPECT_EQ(defaults.parameters().size(), 2u);
    // A count beyond the handle reads nothing.
    EXPECT_FALSE(defaults.read_memo(memo, count + 1));
    // The failed read with a count of 7 also drops the two parameters read before it.
    EXPECT_TRUE(defaults.parameters().empty());
    host_dispose_param_handle(&memo.parameters);

    // No part has this number. The call must report that and leave no handle behind to dispose.
    EXPECT_EQ(host_call<api::slot_host_libpart_get_params>(std::uint32_t(index + 1), &a, &b, &count,
                                                           &memo.parameters),
              api::err_not_found);
    EXPECT_EQ(memo.parameters, nullptr);
}

TEST_F(ParameterHost, APartWithoutItsListCannotBeLoaded)
{
    Part_memo memo;
    memo.part = index + 1;
    // A failed load shows up as a count of 0, while a typed getter throws, since it has no value
    // to return.
    EXPECT_EQ(memo.count(), 0);
    EXPECT_THROW(memo.get_length("A"), Archi_except_param);
}

} // namespace

// The stand-in's default settings of columns, beams, lamps, texts, labels and hotspots through
// slot 113, the default label as a symbol or text label, the plan scale of 'GSCL', and the
// memo fields those elements keep.

#include "framework/base/host_api.h"

#include "host/element_store.h"
#include "host/element_type_defaults.h"
#include "platform/api/beam_record.h"
#include "platform/api/column_record.h"
#include "platform/api/fourcc.h"
#include "platform/api/label_record.h"
#include "platform/api/result_codes.h"
#include "platform/api/text_record.h"
#include "support/host_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

namespace api = platform::api;
namespace el = platform::api::element;
using Archi_frame::host_call;
using Archi_frame::host_call_void;

// Fixture with a single helper that reads the default settings of one element type. The tests
// change the host through its own setters or through slots, then look at the record and memo that
// come back.
class Element_type_defaults : public Host_fixture
{
  protected:
    // The header of `out` carries the request in and the answer back. Both outputs are reset
    // first, so nothing from an earlier read can pass for a new answer. A test that received
    // handles disposes the memo before reading into it again.
    api::Host_result defaults(std::uint32_t type, std::uint32_t variation, el::Element_record& out,
                              el::Memo_record& memo)
    {
        out = el::Element_record{};
        memo = el::Memo_record{};
        out.header.type = type;
        out.header.variation = variation;
        return host_call<api::slot_host_element_read_defaults>(&out, &memo);
    }
};

TEST_F(Element_type_defaults, EachTypeHasItsDefaultsAndLampsOnlyTheirVariations)
{
    struct Case
    {
        std::uint32_t type;
        std::uint32_t variation;
        bool answered;
    };
    // Type 7 answers variations 0 and 1 and refuses 2, while type 24 already refuses 1.
    for (const Case& c :
         {Case{2, 0, true}, Case{3, 0, true}, Case{7, 0, true}, Case{7, 1, true}, Case{7, 2, false},
          Case{15, 0, true}, Case{16, 0, true}, Case{24, 0, true}, Case{24, 1, false}})
    {
        el::Element_record record;
        el::Memo_record memo;
        const api::Host_result code = defaults(c.type, c.variation, record, memo);
        EXPECT_EQ(code == api::err_ok, c.answered) << c.type << "/" << c.variation;
        if (c.answered)
        {
            EXPECT_EQ(record.header.type, c.type);
            EXPECT_EQ(record.header.variation, c.variation);
            EXPECT_EQ(record.header.index, 0);
            EXPECT_NE(record.header.layer, 0);
        }
        // This runs for the refused cases too, so disposal has to cope with a memo that was never
        // filled.
        host_call_void<api::slot_host_dispose_memo>(&memo);
    }
    el::Element_record record;
    el::Memo_record memo;
    ASSERT_EQ(defaults(2, 0, record, memo), api::err_ok);
    // The cast has to match the type just requested: 2 is read as a column, 15 as a text and 16 as
    // a label.
    EXPECT_DOUBLE_EQ(reinterpret_cast<el::Column_record&>(record).height, 3.0);
    ASSERT_EQ(defaults(15, 0, record, memo), api::err_ok);
    EXPECT_EQ(reinterpret_cast<el::Text_record&>(record).anchor, 4u);
    ASSERT_EQ(defaults(16, 0, record, memo), api::err_ok);
    EXPECT_EQ(reinterpret_cast<el::Label_record&>(record).kind, el::label_text);
    EXPECT_EQ(memo.parameters, nullptr);
}

TEST_F(Element_type_defaults, TheDefaultLabelBecomesASymbolLabelWithItsParameters)
{
    host::Host_parameter size;
    size.name = "marker_size";
    size.type = 2;
    size.number = 0.5;
    // The same parameter goes in twice to give a list of two, so the memo handle must hold 2 *
    // 1080 = 2160 bytes.
    host::set_default_symbol_label(host(), 3, {size, size});
    el::Element_record record;
    el::Memo_record memo;
    ASSERT_EQ(defaults(16, 0, record, memo), api::err_ok);
    // This reference stays bound to `record`, so after the second read below it shows the text
    // label without another cast.
    const auto& label = reinterpret_cast<el::Label_record&>(record);
    EXPECT_EQ(label.kind, el::label_symbol);
    EXPECT_EQ(label.libpart_index, 3u);
    EXPECT_EQ(label.header.has_memo, 1);
    ASSERT_NE(memo.parameters, nullptr);
    EXPECT_EQ(BMGetHandleSize(memo.parameters), GSSize(2 * 1080));
    host_call_void<api::slot_host_dispose_memo>(&memo);
    EXPECT_EQ(memo.parameters, nullptr) << "disposed and zeroed";
    host_call_void<api::slot_host_dispose_memo>(&memo);

    // Going back to a text label must also drop the parameters, which the null handle at the end
    // proves.
    host::set_default_text_label(host(), 1);
    ASSERT_EQ(defaults(16, 0, record, memo), api::err_ok);
    EXPECT_EQ(label.kind, el::label_text);
    EXPECT_EQ(label.text_mode, 1u);
    EXPECT_EQ(memo.parameters, nullptr);
}

TEST_F(Element_type_defaults, ThePlanScaleIs100UntilChanged)
{
    double scale = 0.0;
    ASSERT_EQ(Archi_frame::host_database_call(api::fourcc("GSCL"), &scale), api::err_ok);
    EXPECT_DOUBLE_EQ(scale, 100.0);
    double wanted = 200.0;
    // 'CDRS' sets the value that 'GSCL' reads; a negative scale is refused.
    ASSERT_EQ(Archi_frame::host_database_call(api::fourcc("CDRS"), &wanted), api::err_ok);
    ASSERT_EQ(Archi_frame::host_database_call(api::fourcc("GSCL"), &scale), api::err_ok);
    EXPECT_DOUBLE_EQ(scale, 200.0);
    wanted = -1.0;
    EXPECT_NE(Archi_frame::host_database_call(api::fourcc("CDRS"), &wanted), api::err_ok);
}

TEST_F(Element_type_defaults, GablesAndTextComeBackAsTheyWereStored)
{
    el::Element_record record;
    record.header.type = 3;
    record.header.layer = 1;
    record.header.has_memo = 1;
    el::Memo_record memo;
    // An empty handle is not the same as a null one: the gables must come back as a handle of size
    // 0.
    memo.gables = BMAllocateHandle(0, 2, 0);
    memo.text = BMAllocateHandle(4, 2, 0);
    // Four bytes take in the terminating zero, which the comparison below also covers by giving
    // its length.
    std::memcpy(*memo.text, "abc", 4);
    ASSERT_EQ(host_call<api::slot_host_element_create>(&record, &memo), api::err_ok);
    // The caller's handles are gone before the read, so the values that return must come from what
    // the host kept.
    host_call_void<api::slot_host_dispose_memo>(&memo);
    ASSERT_EQ(
        host_call<api::slot_host_element_call_116>(&record.header.guid, &memo, el::memo_all_parts),
        api::err_ok);
    ASSERT_NE(memo.gables, nullptr);
    EXPECT_EQ(BMGetHandleSize(memo.gables), 0) << "a 0-byte handle when there are none";
    ASSERT_NE(memo.text, nullptr);
    EXPECT_EQ(std::string(*memo.text, 4), std::string("abc\0", 4));
    host_call_void<api::slot_host_dispose_memo>(&memo);
}

} // namespace

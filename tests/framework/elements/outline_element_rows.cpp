// The shared table's rows of the elements whose outline lives in their memo: roofs, hatches,
// placed drawings, worksheets and details.

#include "shared_behaviour.h"

#include "framework/elements/detail.h"
#include "framework/elements/hatch.h"
#include "framework/elements/placed_drawing.h"
#include "framework/elements/roof.h"
#include "framework/elements/worksheet.h"

namespace shared_behaviour
{
namespace
{

// The roof's outline and two of the host's 16-byte extra records.
el::Memo_record roof_memo()
{
    // The outline part comes from the polygon memo that the hatch and view marker rows use
    // unchanged; the roof adds its extras on top, 32 bytes making the two records of 16.
    el::Memo_record memo = polygon_memo();
    memo.roof_extras = handle_of(numbered_bytes(32));
    return memo;
}

// Reaches the outline through the Archi_polygon_memo side of the element, since the rows hand over
// a plain Archi_element. The roof, hatch and view marker rows use it as fill_new.
void give_outline(Archi_element& element)
{
    // The cast is to a reference, so an element without that base throws std::bad_cast here
    // instead of being written through a wrong pointer.
    dynamic_cast<Archi_polygon_memo&>(element).set_polygon(rectangle_polygon());
}
// The counterpart for change_memo. Its 9 by 9 size is spelled out so that it doesn't depend on the
// size rectangle_polygon takes when called without arguments.
void give_larger_outline(Archi_element& element)
{
    dynamic_cast<Archi_polygon_memo&>(element).set_polygon(rectangle_polygon(9.0, 9.0));
}

// The twins: a pen and a line type, their boundary counted at 1216.
template <class T> Row view_marker(const char* name, std::uint32_t type)
{
    // Worksheet and detail differ in name and type number alone, so a change here alters both
    // rows. In fields, 1 marks the pen and 3 the line type: here the pen is at 104 and the line
    // type at 106. The initialisers must stay in the order in which Row declares its members.
    return with<T>(Row{.name = name,
                       .type = type,
                       .size = 1360,
                       .fix = [](el::Element_record& r) { put_polygon_counts(r, 1216); },
                       .memo = &polygon_memo,
                       .defaults = Defaults::host,
                       .fill_new = &give_outline,
                       .change_memo = &give_larger_outline,
                       .store_sends_memo = true,
                       .filled_new_writable = true,
                       .new_sends_memo = true,
                       .fields = {Fields{1, {104}}, Fields{3, {106}}},
                       .memo_state = Memo_state::loads,
                       .read_keeps_loaded = true});
}

// Runs the SharedBehaviour tests once for each row. A member a row leaves out keeps Row's default,
// so an omission is a statement too: the placed drawing names neither store_sends_memo nor
// new_sends_memo, and the hatch has cleared_copy_loads where the others have read_keeps_loaded.
// The offset given to put_polygon_counts must lie within size, as 216 does in the roof's 336.
// GoogleTest builds the test names from row_name, whose results must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Outline, SharedBehaviour,
    ::testing::Values(
        with<Archi_roof>(Row{.name = "roof",
                             .type = 9,
                             .size = 336,
                             .fix = [](el::Element_record& r) { put_polygon_counts(r, 216); },
                             .memo = &roof_memo,
                             .defaults = Defaults::none,
                             .fill_new = &give_outline,
                             .change_memo = &give_larger_outline,
                             .store_sends_memo = true,
                             .fields = {Fields{1, {104, 110, 112, 114}}, Fields{3, {106}},
                                        Fields{4, {108}}, Fields{5, {108}},
                                        Fields{6, {118, 120, 122}}},
                             .id_offset = 152,
                             .memo_state = Memo_state::loads,
                             .read_keeps_loaded = true}),
        with<Archi_hatch>(Row{.name = "hatch",
                              .type = 18,
                              .size = 504,
                              .fix = [](el::Element_record& r) { put_polygon_counts(r, 320); },
                              .memo = &polygon_memo,
                              .defaults = Defaults::host,
                              .fill_new = &give_outline,
                              .change_memo = &give_larger_outline,
                              .store_sends_memo = true,
                              .filled_new_writable = true,
                              .new_sends_memo = true,
                              .fields = {Fields{1, {104, 106, 108, 144}}, Fields{3, {112}},
                                         Fields{4, {110}}, Fields{5, {110}}},
                              .id_offset = 120,
                              .memo_state = Memo_state::loads,
                              .cleared_copy_loads = true}),
        // A placed drawing's store and create never send its boundary: a new one is written
        // without a memo, a placed one keeps the boundary the project holds.
        with<Archi_placed_drawing>(Row{.name = "placed drawing",
                                       .type = 30,
                                       .size = 896,
                                       .fix = [](el::Element_record& r)
                                       { put_polygon_counts(r, 792); },
                                       .memo = &polygon_memo,
                                       .defaults = Defaults::none,
                                       .change_memo = &give_larger_outline,
                                       .bare_new_writable = true,
                                       .fields = {Fields{1, {694}}, Fields{3, {692}}},
                                       .memo_state = Memo_state::loads,
                                       .read_keeps_loaded = true}),
        view_marker<Archi_worksheet>("worksheet", 35), view_marker<Archi_detail>("detail", 32)),
    &row_name);

} // namespace
} // namespace shared_behaviour

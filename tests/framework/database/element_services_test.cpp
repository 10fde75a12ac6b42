// The element services through the stand-in: the layer check's alerts and what it writes,
// repeating edits, watches, locks, selection and group queries, list entries, the yes/no
// questions, and the crossing records' order.

#include "framework/app/application.h"
#include "framework/base/alert.h"
#include "framework/database/crossing_record.h"
#include "framework/database/element_services.h"
#include "framework/database/select.h"

#include "host/element_services_store.h"
#include "platform/api/fourcc.h"
#include "platform/api/result_codes.h"
#include "platform/api/slots.h"
#include "select_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace
{

using namespace Archi_frame;
namespace api = platform::api;

// Element type code written into each line's header; the list entry test also uses it as half of
// the store's lookup key.
constexpr std::uint32_t line_type = 19;

// Adds lines with known end points to the fixture. Tests change a line through its element object
// and then read the stored record back, so they see what reached the store.
class Services : public Select_fixture
{
  protected:
    host::Element_services_store& services() { return host::element_services_store(host()); }

    // An element object of a line placed from (x0, y0) to (x1, y1).
    std::unique_ptr<Counted_element> place_line(double x0, double y0, double x1, double y1)
    {
        // The four coordinates are doubles at byte offsets 168 to 192, eight bytes apart.
        // `line_ends` reads the same offsets, so the two must change together.
        el::Element_record record;
        record.header.type = line_type;
        record.header.layer = 1;
        put(record, 168, x0);
        put(record, 176, y0);
        put(record, 184, x1);
        put(record, 192, y1);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and
        // cannot be used in a function that returns a pointer. A failed create is recorded and the
        // test runs on.
        EXPECT_EQ(store().create(record, nullptr), 0u);
        return std::make_unique<Counted_element>(record.header, deaths);
    }
    std::vector<double> line_ends(const Archi_element& element)
    {
        // Looks the record up by guid and does not rely on anything the element object holds, so
        // an edit that never reached the store shows up as unchanged ends.
        el::Element_record record = stored(element.get_guid());
        return {get<double>(record, 168), get<double>(record, 176), get<double>(record, 184),
                get<double>(record, 192)};
    }
};

// ---- The layer check.

struct Layer_case
{
    // When false, the case uses index 7, which the test never adds, and the flag checks are
    // skipped.
    bool exists;
    // In the cases below, 0x1 and 0x2 each raise a question that answer 3 clears, 0x4 raises one
    // that ends the check, and 0x8 raises none and is kept.
    std::uint16_t flags;
    std::vector<std::int16_t> answers; // the user's buttons, in order
    // The button that ended the check; it is also 3 when no alert was needed.
    std::int16_t result;
    std::size_t alerts;
    // Differs from `flags` only if every question was answered with 3. With 0x3 and answers 3 then
    // 1, the first consent is dropped and the flags stay 0x3.
    std::uint16_t flags_after;
};

class LayerCheck : public Services, public ::testing::WithParamInterface<Layer_case>
{
};

// Queues the user's answers, runs the check once, then compares its result, the alerts shown, the
// layer's flags and the number of attribute writes.
TEST_P(LayerCheck, AnswersAndChangesOnlyWhatTheUserAgreedTo)
{
    const Layer_case& c = GetParam();
    project().add_attribute(2, "Base");
    const std::int16_t index = c.exists ? project().add_attribute(2, "Site", c.flags) : 7;
    // The answers must be queued before the check runs, since it raises its alerts and takes the
    // buttons within the one call.
    for (std::int16_t answer : c.answers)
        host().push_alert_answer(answer);
    Element_header header;
    header.layer = index;
    Counted_element element(header, deaths);
    // Counted after the layers are added, so that their own journal entries are not mistaken for a
    // write by the check.
    const std::size_t writes = project().attribute_journal().size();

    EXPECT_EQ(check_layer(element), c.result);
    ASSERT_EQ(host().alerts().size(), c.alerts);
    // Every alert shares its type, title and first two buttons. The message and third button
    // depend on the layer's state and are pinned in the next test.
    for (const host::Alert_seen& seen : host().alerts())
    {
        EXPECT_EQ(seen.alert.type, alert_warning);
        EXPECT_EQ(seen.alert.title, "Editing...");
        EXPECT_EQ(seen.alert.buttons[0], "Choose Layer");
        EXPECT_EQ(seen.alert.buttons[1], "Cancel");
    }
    // A missing layer has no attribute to look at, so the pointer from `attribute_at` may only be
    // used for cases that added one.
    if (c.exists)
    {
        EXPECT_EQ(project().attribute_at(2, index)->flags, c.flags_after);
        // Two consents still make one write: 0x3 answered 3 and 3 ends at 0 with a single new
        // journal entry, not one for each cleared bit.
        EXPECT_EQ(project().attribute_journal().size(), writes + (c.flags_after != c.flags ? 1 : 0))
            << "written back only when something changed";
    }
}

// Example: 0xB answered 3 and 3 shows two alerts, clears 0x1 and 0x2 and leaves 0x8. With 0x3 and
// answers 2 then 3, the first answer ends the check, so only one alert is seen and the 3 is never
// used.
INSTANTIATE_TEST_SUITE_P(
    Services, LayerCheck,
    ::testing::Values(Layer_case{false, 0, {2}, 2, 1, 0}, Layer_case{true, 0, {}, 3, 0, 0},
                      Layer_case{true, 0x8, {}, 3, 0, 0x8}, Layer_case{true, 0x4, {1}, 1, 1, 0x4},
                      Layer_case{true, 0x6, {2}, 2, 1, 0x6}, Layer_case{true, 0x2, {3}, 3, 1, 0},
                      Layer_case{true, 0x2, {2}, 2, 1, 0x2}, Layer_case{true, 0x1, {3}, 3, 1, 0},
                      Layer_case{true, 0x1, {1}, 1, 1, 0x1},
                      // Locked and hidden: the first refusal ends the check.
                      Layer_case{true, 0x3, {2, 3}, 2, 1, 0x3},
                      Layer_case{true, 0x3, {3, 1}, 1, 2, 0x3},
                      Layer_case{true, 0x3, {3, 3}, 3, 2, 0},
                      Layer_case{true, 0xB, {3, 3}, 3, 2, 0x8},
                      Layer_case{true, 0xA, {3}, 3, 1, 0x8}));

TEST_F(Services, LayerCheckMessagesNameTheLayer)
{
    const std::int16_t index = project().add_attribute(2, "Site", 0x3);
    // Both questions need answer 3: any other button at the first alert would end the check before
    // the second message appeared.
    host().push_alert_answer(3);
    host().push_alert_answer(3);
    Element_header header;
    header.layer = index;
    Counted_element element(header, deaths);
    check_layer(element);
    ASSERT_EQ(host().alerts().size(), 2u);
    EXPECT_EQ(host().alerts()[0].alert.message,
              "The layer named \"Site\" is locked. Please unlock it or choose another layer for "
              "this tool.");
    EXPECT_EQ(host().alerts()[0].alert.buttons[2], "Unlock Layer");
    EXPECT_EQ(host().alerts()[1].alert.message,
              "The layer named \"Site\" is hidden. Please show it or choose another layer for "
              "this tool.");
    EXPECT_EQ(host().alerts()[1].alert.buttons[2], "Show Layer");

    // Empties the list so that the next alert is again at index 0.
    host().clear_alerts();
    const std::int16_t away = project().add_attribute(2, "Away", 0x4);
    header.layer = away;
    Counted_element missing(header, deaths);
    host().push_alert_answer(2);
    check_layer(missing);
    ASSERT_EQ(host().alerts().size(), 1u);
    EXPECT_EQ(host().alerts()[0].alert.message,
              "The layer named \"Away\" is not in you workspace. Please choose another layer.");
    // No third button is offered here, so unlike a locked or hidden layer this one cannot be put
    // right from the alert.
    EXPECT_TRUE(host().alerts()[0].alert.buttons[2].empty());
}

// ---- Crossing records.

TEST(CrossingRecord, NearEqualPositionsMakeNoCycle)
{
    // Neighbours are 0.6e-6 apart and the outer pair 1.2e-6, while key A falls from 2 to 0.
    // Position therefore puts a before c, although key A alone would put c first.
    const Archi_crossing_record a{2, 0, 0.0, 0};
    const Archi_crossing_record b{1, 0, 0.6e-6, 0};
    const Archi_crossing_record c{0, 0, 1.2e-6, 0};
    const bool ab = crossing_record_less(a, b), bc = crossing_record_less(b, c),
               ca = crossing_record_less(c, a);
    EXPECT_FALSE(ab && bc && ca) << "a cycle";
    EXPECT_TRUE(crossing_record_less(a, c)) << "1.2e-6 apart keeps the literal order";
    EXPECT_FALSE(crossing_record_less(c, a));
    // Key B first, then key C descending among equals.
    EXPECT_TRUE(crossing_record_less({5, 0, 9.0, 0}, {0, 1, 0.0, 0}));
    // Only the last field differs, so key C decides and 4 comes before 3. The line after it checks
    // that a record is not less than its equal.
    EXPECT_TRUE(crossing_record_less({0, 0, 1.0, 4}, {0, 0, 1.0, 3}));
    EXPECT_FALSE(crossing_record_less({0, 0, 1.0, 3}, {0, 0, 1.0, 3}));
}

// `std::sort` has undefined behaviour unless its comparison is a strict weak ordering, so the
// rules are checked on many close records before anything is sorted.
TEST(CrossingRecord, SortingNearEqualRecordsMeetsAStrictWeakOrdering)
{
    // A fixed seed gives the same generator sequence on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> key(0, 2);
    // Positions are multiples of 0.25e-6 from 0 to 10e-6, and the keys take only three values,
    // which makes near ties and exact ties common among 300 records.
    std::uniform_int_distribution<int> step(0, 40);
    std::vector<Archi_crossing_record> records;
    for (int i = 0; i < 300; ++i)
        records.push_back({key(random), key(random), step(random) * 0.25e-6, key(random)});
    const auto less = crossing_record_less;
    for (const auto& x : records)
    {
        EXPECT_FALSE(less(x, x));
        for (const auto& y : records)
        {
            if (less(x, y))
            {
                EXPECT_FALSE(less(y, x));
            }
            // Equivalent means neither record is less than the other. A strict weak ordering needs
            // this relation to be transitive too, which a plain tolerance comparison does not
            // give.
            const bool xy_equivalent = !less(x, y) && !less(y, x);
            // The third record comes from eight spread indices, 0, 37, 74 up to 259. That makes
            // 720,000 triples instead of the 27 million a full third loop would take.
            for (int k = 0; k < 8; ++k)
            {
                const auto& z = records[std::size_t(k * 37 % records.size())];
                if (less(x, y) && less(y, z))
                {
                    // ASSERT ends the test at the first broken triple, where EXPECT could print a
                    // failure for a great many of them.
                    ASSERT_TRUE(less(x, z));
                }
                const bool yz_equivalent = !less(y, z) && !less(z, y);
                if (xy_equivalent && yz_equivalent)
                {
                    ASSERT_TRUE(!less(x, z) && !less(z, x));
                }
            }
        }
    }
    std::sort(records.begin(), records.end(), less);
    EXPECT_TRUE(std::is_sorted(records.begin(), records.end(), less));
}

// A position that is not a number compared as neither before nor after anything, so it was
// equivalent to both of two records that are not equivalent to each other.
TEST(CrossingRecord, PositionsThatAreNotNumbersSortAfterEveryNumber)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Key A numbers the records 0 to 7, so the sorted order can be read back from that field
    // alone.
    const std::vector<Archi_crossing_record> records = {
        {0, 0, nan, 0}, {1, 0, 2.0, 0}, {2, 0, -inf, 0}, {3, 0, nan, 1},
        {4, 0, inf, 0}, {5, 1, nan, 0}, {6, 0, 0.5, 0},  {7, 1, -1.0, 0}};
    const auto less = crossing_record_less;
    // With eight records every triple can be tried, 512 in all, including those where a record
    // meets itself.
    for (const auto& x : records)
        for (const auto& y : records)
        {
            EXPECT_FALSE(less(x, y) && less(y, x));
            for (const auto& z : records)
            {
                if (less(x, y) && less(y, z))
                {
                    EXPECT_TRUE(less(x, z));
                }
                const bool xy = !less(x, y) && !less(y, x), yz = !less(y, z) && !less(z, y);
                if (xy && yz)
                {
                    EXPECT_TRUE(!less(x, z) && !less(z, x));
                }
            }
        }
    std::vector<Archi_crossing_record> sorted = records;
    std::sort(sorted.begin(), sorted.end(), less);
    std::vector<std::int32_t> order;
    for (const auto& record : sorted)
        order.push_back(record.key_a);
    // Key B splits the list first: record 7 at -1.0 follows 0 and 3, whose positions are not
    // numbers, because its key B is 1. Record 3 has the higher key C yet follows record 0, so key
    // A is compared before key C.
    EXPECT_EQ(order, (std::vector<std::int32_t>{2, 6, 1, 4, 0, 3, 7, 5}))
        << "numbers in order, then the two not-numbers as equal positions, by key A";
}

// ---- Repeating edits.

struct Repeat_case
{
    // The operation's four letters. The arrays after it are the points expected in the resulting
    // edit record, with zeros for those the operation leaves alone.
    const char* code;
    double begin[3];
    double end[3];
    double origin[2];
    double third[2];
};

TEST(RepeatEdit, EachOperationFillsItsPoints)
{
    // One notification carries the data for all operations, with values chosen to differ, so that
    // an operation picking up another's fields gives a wrong point.
    api::Notification_edit_record told;
    told.dx = 2;
    told.dy = 3;
    told.axis_x = 0;
    told.axis_y = 1;
    told.origin_x = 10;
    told.origin_y = 20;
    told.rotation_cos = 0;
    told.rotation_sin = 1;
    told.height = 4;
    told.ratio = 1.5;
    // DRAG ends at (dx, dy, height) = (2, 3, 4). PHST and PDST run from the origin to origin plus
    // offset, (12, 23). MIRR adds the axis, giving (10, 21). ROTZ begins one unit right of the
    // origin and ends at origin plus (cos, sin), (10, 21). RSIZ puts its third point at 10 + 1.5 =
    // 11.5.
    const Repeat_case cases[] = {
        {"DRAG", {0, 0, 0}, {2, 3, 4}, {0, 0}, {0, 0}},
        {"ELEV", {0, 0, 0}, {0, 0, 4}, {0, 0}, {0, 0}},
        {"VSTR", {0, 0, 0}, {0, 0, 4}, {0, 0}, {0, 0}},
        {"STRE", {0, 0, 0}, {2, 3, 0}, {0, 0}, {0, 0}},
        {"PHST", {10, 20, 0}, {12, 23, 0}, {0, 0}, {0, 0}},
        {"PDST", {10, 20, 0}, {12, 23, 0}, {0, 0}, {0, 0}},
        {"MIRR", {10, 20, 0}, {10, 21, 0}, {0, 0}, {0, 0}},
        {"ROTZ", {11, 20, 0}, {10, 21, 0}, {10, 20}, {0, 0}},
        {"RSIZ", {10, 20, 0}, {11, 20, 0}, {0, 0}, {11.5, 20}},
    };
    for (const Repeat_case& c : cases)
    {
        // `fourcc` takes an array of five characters, so the pointer is cast back to one. Each
        // code must be a literal of exactly four letters plus its terminator.
        told.operation = api::fourcc(*reinterpret_cast<const char(*)[5]>(c.code));
        const Archi_edit_record edit = edit_record_repeating(told);
        SCOPED_TRACE(c.code);
        EXPECT_EQ(edit.operation, told.operation);
        EXPECT_EQ(edit.flag, 1);
        EXPECT_EQ((std::vector<double>{edit.begin_x, edit.begin_y, edit.begin_z}),
                  (std::vector<double>{c.begin[0], c.begin[1], c.begin[2]}));
        EXPECT_EQ((std::vector<double>{edit.end_x, edit.end_y, edit.end_z}),
                  (std::vector<double>{c.end[0], c.end[1], c.end[2]}));
        EXPECT_EQ((std::vector<double>{edit.origin_x, edit.origin_y, edit.third_x, edit.third_y}),
                  (std::vector<double>{c.origin[0], c.origin[1], c.third[0], c.third[1]}));
    }
    // A code outside the table yields operation 0 and an untouched end point, yet the flag is
    // still 1, so the flag does not tell whether the operation was recognised.
    told.operation = api::fourcc("GENE");
    const Archi_edit_record other = edit_record_repeating(told);
    EXPECT_EQ(other.operation, 0u);
    EXPECT_EQ(other.flag, 1);
    EXPECT_EQ(other.end_x, 0.0);
}

TEST_F(Services, ApplyEditActsOnlyOnAnEditNotification)
{
    auto line = place_line(0, 0, 1, 0);
    api::Notification_record record;
    // The tests below use code 4 for an edit; with 3, `apply_edit` must return before it makes
    // either host call counted here.
    record.code = 3;
    host().clear_calls();
    EXPECT_FALSE(apply_edit(*line, Archi_notification_event(&record)));
    EXPECT_EQ(host().count_calls(api::slot_host_notify_call_219), 0u);
    EXPECT_EQ(host().count_calls(api::slot_ACAPI_Element_Edit), 0u);
    // An event without a record is also answered with false.
    EXPECT_FALSE(apply_edit(*line, Archi_notification_event(nullptr)));
}

TEST_F(Services, ApplyEditRepeatsARotationOnTheElement)
{
    auto line = place_line(1, 0, 2, 0);
    api::Notification_edit_record told;
    told.operation = api::fourcc("ROTZ");
    told.rotation_cos = 0;
    told.rotation_sin = 1;
    // The record carries only the code. The details of the edit are set on the host, so this has
    // to happen before `apply_edit`.
    host().set_edit_operation(told);
    api::Notification_record record;
    record.code = 4;
    EXPECT_TRUE(apply_edit(*line, Archi_notification_event(&record)));
    const std::vector<double> ends = line_ends(*line);
    // A quarter turn about (0, 0) takes (1, 0) to (0, 1) and (2, 0) to (0, 2). The tolerance
    // allows for rounding in the rotation.
    EXPECT_NEAR(ends[0], 0, 1e-12);
    EXPECT_NEAR(ends[1], 1, 1e-12);
    EXPECT_NEAR(ends[2], 0, 1e-12);
    EXPECT_NEAR(ends[3], 2, 1e-12);
    EXPECT_TRUE(host().report_lines().empty());
}

TEST_F(Services, AFailedEditIsReportedOnlyWhenRepeatingANotification)
{
    auto line = place_line(0, 0, 1, 0);
    // The injected error has to serve both edits below, the direct one and the repeated one.
    store().inject(api::slot_ACAPI_Element_Edit, api::err_bad_argument);
    Archi_edit_record edit;
    edit.operation = api::fourcc("DRAG");
    edit.end_x = 1;
    // A direct edit tells its caller through the return value alone; the report line is written on
    // the `apply_edit` path.
    EXPECT_FALSE(apply_edit_record(*line, edit));
    EXPECT_TRUE(host().report_lines().empty());

    api::Notification_edit_record told;
    told.operation = api::fourcc("DRAG");
    host().set_edit_operation(told);
    api::Notification_record record;
    record.code = 4;
    EXPECT_FALSE(apply_edit(*line, Archi_notification_event(&record)));
    ASSERT_EQ(host().report_lines().size(), 1u);
    EXPECT_EQ(host().report_lines()[0].text, "Error in ACAPI_Element_Edit");
    EXPECT_EQ(host().report_lines()[0].flag, 1u);
}

TEST_F(Services, AnEditNotifiesTheWatchersAfterwards)
{
    auto watched = place_line(0, 0, 1, 0);
    auto other = place_line(0, 5, 1, 5);
    // Only the first line is watched. Both get the same edit, so the single pending entry shows
    // that watching, not editing, causes the notification.
    EXPECT_TRUE(watch(*watched, false));
    Archi_edit_record edit;
    edit.operation = api::fourcc("DRAG");
    edit.end_x = 2;
    edit.end_y = 1;
    EXPECT_TRUE(apply_edit_record(*watched, edit));
    EXPECT_TRUE(apply_edit_record(*other, edit));
    // The drag by (2, 1) moves (0, 5) to (2, 6) and (1, 5) to (3, 6).
    EXPECT_EQ(line_ends(*other), (std::vector<double>{2, 6, 3, 6}));
    ASSERT_EQ(services().pending.size(), 1u);
    EXPECT_EQ(services().pending[0].operation.dx, 2.0);
    // Notifications wait in `pending` until this call, so `delivered` must be read after it. One
    // watched edit gives two deliveries, the edit with code 4 and then a closing -1.
    host::deliver_edit_notifications(host());
    ASSERT_EQ(services().delivered.size(), 2u);
    EXPECT_EQ(services().delivered[0].first, 4);
    EXPECT_TRUE(guid_equal(services().delivered[0].second, watched->get_guid()));
    EXPECT_EQ(services().delivered[1].first, -1) << "one notification without a record";
}

// ---- Watches, locks, selection, groups.

TEST_F(Services, WatchingWithTheCheckFirstAsksNothingForAWatchedElement)
{
    auto line = place_line(0, 0, 1, 0);
    EXPECT_FALSE(is_watched(*line));
    EXPECT_TRUE(watch(*line, true));
    EXPECT_TRUE(is_watched(*line));
    host().clear_calls();
    // With true, the element is first looked for among the watched ones, and a hit returns success
    // without asking the host again.
    EXPECT_TRUE(watch(*line, true));
    EXPECT_EQ(host().count_calls(api::slot_host_observe_element), 0u);
    // With false the host is asked regardless, but the element still appears only once in its
    // list.
    EXPECT_TRUE(watch(*line, false));
    EXPECT_EQ(host().count_calls(api::slot_host_observe_element), 1u);
    EXPECT_EQ(services().watched.size(), 1u);

    Archi_select selection;
    // `release` hands the element to the selection, so `line` is null from here on and must not be
    // used again.
    selection.add_element(line.release(), false);
    selection.delete_all();
    EXPECT_TRUE(services().watched.empty()) << "a deleted element leaves the watch list";
}

TEST_F(Services, IsWatchedReadsNoFurtherThanTheHandle)
{
    auto line = place_line(0, 0, 1, 0);
    static Host_guid wanted;
    wanted = line->get_guid();
    set_slot_typed<api::slot_host_element_guid_141>(
        [](GSHandle* headers, std::int32_t* count) -> api::Host_result
        {
            *headers = BMAllocateHandle(GSSize(sizeof(Element_header)), 2, 0);
            // The handle has room for one header while the count claims five. A loop that trusted
            // the count alone would read past the end of the block.
            std::memset(**headers, 0, sizeof(Element_header));
            *count = 5;
            return 0;
        });
    EXPECT_FALSE(is_watched(*line));
    set_slot_typed<api::slot_host_element_guid_141>(
        [](GSHandle* headers, std::int32_t* count) -> api::Host_result
        {
            *headers = BMAllocateHandle(GSSize(sizeof(Element_header)), 2, 0);
            *count = 1;
            // This time the call fails but still leaves a handle behind with no header written to
            // it, so its contents must not decide the answer.
            return api::err_bad_argument;
        });
    EXPECT_FALSE(is_watched(*line)) << "a refusal, and its handle given back";
}

TEST_F(Services, ALockedElementRefusesChangeAndDelete)
{
    auto line = place_line(0, 0, 1, 0);
    EXPECT_TRUE(lock(*line));
    Archi_edit_record edit;
    edit.operation = api::fourcc("DRAG");
    edit.end_x = 1;
    EXPECT_FALSE(apply_edit_record(*line, edit));
    EXPECT_EQ(line_ends(*line), (std::vector<double>{0, 0, 1, 0}));
    // The delete call takes a handle to an array of headers and a count, so the line's header is
    // copied into a handle of its own.
    Element_header header = line->get_header();
    Element_header* list = &header;
    GSHandle handle = BMAllocateHandle(GSSize(sizeof header), 2, 0);
    std::memcpy(*handle, list, sizeof header);
    EXPECT_NE(host::Host::current()->slot(api::slot_host_element_call_128), nullptr);
    auto remove = api::slot_cast<api::slot_function_t<api::slot_host_element_call_128>>(
        host().slot(api::slot_host_element_call_128));
    // A nonzero result is the refusal, and the live count confirms that the element is still
    // stored.
    EXPECT_NE(remove(reinterpret_cast<Element_header**>(handle), 1), 0u);
    EXPECT_EQ(live_count(), 1u);
    // The same edit and the same handle now succeed, so the lock alone was the cause of both
    // refusals.
    EXPECT_TRUE(unlock(*line));
    EXPECT_TRUE(apply_edit_record(*line, edit));
    EXPECT_EQ(remove(reinterpret_cast<Element_header**>(handle), 1), 0u);
    EXPECT_EQ(live_count(), 0u);
    BMKillHandle(&handle);
    EXPECT_TRUE(Archi_application::instance().set_suspend_groups(true)) << "'SUSP' still served";
    // The application object is shared, so the suspension is switched off again before other tests
    // run.
    EXPECT_TRUE(Archi_application::instance().set_suspend_groups(false));
}

TEST_F(Services, IsSelectedFindsTheElementInTheHostSelection)
{
    auto a = place_line(0, 0, 1, 0);
    auto b = place_line(0, 1, 1, 1);
    EXPECT_FALSE(is_selected(*a)) << "an empty selection";
    Archi_select selection;
    // The selection must not own its elements here: `a` still belongs to its unique_ptr, and two
    // owners would delete it twice.
    selection.release_ownership();
    selection.add_element(a.get(), true);
    EXPECT_TRUE(is_selected(*a));
    EXPECT_FALSE(is_selected(*b));
}

TEST_F(Services, GroupedByEitherGuidUnlessGroupsAreSuspended)
{
    Element_header header;
    header.group_guid = Host_guid{1, 2};
    Counted_element grouped(header, deaths);
    EXPECT_TRUE(is_grouped(grouped));
    // ASSERT, because the next check means nothing unless groups really are suspended.
    ASSERT_TRUE(Archi_application::instance().set_suspend_groups(true));
    EXPECT_FALSE(is_grouped(grouped));
    // The header keeps its group guid and gains this one. While groups are suspended only this
    // second guid still makes the element count as grouped.
    header.guid_56 = Host_guid{3, 4};
    Counted_element inner(header, deaths);
    EXPECT_TRUE(is_grouped(inner));
    ASSERT_TRUE(Archi_application::instance().set_suspend_groups(false));
    EXPECT_FALSE(is_grouped(Counted_element(Element_header{}, deaths)));
}

TEST_F(Services, YesNoQuestionsAnswerTheHost)
{
    auto line = place_line(0, 0, 1, 0);
    EXPECT_TRUE(host_query_133(*line, 5));
    EXPECT_TRUE(host_query_134(*line, 5));
    EXPECT_TRUE(host_query_134b(*line));
    // Answers are stored per element guid, and two different error codes are used to show that
    // either one is turned into false.
    services().answers_133[host::guid_key(line->get_guid())] = api::err_bad_argument;
    services().answers_134[host::guid_key(line->get_guid())] = api::err_not_found;
    EXPECT_FALSE(host_query_133(*line, 5));
    EXPECT_FALSE(host_query_134(*line, 5));
}

TEST_F(Services, ListEntriesReadTheirDataWithinTheFields)
{
    auto line = place_line(0, 0, 1, 0);
    // A reference into the store, found by element type and index, so later changes to `entries`
    // are seen by the next read.
    std::vector<host::Stored_list_entry>& entries =
        services().list_entries[{line_type, line->get_index()}];
    host::Stored_list_entry first;
    first.entry = {7, 1, 2, 0, 1.5, {}};
    std::memcpy(first.data.text_16, "Name", 5);
    // Fills all 32 bytes, so the reader has to stop at the field's length; the text expected below
    // is exactly 32 characters.
    std::memset(first.data.text_48, 'x', sizeof first.data.text_48); // no terminator
    std::memcpy(first.data.text_240, "Last", 5);
    host::Stored_list_entry skipped;
    // Alone of the three it has 1 in its fourth field, and the read leaves it out: three stored
    // entries give two in the list.
    skipped.entry = {7, 3, 4, 1, 0.0, {}};
    host::Stored_list_entry second;
    second.entry = {9, 5, 6, 2, 2.5, {}};
    std::memcpy(second.data.text_80, "Long", 5);
    entries = {first, skipped, second};

    std::vector<Archi_list_entry> list;
    ASSERT_TRUE(get_list_entries(*line, list));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].type, std::int32_t(line_type));
    EXPECT_TRUE(guid_equal(list[0].guid, line->get_guid()));
    // The second and third numbers of the stored entry, 1 and 2, arrive in `word_4` and `word_8`.
    EXPECT_EQ(list[0].word_8, 2u);
    EXPECT_EQ(list[0].word_4, 1u);
    EXPECT_EQ(list[0].texts[0], "Name");
    EXPECT_EQ(list[0].texts[1], std::string(32, 'x'));
    EXPECT_EQ(list[0].texts[4], "Last");
    EXPECT_EQ(list[0].value, 1.5);
    // The text's place follows from its field: `text_80` always lands at index 2, whether or not
    // the earlier fields hold anything.
    EXPECT_EQ(list[1].texts[2], "Long");
    EXPECT_EQ(list[1].value, 2.5);

    entries[2].answer = api::err_bad_argument;
    list.clear();
    EXPECT_FALSE(get_list_entries(*line, list)) << "a refused entry fails the read";
    // The entry read before the refusal stays in the list, so after a false result a caller may be
    // holding a partial list.
    EXPECT_EQ(list.size(), 1u);
    Element_header unplaced;
    unplaced.type = line_type;
    // No element was placed with this index, so the read has to fail rather than return an empty
    // success.
    unplaced.index = 99;
    Counted_element missing(unplaced, deaths);
    EXPECT_FALSE(get_list_entries(missing, list));
}

} // namespace

// Texts and the text memo: the handle format both ways, the content rules of a new and a
// placed text, and the box in plan by anchor, angle and scale.

#include "elements_fixture.h"

#include "framework/elements/text.h"

#include "platform/api/fourcc.h"

#include <numbers>

namespace
{

using namespace Archi_frame;
namespace el = platform::api::element;
namespace api = platform::api;

// Cases for elements of type 15. The helpers fill an Element_record through a Text_record
// reference laid over the same storage, so what is written to the text's header is what
// record.header reads back.
class Text : public Elements_fixture
{
  protected:
    // A text placed straight in the host with its content handle as given.
    el::Element_record place(const std::string& handle_bytes)
    {
        el::Element_record record;
        auto& text = reinterpret_cast<el::Text_record&>(record);
        text.header.type = 15;
        text.header.layer = 1;
        text.header.has_memo = 1;
        el::Memo_record memo;
        // The memo stays the test's own: create only gets its address, and dispose_memo_record
        // releases the handle afterwards whatever create answered. The record goes back to the
        // caller for the guid that placed looks up.
        memo.text = handle_of(handle_bytes);
        EXPECT_EQ(store().create(record, &memo, false), 0u);
        host::dispose_memo_record(memo);
        return record;
    }
    std::unique_ptr<Archi_text> placed(const el::Element_record& record)
    {
        // Ownership moves from the base pointer into the new unique_ptr. When the plan finds no
        // element, the cast of a null pointer stays null, so the result may be null.
        std::unique_ptr<Archi_element> read = plan()->element_by_guid(record.header.guid, 15);
        return std::unique_ptr<Archi_text>(dynamic_cast<Archi_text*>(read.release()));
    }
    // A text at (0, 0) whose box at the plan's scale is w by h in model units.
    static Archi_text boxed(std::uint32_t anchor, double angle, double w, double h, double scale)
    {
        el::Element_record record;
        auto& text = reinterpret_cast<el::Text_record&>(record);
        text.header.type = 15;
        text.anchor = anchor;
        text.angle = angle;
        // The record keeps sizes that depend on the scale: 2.0 model units at scale 100 are stored
        // as 2.0 * 1000 / 100 = 20. The scale given here must match the one in force when the box
        // is asked for.
        text.box_width = w * 1000.0 / scale;
        text.box_height = h * 1000.0 / scale;
        return Archi_text(record, nullptr, nullptr);
    }
    static void expect_box(const Archi_box& box, double x1, double y1, double x2, double y2,
                           const std::string& what)
    {
        EXPECT_NEAR(box.get_min(0), x1, 1e-9) << what;
        EXPECT_NEAR(box.get_min(1), y1, 1e-9) << what;
        EXPECT_NEAR(box.get_max(0), x2, 1e-9) << what;
        EXPECT_NEAR(box.get_max(1), y2, 1e-9) << what;
    }
};

TEST_F(Text, TheHandleHoldsTheCharactersAndOneZeroByteBothWays)
{
    struct Case
    {
        // The raw bytes need an explicit length wherever they hold a zero, because a plain literal
        // would end there. Reading stops at the first zero byte, so a zero followed by x gives the
        // empty text.
        std::string handle;
        std::string text;
    };
    for (const Case& c :
         {Case{std::string("abc\0", 4), "abc"}, Case{std::string("abc\0\0", 5), "abc"},
          Case{"abcd", "abcd"}, // no zero byte: every character
          Case{"", ""}, Case{std::string("\0x", 2), ""}})
    {
        el::Memo_record memo;
        memo.text = handle_of(c.handle);
        Archi_text reader(false);
        EXPECT_TRUE(reader.Archi_text_memo::read_memo(memo));
        EXPECT_EQ(memo.text, nullptr) << "the whole record is disposed";
        EXPECT_EQ(reader.has_text(), !c.text.empty());
        // The reader was filled by hand and not through a load, so it is marked loaded before
        // get_text is dereferenced, which the empty cases do as well.
        reader.set_loaded(true);
        EXPECT_EQ(*reader.get_text(), c.text);
        Archi_text text(false);
        text.set_text(c.text);
        EXPECT_EQ(text.has_text(), !c.text.empty());
        // Neither text is placed, so there is no project content to fall back on: a text with
        // characters counts as loaded, and an empty one has nothing to load. The export below is
        // therefore tried for non-empty texts only.
        ASSERT_TRUE(text.ensure_loaded() == !c.text.empty());
        if (c.text.empty())
            continue;
        el::Memo_record written;
        ASSERT_TRUE(text.export_memo(written));
        ASSERT_NE(written.text, nullptr);
        // Writing adds the zero byte even where the handle read had none: "abcd" came in as 4
        // bytes and goes out as 5.
        ASSERT_EQ(BMGetHandleSize(written.text), GSSize(c.text.size() + 1));
        EXPECT_EQ(std::string(*written.text, c.text.size() + 1), c.text + std::string(1, '\0'));
        Archi_text again(false);
        // read_memo disposes the record it is given, so `written` needs no disposal here and its
        // handle must be checked before this call.
        again.Archi_text_memo::read_memo(written);
        ASSERT_NE(again.get_text(), nullptr);
        EXPECT_EQ(*again.get_text(), c.text);
    }
    el::Memo_record none;
    Archi_text empty(false);
    EXPECT_TRUE(empty.Archi_text_memo::read_memo(none)) << "no handle: the empty text";
    EXPECT_FALSE(empty.has_text());
}

TEST_F(Text, ANewTextWithoutContentIsNotCreatedWithOneCharacterItIs)
{
    Archi_text text;
    const std::size_t before = store().guids_of_type(15).size();
    EXPECT_FALSE(text.create(plan()));
    EXPECT_FALSE(text.is_placed());
    text.set_text("");
    EXPECT_FALSE(text.create(plan())) << "an empty text is ignored";
    EXPECT_EQ(store().guids_of_type(15).size(), before);
    text.set_text("x");
    ASSERT_TRUE(text.create(plan()));
    EXPECT_EQ(stored_field(text.get_guid(), 96), std::string("x\0", 2));
    EXPECT_EQ(stored(text.get_guid()).header.has_memo, 1);
}

TEST_F(Text, SetTextOnAPlacedTextReadsTheStoredContentBeforeReplacingIt)
{
    const el::Element_record record = place(std::string("Old\0", 4));
    std::unique_ptr<Archi_text> text = placed(record);
    ASSERT_NE(text, nullptr);
    // An empty string is ignored on a placed text too, so get_text still answers the stored
    // content.
    text->set_text("");
    ASSERT_NE(text->get_text(), nullptr);
    EXPECT_EQ(*text->get_text(), "Old");
    // A second object over the same element, so that the content loaded into the first plays no
    // part in the store.
    std::unique_ptr<Archi_text> other = placed(record);
    other->set_text("New");
    EXPECT_TRUE(other->is_loaded());
    ASSERT_TRUE(other->store());
    EXPECT_EQ(stored_field(record.header.guid, 96), std::string("New\0", 4))
        << "the new content is what the store writes";

    // read and a copy drop content not stored.
    other->set_text("Lost");
    Archi_text copy(*other);
    EXPECT_FALSE(copy.is_loaded());
    EXPECT_EQ(*copy.get_text(), "New");
    ASSERT_TRUE(other->read());
    EXPECT_EQ(*other->get_text(), "New");
}

TEST_F(Text, APlacedTextWhoseMemoCannotBeReadIsNotLoaded)
{
    const el::Element_record record = place(std::string("Old\0", 4));
    std::unique_ptr<Archi_text> text = placed(record);
    store().inject(api::slot_host_element_call_116, api::err_not_found);
    EXPECT_FALSE(text->load_from_host());
    EXPECT_EQ(text->get_text(), nullptr);
    store().clear_injections();
    // A failed load is not remembered: once the slot answers again, the same object fetches the
    // content on the next get_text.
    EXPECT_EQ(*text->get_text(), "Old");
}

TEST_F(Text, TheBoxFollowsTheAnchorAndTheAngleModuloAFullTurn)
{
    struct Case
    {
        std::uint32_t anchor;
        double angle;
        double x1, y1, x2, y2;
    };
    const double pi = std::numbers::pi;
    // The box is 2 wide and 1 high. Anchor 0 puts it at x 0 to 2, y -1 to 0; a quarter turn takes
    // (x, y) to (-y, x), which gives x 0 to 1, y 0 to 2. Anchor 9 gives the same box as the centre
    // anchor 4.
    for (const Case& c :
         {Case{4, 0.0, -1, -0.5, 1, 0.5}, Case{0, 0.0, 0, -1, 2, 0}, Case{8, 0.0, -2, 0, 0, 1},
          Case{1, 0.0, -1, -1, 1, 0}, Case{5, 0.0, -2, -0.5, 0, 0.5}, Case{6, 0.0, 0, 0, 2, 1},
          Case{9, 0.0, -1, -0.5, 1, 0.5}, Case{0, 2.0 * pi, 0, -1, 2, 0},
          Case{4, pi / 2.0, -0.5, -1, 0.5, 1},
          // Anchor top left turned a quarter: the box lies above and right.
          Case{0, pi / 2.0, 0, 0, 1, 2}})
    {
        Archi_box box;
        Archi_text text = boxed(c.anchor, c.angle, 2.0, 1.0, 100.0);
        // Asked as any element is: the text answers its own box.
        ASSERT_TRUE(static_cast<Archi_frame::Archi_element&>(text).get_box(box));
        expect_box(box, c.x1, c.y1, c.x2, c.y2,
                   "anchor " + std::to_string(c.anchor) + " angle " + std::to_string(c.angle));
    }
}

TEST_F(Text, BoxSizesAreScaledByThePlanScale)
{
    el::Element_record record;
    auto& fields = reinterpret_cast<el::Text_record&>(record);
    fields.header.type = 15;
    fields.box_width = 10.0;
    fields.box_height = 4.0;
    Archi_text text(record, nullptr, nullptr);
    // Stored size times scale over 1000: 10 * 100 / 1000 = 1.0 and 4 * 100 / 1000 = 0.4. At scale
    // 50 the same object answers 0.5, so the scale is asked for at each call and not kept in the
    // text.
    EXPECT_DOUBLE_EQ(text.get_box_width(), 1.0) << "the kernel's scale 100";
    EXPECT_DOUBLE_EQ(text.get_box_height(), 0.4);
    ASSERT_TRUE(plan()->set_scale(50.0));
    EXPECT_DOUBLE_EQ(text.get_box_width(), 0.5);
    // From here on the scale query fails, so this step has to follow the checks that need a real
    // scale.
    host().register_code(api::slot_host_database_call, api::fourcc("GSCL"),
                         [](void*, void*, void*) -> host::Host_result
                         { return api::err_not_found; });
    EXPECT_DOUBLE_EQ(text.get_box_width(), 0.0) << "a refused scale";
    text.angle_ref() = 1.0;
    EXPECT_DOUBLE_EQ(text.get_record().angle, 1.0);
}

} // namespace

// Labels: the memo chosen by kind and text mode, the two-pass writes, make_default, the symbol
// label's parameters, fonts, pens and the leader.

#include "elements_fixture.h"

#include "framework/database/attribute_classes.h"
#include "framework/elements/hotspot.h"
#include "framework/elements/label.h"
#include "framework/geometry/polar.h"

namespace
{

using namespace Archi_frame;
namespace el = platform::api::element;
namespace api = platform::api;

constexpr std::uint32_t symb = Archi_label::symbol_kind;
constexpr std::uint32_t text_kind = Archi_label::text_kind;

// A label sends parameters, text or no memo at all, depending on its kind and text mode. The tests
// build a bare record here, wrap it in a label without a drawing, and then compare the label's
// state with what the host holds after create or store. Field 32 of the stored memo holds the
// parameters and field 96 the text.
class Label : public Elements_fixture
{
  protected:
    // The label fields are written through a cast onto the general record, and type 16 in the
    // header marks it as a label. Part 0 is the default for tests that need no library part.
    static el::Element_record label_record(std::uint32_t kind, std::uint32_t mode,
                                           std::uint32_t part = 0)
    {
        el::Element_record record;
        auto& fields = reinterpret_cast<el::Label_record&>(record);
        fields.header.type = 16;
        fields.header.layer = 1;
        fields.kind = kind;
        fields.text_mode = mode;
        fields.libpart_index = part;
        return record;
    }
    std::vector<host::Host_parameter> marker_defaults()
    {
        // The list is returned by value, so a test can edit it without changing the part's own
        // defaults in the host. The at call throws if the part has no entry.
        return host::environment_store(host()).part_parameters.at(part("Marker Label"));
    }
};

TEST_F(Label, TheMemoInUseFollowsTheKindAndTheTextMode)
{
    struct Case
    {
        std::uint32_t kind;
        std::uint32_t mode;
        bool parameters;
        bool text;
    };
    // A symbol label takes parameters in either mode, while a text label has a memo in mode 0 and
    // none in mode 1. The last kind is neither of the two and gets no memo.
    for (const Case& c :
         {Case{symb, 0, true, false}, Case{symb, 1, true, false}, Case{text_kind, 0, false, true},
          Case{text_kind, 1, false, false}, Case{0x58585858, 0, false, false}})
    {
        const std::string what = host::fourcc_text(c.kind) + " mode " + std::to_string(c.mode);
        // The text kinds get the same part index as the symbol ones, so a part in the record must
        // not be enough to bring in parameters.
        Archi_label label(label_record(c.kind, c.mode, std::uint32_t(part("Marker Label"))),
                          nullptr, nullptr);
        // Text is set even where it must not be sent, so its absence from field 96 is a result of
        // the kind and mode and not of an empty text.
        label.set_text("Tag");
        EXPECT_EQ(label.uses_memo(), c.parameters || c.text) << what;
        EXPECT_EQ(label.ensure_loaded(), c.parameters || c.text) << what;
        ASSERT_TRUE(label.create(plan())) << what;
        const el::Element_record& held = stored(label.get_guid());
        EXPECT_EQ(held.header.has_memo != 0, c.parameters || c.text) << what;
        EXPECT_EQ(stored_field(label.get_guid(), 32).has_value(), c.parameters) << what;
        EXPECT_EQ(stored_field(label.get_guid(), 96).has_value(), c.text)
            << what << ": a symbol label never writes its text";
        if (c.parameters)
        {
            // No parameter was set by hand; ensure_loaded filled them from the part's defaults,
            // hence the equal counts.
            EXPECT_EQ(stored_parameters(label.get_guid()).size(), marker_defaults().size());
        }
        if (c.text)
        {
            // The length is given because the stored text includes its closing zero byte, and a
            // string built from the literal alone would stop before it.
            EXPECT_EQ(stored_field(label.get_guid(), 96), std::string("Tag\0", 4));
        }

        // Changing the kind in memory changes which memo the next write sends.
        if (c.kind == text_kind && c.mode == 0)
        {
            // The header still carries the memo flag from create, but mode 1 leaves no memo to
            // send. The store fails on that mismatch, and the host keeps the earlier text.
            label.set_text_mode(1);
            EXPECT_FALSE(label.uses_memo());
            EXPECT_FALSE(label.store()) << "the header says a memo goes with it";
            EXPECT_EQ(stored_field(label.get_guid(), 96), std::string("Tag\0", 4));
        }
    }
}

TEST_F(Label, AStoredSymbolLabelWritesItsParametersTwice)
{
    Archi_label label(label_record(symb, 0, std::uint32_t(part("Marker Label"))), nullptr, nullptr);
    // Setting a parameter on an unplaced label first brings in the part's defaults, so the full
    // set of three is written and not just the changed one.
    ASSERT_TRUE(label.set_string("marker_text", u"Hall"));
    ASSERT_TRUE(label.create(plan()));
    const auto held = stored_parameters(label.get_guid());
    ASSERT_EQ(held.size(), 3u);
    EXPECT_EQ(held[0].text, u"Hall");
    // Clearing here keeps the calls made by create out of the count, which then covers the single
    // store below.
    host().clear_calls();
    std::unique_ptr<Archi_element> read = plan()->element_by_guid(label.get_guid(), 16);
    Archi_label* placed = Archi_label::cast(read.get());
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->get_string("marker_text"), u"Hall");
    ASSERT_TRUE(placed->set_length("marker_size", 0.5));
    ASSERT_TRUE(placed->store());
    // One store of a symbol label makes two change calls. The new size must be in the host after
    // both.
    EXPECT_EQ(host().count_calls(api::slot_host_element_change), 2u);
    EXPECT_EQ(stored_parameters(label.get_guid())[2].number, 0.5);
    // The cast answers null for an element that is not a label, so callers can use it as a type
    // test.
    Archi_hotspot hotspot;
    EXPECT_EQ(Archi_label::cast(&hotspot), nullptr);
}

TEST_F(Label, MakeDefaultWithTheDefaultPartAnotherPartOrAText)
{
    const std::int32_t n = part("Marker Label");
    std::vector<host::Host_parameter> defaults = marker_defaults();
    // "Kitchen" differs from the part's own default text, so it shows whether parameters came from
    // the host's default label or from the part.
    defaults[0].text = u"Kitchen";
    host::set_default_symbol_label(host(), n, defaults);

    // The requested part is the one the default label uses, so the parameters in the default memo
    // fit and are taken at once.
    std::unique_ptr<Archi_label> same = Archi_label::make_default(symb, std::uint32_t(n));
    ASSERT_NE(same, nullptr);
    EXPECT_TRUE(same->has_parameters()) << "the default memo's parameters";
    EXPECT_EQ(same->get_string("marker_text"), u"Kitchen");
    EXPECT_EQ(same->get_record().libpart_index, std::uint32_t(n));

    // Part m: another label part with its own defaults.
    host::Project_part other;
    other.type = 9;
    other.name = u"Tag Label";
    other.file_name = u"Tag Label.gsm";
    other.own_id = "{0DDBA11E-0000-4000-8000-000000000009}-{00000000-0000-0000-0000-000000000009}";
    const std::int32_t m = host::add_library_part(host(), other);
    // A single parameter makes part m's set distinguishable from the marker's three.
    host::environment_store(host()).part_parameters[m] = {defaults[1]};
    // The default label belongs to part n, so its parameters don't fit part m and are not taken.
    // The label gets the new index and the memo flag, and stays without parameters until
    // ensure_loaded fetches m's one.
    std::unique_ptr<Archi_label> another = Archi_label::make_default(symb, std::uint32_t(m));
    ASSERT_NE(another, nullptr);
    EXPECT_FALSE(another->has_parameters());
    EXPECT_EQ(another->get_record().libpart_index, std::uint32_t(m));
    EXPECT_EQ(another->get_header().has_memo, 1);
    ASSERT_TRUE(another->ensure_loaded()) << "part m's defaults on first use";
    EXPECT_EQ(another->count(), 1);

    host::set_default_text_label(host(), 0);
    // The part argument has no effect for a text label: n is passed, yet the index stays 0.
    std::unique_ptr<Archi_label> text = Archi_label::make_default(text_kind, std::uint32_t(n));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->get_kind(), text_kind);
    EXPECT_FALSE(text->has_parameters());
    EXPECT_EQ(text->get_record().libpart_index, 0u) << "unchanged";
    EXPECT_FALSE(text->ensure_loaded()) << "no text yet";

    store().inject(api::slot_host_element_read_defaults, api::err_not_found);
    // The count is taken before the failing call and compared after it, so a handle left allocated
    // on the error path would show up.
    const std::int64_t handles = BMLiveHandleCount();
    EXPECT_EQ(Archi_label::make_default(symb, std::uint32_t(n)), nullptr);
    EXPECT_EQ(BMLiveHandleCount(), handles);
}

TEST_F(Label, PartDefaultsOfATextLabelFailAndAFaultyParameterRecordFailsTheRead)
{
    Archi_label text(label_record(text_kind, 0), nullptr, nullptr);
    EXPECT_FALSE(text.load_part_defaults());
    EXPECT_FALSE(text.has_parameters());

    // A placed symbol label whose memo holds a record of a type code without a class.
    Archi_label label(label_record(symb, 0, std::uint32_t(part("Marker Label"))), nullptr, nullptr);
    ASSERT_TRUE(label.create(plan()));
    // The string is static because the lambda below captures nothing and can still reach it.
    static std::string bad;
    // Records are 1080 bytes long and start with their type code. This gives a good record, a
    // second one with a code that has no class, and a tail of 100 bytes.
    bad.assign(2 * 1080 + 100, '\0');
    const std::uint32_t good_type = 2;
    const std::uint32_t no_class = 99;
    std::memcpy(bad.data(), &good_type, 4);
    std::memcpy(bad.data() + 1080, &no_class, 4);
    // The slot is replaced after create, so the label is placed normally and the bad memo appears
    // when it is read back. Each call hands out a fresh handle.
    set_slot_typed<api::slot_host_element_call_116>(
        [](const api::Host_guid*, el::Memo_record* memo, std::uint32_t) -> api::Host_result
        {
            *memo = el::Memo_record{};
            memo->parameters = handle_of(bad);
            return api::err_ok;
        });
    std::unique_ptr<Archi_element> read = plan()->element_by_guid(label.get_guid(), 16);
    Archi_label* placed = Archi_label::cast(read.get());
    ASSERT_NE(placed, nullptr);
    // One unusable record fails the whole load. The good record before it is not kept either, so
    // no half-filled parameter set can be stored.
    EXPECT_FALSE(placed->ensure_loaded());
    EXPECT_FALSE(placed->has_parameters());
    EXPECT_FALSE(placed->store()) << "nothing to write";
}

TEST_F(Label, PensFontsAndTheSymbolFields)
{
    Archi_label label(label_record(symb, 0), nullptr, nullptr);
    Archi_pen pen;
    pen.set_index(5);
    // set_pen writes all three pens, while the later setters change one field each.
    label.set_pen(pen);
    EXPECT_EQ(label.get_record().pen_a, 5);
    EXPECT_EQ(label.get_record().pen_b, 5);
    EXPECT_EQ(label.get_record().pen_c, 5);
    pen.set_index(7);
    label.set_pen_b(pen);
    // Pen 7 is now in pen B alone, with 5 in the other two, so a match in one of the fields is
    // enough.
    EXPECT_TRUE(label.uses_pen(pen));
    pen.set_index(8);
    label.set_pen_c(pen);
    EXPECT_EQ(label.get_record().pen_c, 8);
    pen.set_index(9);
    label.set_pen_c_2(pen);
    EXPECT_EQ(label.get_record().pen_c, 9) << "both store pen C";
    EXPECT_EQ(label.get_record().pen_a, 5);

    Archi_font font;
    font.set_index(std::uint16_t(courier));
    // The label font and the text font are separate fields. uses_font finds the first, but
    // get_font_name reads text_font, which is still 0.
    label.set_label_font(font);
    EXPECT_TRUE(label.uses_font(font));
    EXPECT_EQ(label.get_font_name(), "") << "text font 0 names no font";
    label.set_font_name("Arial");
    EXPECT_EQ(label.get_record().text_font, arial);
    EXPECT_EQ(label.get_font_name(), "Arial");
    label.set_font_name("Wingdings");
    EXPECT_EQ(label.get_record().text_font, arial) << "an unknown name changes nothing";

    label.set_symbol_flag(1);
    label.set_symbol_value(2.5);
    EXPECT_EQ(label.get_record().symbol_flag, 1);
    EXPECT_EQ(label.get_record().symbol_value, 2.5);
    Archi_label text(label_record(text_kind, 0), nullptr, nullptr);
    // The symbol setters do nothing on a text label, and don't mark it modified either, so the
    // refused calls cause no later write.
    text.set_symbol_flag(1);
    text.set_symbol_value(2.5);
    EXPECT_EQ(text.get_record().symbol_flag, 0);
    EXPECT_EQ(text.get_record().symbol_value, 0.0);
    EXPECT_FALSE(text.is_modified());
}

TEST_F(Label, TargetLeaderAndSettings)
{
    Archi_label label(label_record(text_kind, 0), nullptr, nullptr);
    Archi_hotspot unplaced;
    // An element that is not in a drawing can't be a target, so the record stays as it was. After
    // create the same call stores the hotspot's type, 24, and its guid.
    label.attach_to(unplaced);
    EXPECT_EQ(label.get_record().target_type, 0u);
    ASSERT_TRUE(unplaced.create(plan()));
    label.attach_to(unplaced);
    EXPECT_EQ(label.get_record().target_type, 24u);
    EXPECT_EQ(label.get_record().target_guid, unplaced.get_guid());

    // The second and third points are offsets from the first: (1, 1) plus (2, 0) gives (3, 1), and
    // (1, 1) plus (2, 3) gives (3, 4).
    label.set_line_points(Archi_point(1, 1, 0), Archi_point(2, 0, 0), Archi_point(2, 3, 0));
    // This is a reference to the label's own record, so the checks further down see later changes
    // without fetching it again.
    const auto& r = label.get_record();
    EXPECT_EQ(std::vector<double>({r.x1, r.y1, r.x2, r.y2, r.x3, r.y3}),
              std::vector<double>({1, 1, 3, 1, 3, 4}));
    // The angle is that of the last segment, from (3, 1) to (3, 4), which is the direction (0, 3).
    EXPECT_DOUBLE_EQ(label.line_angle(), Archi_polar(Archi_point(0, 3, 0)).get_angle());

    // The source is a symbol label and the target a text label: settings pass between kinds, and
    // the target keeps its own kind.
    el::Element_record other = label_record(symb, 0);
    auto& from = reinterpret_cast<el::Label_record&>(other);
    from.setting_336 = 3;
    from.text_font = 2;
    from.setting_368 = 1.5;
    from.pen_b = 4;
    from.setting_390 = 1;
    from.pen_c = 6;
    from.setting_400 = 0.25;
    from.pen_a = 9;
    label.copy_settings_from(other);
    EXPECT_EQ(r.setting_336, 3u);
    EXPECT_EQ(r.text_font, 2);
    EXPECT_EQ(r.setting_368, 1.5);
    EXPECT_EQ(r.pen_b, 4);
    EXPECT_EQ(r.setting_390, 1);
    EXPECT_EQ(r.pen_c, 6);
    EXPECT_EQ(r.setting_400, 0.25);
    EXPECT_EQ(r.pen_a, 0) << "not among the settings";
    EXPECT_EQ(r.kind, text_kind);
    // `from` views the same record as `other`, so this turns the source into a non-label. Pen 11
    // must then be ignored and pen B stay at 4.
    other.header.type = 15;
    from.pen_b = 11;
    label.copy_settings_from(other);
    EXPECT_EQ(r.pen_b, 4) << "a record of another type gives nothing";
}

TEST_F(Label, ACopyCarriesItsParametersAndTextWithTheFlag)
{
    Archi_label label(label_record(symb, 0, std::uint32_t(part("Marker Label"))), nullptr, nullptr);
    ASSERT_TRUE(label.set_string("marker_text", u"Bath"));
    // The original was never placed, so the host has no memo for the copy to read. The parameters
    // have to come across in memory, together with the loaded flag, or create would have no "Bath"
    // to write.
    Archi_label copy(label);
    EXPECT_TRUE(copy.is_loaded());
    EXPECT_EQ(copy.get_string("marker_text"), u"Bath");
    ASSERT_TRUE(copy.create(plan()));
    EXPECT_EQ(stored_parameters(copy.get_guid())[0].text, u"Bath") << "not an empty label";
}

} // namespace

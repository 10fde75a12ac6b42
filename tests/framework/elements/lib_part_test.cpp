// The library-part element's memo rules, its part's defaults, and the kinds and wrappers of
// parts, driven through the stand-in.

#include "framework/libpart/lib_part.h"

#include "framework/base/host_api.h"
#include "framework/base/host_api_project.h"
#include "framework/elements/door.h"
#include "framework/elements/lamp.h"
#include "framework/elements/object.h"
#include "framework/elements/window.h"
#include "framework/elements/zone.h"
#include "library_part_fixture.h"

#include "platform/api/slots.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace
{

using namespace Archi_frame;
namespace api = platform::api;
namespace env = platform::api::environment;

// Adds one object part, "Vellacor Boundary", to the host before each test. Its default sizes of
// 2.0 and 0.5 differ from the 1.0 and 0.0 an element answers without a definition, so a test can
// tell which source a size came from.
class Lib_part : public Library_part_fixture
{
  protected:
    void SetUp() override
    {
        // The base goes first because add_boundary writes into the host's project and environment
        // stores.
        Library_part_fixture::SetUp();
        boundary = add_boundary(2.0, 0.5);
    }

    // Creates the named part's element and passes ownership to the caller, or gives null when the
    // element is no object. The cast is tried on get() first, so an element of another class is
    // still freed by its own pointer; release() runs only once the cast is known to succeed.
    std::unique_ptr<Archi_object> made(const std::string& name)
    {
        std::unique_ptr<Archi_element> element = Archi_lib_part::create_from_name(name, nullptr, 0);
        if (Archi_object::cast(element.get()) == nullptr)
            return nullptr;
        return std::unique_ptr<Archi_object>(Archi_object::cast(element.release()));
    }

    std::int32_t boundary = 0;
};

// A handle of parameter records of the given type codes, named p0, p1, ...
GSHandle raw_records(std::initializer_list<std::uint32_t> types)
{
    // The caller owns the handle and must kill it or pass it on. One block holds all the records
    // end to end, with record i at byte i * sizeof(Parameter_record).
    GSHandle handle = BMAllocateHandle(GSSize(types.size() * sizeof(env::Parameter_record)), 2, 0);
    std::size_t i = 0;
    for (const std::uint32_t type : types)
    {
        env::Parameter_record record;
        record.type = type;
        record.name[0] = 'p';
        // One digit is written, so the names stay p0 to p9 for at most ten records.
        record.name[1] = char('0' + i);
        record.value.number = 1.0;
        std::memcpy(*handle + i * sizeof record, &record, sizeof record);
        ++i;
    }
    return handle;
}

TEST_F(Lib_part, AnUnplacedElementKeepsTheParametersAToolSetAndReloadGoesBackToTheDefaults)
{
    auto object = made("Vellacor Boundary");
    ASSERT_NE(object, nullptr);
    GSHandle mine = raw_records({2});
    ASSERT_TRUE(object->Archi_lib_part::set_parameters(mine));
    // The caller's handle is gone before the element is asked, so the count of 1 has to come from
    // what the element keeps itself.
    BMKillHandle(&mine);
    EXPECT_TRUE(object->is_loaded());
    EXPECT_EQ(object->count(), 1);

    // A fresh copy that is not loaded but has parameters keeps them on first use.
    Archi_object copy(*object);
    copy.set_loaded(false);
    // The one parameter p0 must survive here. Loading the part's defaults instead would give three
    // parameters and lose it.
    EXPECT_TRUE(copy.ensure_loaded());
    EXPECT_EQ(copy.count(), 1);
    EXPECT_NE(copy.find_parameter("p0"), nullptr);

    // Unlike ensure_loaded, reload discards the present list: the three parameters of
    // boundary_parameters() replace p0.
    EXPECT_TRUE(copy.reload());
    EXPECT_EQ(copy.count(), 3);
    EXPECT_EQ(copy.find_parameter("p0"), nullptr);
}

TEST_F(Lib_part, DefaultSizesComeFromTheDefinitionAndWithoutOneAreOneAndZero)
{
    auto object = made("Vellacor Boundary");
    ASSERT_NE(object, nullptr);
    EXPECT_DOUBLE_EQ(object->get_default_a(), 2.0);
    EXPECT_DOUBLE_EQ(object->get_default_b(), 0.5);
    EXPECT_EQ(object->get_own_id(),
              "{0B0B0B0B-0000-4000-8000-000000000001}-{00000000-0000-0000-0000-000000000001}");
    EXPECT_EQ(object->get_parent_id(),
              "{F938E33A-329D-4A36-BE3E-85E126820996}-{521978C3-D372-4DCF-B035-CECAF1886F27}");

    // Index 0 leads to no definition, so the name and id come back empty and the sizes fall back
    // to 1.0 and 0.0.
    object->set_libpart_index(0);
    EXPECT_EQ(object->get_record().libpart_index, 0u);
    EXPECT_EQ(object->get_definition(), nullptr);
    EXPECT_EQ(object->get_default_a(), 1.0);
    EXPECT_EQ(object->get_default_b(), 0.0);
    EXPECT_EQ(object->get_part_name(), "");
    EXPECT_EQ(object->get_own_id(), "");
    // The start values differ from the expected results, so an output left unwritten would fail.
    // With the fallback sizes, 3.0 * 1.0 gives a width of 3.0 and 4.0 * 0.0 gives a depth of 0.0.
    double width = 0.0;
    double depth = -1.0;
    object->set_a_factor(3.0);
    object->set_b_factor(4.0);
    ASSERT_TRUE(object->get_width(width));
    ASSERT_TRUE(object->get_depth(depth));
    EXPECT_EQ(width, 3.0);
    EXPECT_EQ(depth, 0.0);
}

// Slot 89 answering two records with the count a test chooses.
struct Answered_defaults
{
    // Allocates two records on each call, whatever count it reports, and hands the handle to the
    // caller. It is a static function because the slot takes a plain function pointer, which is
    // also why the chosen count sits in a static member.
    static Host_result beyond(std::uint32_t, double* a, double* b, std::int32_t* count,
                              GSHandle* parameters)
    {
        *a = 1.0;
        *b = 1.0;
        *count = next_count;
        *parameters = raw_records({2, 4});
        return api::err_ok;
    }
    // Set before each load; it is the only way a case reaches the slot function.
    static inline std::int32_t next_count = 0;
};

TEST_F(Lib_part, DefaultsWhoseCountTheHandleCannotHoldFailTheLoadAndLeaveNoHandle)
{
    auto object = made("Vellacor Boundary");
    ASSERT_NE(object, nullptr);
    // Replaced only after the element is made, so creation still runs against the fixture's usual
    // answer.
    set_slot_typed<api::slot_host_libpart_get_params>(&Answered_defaults::beyond);

    struct Case
    {
        std::int32_t count;
        bool loads;
        std::int32_t parameters;
    };
    // The handle holds two records. A count of 3 reaches past it and -1 is no count, so both fail
    // and leave an empty list. A count of 2 takes both records, 1 takes one of them, and 0 is a
    // successful load of nothing. The cases share one object, so each load must also replace the
    // state left by the one before.
    for (const Case& c : {Case{3, false, 0}, Case{-1, false, 0}, Case{2, true, 2}, Case{1, true, 1},
                          Case{0, true, 0}})
    {
        Answered_defaults::next_count = c.count;
        // Taken anew for each case. The slot allocates a handle every time, so an equal count
        // afterwards means the load freed it on success as well as on failure.
        const std::int64_t live = BMLiveHandleCount();
        EXPECT_EQ(object->load_defaults(), c.loads) << c.count;
        EXPECT_EQ(object->is_loaded(), c.loads) << c.count;
        EXPECT_EQ(std::int32_t(object->parameters().size()), c.parameters) << c.count;
        EXPECT_EQ(BMLiveHandleCount(), live) << c.count;
    }
}

// Slot 116 answering a memo whose list holds a record of type code 16, which no parameter
// class takes, beside gables and an outline.
Host_result memo_with_type_16(const Host_guid*, Memo_record* memo, std::uint32_t)
{
    *memo = Memo_record{};
    // The first record, of type 2, can be read and the second cannot, so the load fails with part
    // of the list already passed. The other two handles must then be freed although nothing was
    // wrong with them.
    memo->parameters = raw_records({2, 16});
    memo->gables = BMAllocateHandle(88, 2, 0);
    memo->coordinates = BMAllocateHandle(32, 2, 0);
    return api::err_ok;
}

TEST_F(Lib_part, APlacedElementWhoseListCannotBeReadLeavesNoHandleOfItsMemo)
{
    el::Memo_record memo = memo_of(boundary_parameters());
    const el::Element_record placed = place_object(boundary, 1.0, 1.0, 0.0, 2.0, memo);
    // Installed after the object is placed, so only the later reads meet this memo.
    set_slot_typed<api::slot_host_element_call_116>(&memo_with_type_16);

    Archi_object object(placed, plan());
    // Counted after construction, so the comparison covers only the loads and writes below. Each
    // memo fetched brings three new handles, and all of them must be gone again.
    const std::int64_t live = BMLiveHandleCount();
    EXPECT_FALSE(object.ensure_loaded());
    EXPECT_FALSE(object.load_from_host());
    EXPECT_FALSE(object.is_loaded());
    EXPECT_TRUE(object.parameters().empty());
    EXPECT_EQ(BMLiveHandleCount(), live);
    // Nor does a write that cannot get a memo.
    Memo_record exported;
    // Both calls need the parameter list and refuse without it, so a placed element is not written
    // back with an empty list.
    EXPECT_FALSE(object.export_memo(exported));
    EXPECT_FALSE(object.store());
    EXPECT_EQ(BMLiveHandleCount(), live);
}

TEST_F(Lib_part, APlacedElementLoadsParametersAndGablesTogetherAndTheCopyDropsTheGables)
{
    el::Memo_record memo = memo_of(boundary_parameters());
    // Two gables of 88 bytes, each byte set to 7. Reading byte 87 of entry 1 checks offset 1 * 88
    // + 87 = 175, the last of the 176 bytes, so a short copy would show.
    memo.gables = BMAllocateHandle(2 * 88, 2, 0);
    std::memset(*memo.gables, 7, 2 * 88);
    // place_object disposes of the memo, gables included, so the test must not kill that handle
    // itself.
    const el::Element_record placed = place_object(boundary, 1.0, 1.0, 0.0, 2.0, memo);

    Archi_object object(placed, plan());
    ASSERT_TRUE(object.ensure_loaded());
    EXPECT_EQ(object.count(), 3);
    EXPECT_EQ(object.get_gables().size(), 2u);
    EXPECT_EQ(object.get_gables()[1][87], 7);

    // Copy construction and assignment differ: the constructor keeps the loaded flag and the three
    // parameters but leaves the gables empty, while the assignment below brings the gables along
    // too.
    Archi_object copy(object);
    EXPECT_TRUE(copy.is_loaded());
    EXPECT_EQ(copy.count(), 3);
    EXPECT_TRUE(copy.get_gables().empty());
    copy = object;
    EXPECT_EQ(copy.get_gables().size(), 2u);

    // The export fills the memo with handles that belong to the caller, hence the disposal at the
    // end. Their sizes follow from the loaded lists: 2 * 88 bytes of gables and three parameter
    // records.
    Memo_record exported;
    ASSERT_TRUE(object.export_memo(exported));
    EXPECT_EQ(BMGetHandleSize(exported.gables), 2 * 88);
    EXPECT_EQ(BMGetHandleSize(exported.parameters), GSSize(3 * sizeof(env::Parameter_record)));
    host_dispose_memo(exported);
}

TEST_F(Lib_part, ReloadParametersReadsThePlacedListAndFallsBackToTheDefaults)
{
    std::vector<host::Host_parameter> list = boundary_parameters();
    // 8.0 differs from the part's default of 2.5, so the value read back shows whether the placed
    // list or the defaults were used.
    list[0].number = 8.0;
    el::Memo_record memo = memo_of(list);
    const el::Element_record placed = place_object(boundary, 1.0, 1.0, 0.0, 2.0, memo);
    Archi_object object(placed, plan());
    ASSERT_TRUE(object.reload_parameters());
    EXPECT_DOUBLE_EQ(object.get_length("zzyzx"), 8.0);

    // Without a drawing the part's defaults.
    Archi_object lost(placed, nullptr);
    ASSERT_TRUE(lost.reload_parameters());
    EXPECT_DOUBLE_EQ(lost.get_length("zzyzx"), 2.5);
}

TEST_F(Lib_part, KindsFollowTheSubtypeTemplatesAndTheSecondLanguageWins)
{
    // Without a light template every recognition looks the eight names up again.
    auto searches = [&] { return host().count_calls(api::slot_host_libpart_search); };
    // Searches already counted are subtracted, so each figure covers one creation only.
    const std::size_t before = searches();
    ASSERT_NE(made("Vellacor Boundary"), nullptr);
    const std::size_t once = searches() - before;
    ASSERT_NE(made("Vellacor Boundary"), nullptr);
    EXPECT_EQ(searches() - before, 2 * once);
    // At least one search for the part's own name plus eight for the template names. The equal
    // cost of the second creation shows that a failed look-up is not remembered.
    EXPECT_GE(once, 9u);

    const std::string general =
        "{F938E33A-329D-4A36-BE3E-85E126820996}-{521978C3-D372-4DCF-B035-CECAF1886F27}";
    add_part("Door (Wall)", 3, door_id, general);
    add_part("Window (Wall)", 2, window_id, general);
    add_part("Light", 5, light_id, general);
    add_part("Zone Stamp", 6, zone_id, general);
    const std::string german_light =
        "{51A838E5-0F40-4F6D-A658-CF2845581749}-{00000000-0000-0000-0000-0000000000DE}";
    // The byte 0xFC is widened by add_part to U+00FC, which gives the German name. This template
    // carries the same id as the English one, so for doors the order of languages changes nothing;
    // for lights the two ids differ and the later one must win.
    add_part("T\xFC"
             "r (Wand)",
             3, door_id, general);
    add_part("Lichtquelle", 5, german_light, general);
    // Parts whose parents are the templates (the host's chain) or name them only by id.
    const std::int32_t lamp =
        add_part("Ceiling Lamp", 5, "{C0000000-0000-4000-8000-000000000005}-{1}", german_light);
    const std::int32_t door =
        add_part("Door 90", 3, "{D0000000-0000-4000-8000-000000000003}-{1}", door_id);
    // The first 38 characters are the first braced id: 36 characters and two braces. The second id
    // is made up, so this part is recognised as a window by the first half alone.
    const std::int32_t window =
        add_part("Window 120", 2, "{E0000000-0000-4000-8000-000000000002}-{1}",
                 std::string(window_id).substr(0, 38) + "-{99999999-0000-0000-0000-000000000000}");
    const std::int32_t stamp =
        add_part("Basic Zone Stamp", 6, "{F0000000-0000-4000-8000-000000000006}-{1}", zone_id);

    // This creation runs the recognition that finds the templates just added; the ids below can be
    // read only after it.
    ASSERT_NE(made("Vellacor Boundary"), nullptr);
    EXPECT_EQ(Archi_lib_part::subtype_id(Archi_lib_part::kind_lamp), german_light);
    EXPECT_EQ(Archi_lib_part::subtype_id(Archi_lib_part::kind_door), door_id);
    EXPECT_EQ(Archi_lib_part::subtype_id(Archi_lib_part::kind_window), window_id);
    EXPECT_EQ(Archi_lib_part::subtype_id(Archi_lib_part::kind_zone_stamp), zone_id);
    // Found now: no more look-ups.
    const std::size_t settled = searches();
    ASSERT_NE(made("Vellacor Boundary"), nullptr);
    // The one search left is for the part's own name.
    EXPECT_EQ(searches() - settled, 1u);

    struct Case
    {
        std::int32_t index;
        std::uint32_t kind;
    };
    // The boundary has the general parent rather than a template, so it stays a plain object part,
    // kind 4.
    for (const Case& c :
         {Case{lamp, 5}, Case{door, 3}, Case{window, 2}, Case{stamp, 6}, Case{boundary, 4}})
    {
        platform::api::project::Libpart_record record;
        record.index = c.index;
        ASSERT_EQ(host_libpart_get(&record), api::err_ok);
        EXPECT_EQ(Archi_lib_part::part_kind(record), c.kind) << c.index;
    }

    // Each kind gets its wrapper with the part's index.
    auto lamp_element = Archi_lib_part::create_from_index(std::uint32_t(lamp), 0);
    auto* as_lamp = dynamic_cast<Archi_lamp*>(lamp_element.get());
    ASSERT_NE(as_lamp, nullptr);
    // The element type is 7 although the part's kind is 5; the two numberings are separate.
    EXPECT_EQ(as_lamp->get_type(), 7u);
    EXPECT_EQ(as_lamp->get_libpart_index(), std::uint32_t(lamp));
    auto door_element = Archi_lib_part::create_from_index(std::uint32_t(door), 0);
    ASSERT_NE(dynamic_cast<Archi_door*>(door_element.get()), nullptr);
    EXPECT_EQ(door_element->get_header().has_memo, 1);
    auto window_element = Archi_lib_part::create_from_index(std::uint32_t(window), 0);
    ASSERT_NE(dynamic_cast<Archi_window*>(window_element.get()), nullptr);
    auto zone_element = Archi_lib_part::create_from_name("Basic Zone Stamp", nullptr, 0);
    auto* zone = Archi_zone::cast(zone_element.get());
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->get_libpart_index(), std::uint32_t(stamp));
    // A zone keeps its part index in the stamp field, and get_libpart_index must answer the same
    // number.
    EXPECT_EQ(zone->get_record().stamp_index, std::uint32_t(stamp));
    EXPECT_EQ(Archi_lib_part::create_from_index(999, 0), nullptr);
}

TEST_F(Lib_part, ThePlanCursorMakesObjectsLampsAndZones)
{
    // Objects and lamps share one record layout while a zone keeps its part in another field, so
    // each case carries the byte offset at which the index is written.
    struct Case
    {
        std::uint32_t type;
        std::size_t part_offset;
    };
    for (const Case& c : {Case{6, offsetof(el::Object_record, libpart_index)},
                          Case{7, offsetof(el::Object_record, libpart_index)},
                          Case{17, offsetof(el::Zone_record, stamp_index)}})
    {
        el::Element_record record;
        record.header.type = c.type;
        const auto part = std::uint32_t(boundary);
        std::memcpy(reinterpret_cast<std::uint8_t*>(&record) + c.part_offset, &part, sizeof part);
        // The store puts the new element's guid into the record's header, which the look-up below
        // relies on.
        ASSERT_EQ(store().create(record, nullptr, false), 0u);
        std::unique_ptr<Archi_element> element =
            plan()->element_by_guid(record.header.guid, c.type);
        ASSERT_NE(element, nullptr) << c.type;
        auto* library_part = dynamic_cast<Archi_lib_part*>(element.get());
        ASSERT_NE(library_part, nullptr) << c.type;
        EXPECT_EQ(library_part->get_libpart_index(), part);
        EXPECT_EQ(library_part->get_drawing(), plan());
        // A lamp passes both the object cast and the lamp cast, an object only the first, and a
        // zone neither.
        EXPECT_EQ(Archi_object::cast(element.get()) != nullptr, c.type != 17);
        EXPECT_EQ(dynamic_cast<Archi_lamp*>(element.get()) != nullptr, c.type == 7);
        EXPECT_EQ(Archi_zone::cast(element.get()) != nullptr, c.type == 17);
    }
}

} // namespace

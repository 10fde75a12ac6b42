// Library-part definitions through the stand-in: the default sizes and list loaded on first
// use, the kinds of definition, a missing part, sections and the parameter section written
// back into the part.

#include "framework/libpart/libpart_definition.h"
#include "framework/libpart/library.h"

#include "host/parameter_list.h"
#include "library_fixture.h"
#include "platform/api/fourcc.h"
#include "platform/api/slot_functions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <typeinfo>

namespace
{

using namespace Archi_frame;
namespace api = platform::api;
using api::fourcc;

// Gives each test a project with three library files loaded, so that parts can be found by the
// names they carry there.
class Definition : public Library_fixture
{
  protected:
    void SetUp() override
    {
        Library_fixture::SetUp();
        load_files({"vellacor.libpart", "templates-english.libpart", "doors-and-windows.libpart"});
    }
    // The definitions are built from an unsigned index, and the constructor also has a form that
    // takes a name; the cast picks the index form without doubt.
    std::uint32_t part(const std::string& name) const { return std::uint32_t(at(name)); }
};

TEST_F(Definition, LoadsTheDefaultSizesAndListOnFirstUse)
{
    Archi_object_definition boundary(part("Vellacor Boundary"));
    EXPECT_FALSE(boundary.is_loaded());
    // Building a definition must not ask the host. The first size getter below makes the one call,
    // and the later getters answer from what it brought, which the count of 1 confirms.
    EXPECT_EQ(host().count_calls(api::slot_host_libpart_get_params), 0u);
    EXPECT_EQ(boundary.get_default_a(), 1.0);
    EXPECT_EQ(boundary.get_default_b(), 0.0);
    EXPECT_TRUE(boundary.is_loaded());
    EXPECT_TRUE(boundary.is_absolute_size());
    EXPECT_EQ(boundary.get_length("yard"), 2.0);
    EXPECT_EQ(boundary.get_own_id(),
              "{3BF9B9ED-B35A-41EE-B1A0-C6EC6DD00000}-{889CE626-0271-445A-8101-12850DEB0C1A}");
    // 38 characters are one identifier with its braces; the full id of a part is two of these
    // joined by a hyphen, as in the own id above.
    EXPECT_EQ(boundary.get_parent_id().substr(0, 38), "{F938E33A-329D-4A36-BE3E-85E126820996}");
    EXPECT_EQ(host().count_calls(api::slot_host_libpart_get_params), 1u);

    Archi_object_definition arrow(part("Vellacor North Arrow"));
    EXPECT_FALSE(arrow.is_absolute_size());
    EXPECT_EQ(arrow.get_default_b(), 1.0);
}

TEST_F(Definition, AMissingPartGivesADefinitionThatNeverLoads)
{
    // Both ways of missing are covered: a name nothing carries and an index outside the project.
    // The two objects are created before the loop starts, and each is deleted at the end of its
    // round. The checks inside are EXPECT, not ASSERT, because an early return would skip the
    // delete.
    for (Archi_libpart_definition* missing :
         {new Archi_libpart_definition(std::string("No Such Part")),
          new Archi_libpart_definition(std::uint32_t(99))})
    {
        EXPECT_TRUE(missing->is_missing());
        EXPECT_FALSE(missing->ensure_loaded());
        EXPECT_EQ(missing->get_default_a(), 0.0);
        EXPECT_EQ(missing->get_default_b(), 0.0);
        Memo_record memo;
        EXPECT_FALSE(missing->export_memo(memo));
        // A refused export leaves the memo without a handle, so there is nothing to dispose of
        // here.
        EXPECT_EQ(memo.parameters, nullptr);
        EXPECT_FALSE(missing->has_parameters());
        delete missing;
    }
    Archi_libpart_definition by_name(std::string("Vellacor Boundary"));
    EXPECT_FALSE(by_name.is_missing());
    EXPECT_EQ(by_name.get_index(), at("Vellacor Boundary"));
}

TEST_F(Definition, ADefinitionWithoutAnIndexIsLoadedWhenItHoldsParameters)
{
    Archi_libpart_definition empty;
    // Without an index there is no part to ask the host about, so loading fails until parameters
    // are handed over.
    EXPECT_FALSE(empty.ensure_loaded());
    EXPECT_FALSE(empty.reload());
    Archi_object_definition source(part("Door Single"));
    Memo_record memo;
    ASSERT_TRUE(source.export_memo(memo));
    EXPECT_TRUE(empty.set_parameters(memo.parameters));
    // The memo is disposed of before the parameters are read back: the definition must have taken
    // its own copy and must not lean on the handle.
    host_dispose_memo(memo);
    EXPECT_TRUE(empty.ensure_loaded());
    EXPECT_EQ(empty.get_length("A"), 0.9);
    // Being loaded here follows from holding parameters, so the second definition adds no host
    // call.
    EXPECT_EQ(host().count_calls(api::slot_host_libpart_get_params), 1u) << "only the source";
}

// Slot 89 answering more parameters than its handle holds, or a negative count.
std::int32_t answered_count = 0;
// The handle holds two parameters, A = 1 and B = 2, while the reported count is whatever the test
// has set. The count travels through a global because the slot takes a plain function, which
// cannot capture. The sizes 4 and 5 differ from the parameter values, so a test can tell which of
// them a getter returned.
Host_result short_list(std::uint32_t, double* a, double* b, std::int32_t* count,
                       GSHandle* parameters)
{
    *a = 4.0;
    *b = 5.0;
    *count = answered_count;
    std::vector<host::Host_parameter> list(2);
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        list[i].name = i == 0 ? "A" : "B";
        list[i].type = 2;
        list[i].number = double(i + 1);
    }
    *parameters = host::make_parameter_handle(list);
    return api::err_ok;
}

TEST_F(Definition, ACountBeyondTheHandleIsAFailedLoadAndTheHandleIsDisposed)
{
    set_slot_typed<api::slot_host_libpart_get_params>(&short_list);
    // A count of 3 would read past the two entries and -1 is no count at all.
    for (const std::int32_t count : {3, -1})
    {
        answered_count = count;
        Archi_object_definition door(part("Door Single"));
        EXPECT_FALSE(door.ensure_loaded()) << count;
        EXPECT_FALSE(door.has_parameters()) << count;
        // The host did write 4.0, but a failed load must not keep half of the answer.
        EXPECT_EQ(door.get_default_a(), 0.0);
    }
    answered_count = 2;
    Archi_object_definition door(part("Door Single"));
    EXPECT_TRUE(door.ensure_loaded());
    EXPECT_EQ(door.count(), 2);
    EXPECT_EQ(door.get_default_a(), 4.0);
    // The handle still holds two entries, but the count rules: reloading replaces the earlier list
    // with an empty one and succeeds.
    answered_count = 0;
    EXPECT_TRUE(door.reload()) << "no parameters is a list too";
    EXPECT_EQ(door.count(), 0);
}

TEST_F(Definition, AMacroNeverLoadsButReadsItsListOnReload)
{
    Archi_macro_definition macro(part("Vellacor Boundary"));
    EXPECT_EQ(macro.get_default_a(), 0.0) << "even though the host knows a size";
    EXPECT_FALSE(macro.ensure_loaded());
    Memo_record memo;
    // Exporting needs a loaded definition, so it fails for a macro as well.
    EXPECT_FALSE(macro.export_memo(memo));
    // An explicit reload does fetch the list. It opens reading only: writing the parameters back
    // is still refused.
    EXPECT_TRUE(macro.reload());
    EXPECT_TRUE(macro.has_parameters());
    EXPECT_FALSE(macro.write_parameters());
}

TEST_F(Definition, EachKindClonesToItsOwnClassWithItsParameters)
{
    const Libpart_record record = Archi_object_definition(part("Door Single")).get_record();
    const Libpart_details details;
    // All kinds are built from the same record, so the class of the object is the only thing that
    // tells them apart.
    std::vector<std::unique_ptr<Archi_libpart_definition>> kinds;
    kinds.push_back(std::make_unique<Archi_libpart_definition>(record, details));
    kinds.push_back(std::make_unique<Archi_object_definition>(record, details));
    kinds.push_back(std::make_unique<Archi_plan_sign_definition>(record, details));
    kinds.push_back(std::make_unique<Archi_macro_definition>(record, details));
    kinds.push_back(std::make_unique<Archi_property_definition>(record, details));
    kinds.push_back(std::make_unique<Archi_light_definition>(record, details));
    kinds.push_back(std::make_unique<Archi_label_definition>(record, details));
    kinds.push_back(std::make_unique<Archi_room_definition>(record, details));
    kinds.push_back(std::make_unique<Archi_joinery_definition>(record, details));
    kinds.push_back(std::make_unique<Archi_door_definition>(record, details));
    kinds.push_back(std::make_unique<Archi_window_definition>(record, details));
    for (const auto& kind : kinds)
    {
        kind->reload();
        const std::unique_ptr<Archi_libpart_definition> copy = kind->clone();
        // typeid on the dereferenced pointers compares the classes of the objects themselves. A
        // kind that merely inherited its parent's clone would come back as the parent and fail
        // here.
        EXPECT_EQ(typeid(*copy), typeid(*kind));
        EXPECT_EQ(copy->get_name(), u"Door Single");
        ASSERT_EQ(copy->parameters().size(), 3u);
        // Equal counts could also come from shared parameters. Different addresses show that
        // changing the copy leaves the original alone.
        EXPECT_NE(copy->parameters()[0].get(), kind->parameters()[0].get()) << "cloned";
        // Compared with the original instead of with true, so the check holds whatever state a
        // kind's reload leaves behind.
        EXPECT_EQ(copy->is_loaded(), kind->is_loaded());
    }
}

TEST_F(Definition, TheSectionListAndAMissingSection)
{
    project().part_at(at("Light"))->sections[{fourcc("GIFF"), 65535}] = {"picture", {}};
    Archi_object_definition light(part("Light"));
    // The vector starts with one entry of the caller's. The call returns the number it found, 2,
    // and appends after that entry, so the found sections are at positions 1 and 2. Callers that
    // reuse a vector must clear it themselves.
    std::vector<Section_record> sections(1);
    EXPECT_EQ(light.get_section_list(sections), 2u);
    ASSERT_EQ(sections.size(), 3u) << "appended";
    EXPECT_EQ(sections[1].type, fourcc("PARD"));
    EXPECT_EQ(sections[2].sub_id, 65535u);
    EXPECT_EQ(light.get_section(fourcc("TEXT"), 1), nullptr);
    // A definition without a part finds nothing and leaves the vector as it was.
    EXPECT_EQ(Archi_object_definition().get_section_list(sections), 0u);
    EXPECT_EQ(sections.size(), 3u);
}

// Claims three sections in a handle with room for two records.
Host_result long_count(std::uint32_t, std::int32_t* count, GSHandle* sections)
{
    *count = 3;
    *sections = BMAllocateHandle(2 * sizeof(Section_record), 2, 0);
    return api::err_ok;
}

TEST_F(Definition, ASectionListLongerThanItsHandleGivesNothing)
{
    set_slot_typed<api::slot_host_libpart_call_103>(&long_count);
    std::vector<Section_record> sections;
    // The answer is refused as a whole; not even the two records that would fit are passed on.
    EXPECT_EQ(Archi_object_definition(part("Light")).get_section_list(sections), 0u);
    EXPECT_TRUE(sections.empty());
}

TEST_F(Definition, ARewrittenSectionKeepsItsBytesAndLosesItsText)
{
    // The section has both raw bytes and a text. Rewriting sends back only the bytes, so the text
    // is gone afterwards.
    project().part_at(at("Light"))->sections[{fourcc("TEXT"), 2}] = {"bytes", "a text"};
    Archi_object_definition light(part("Light"));
    EXPECT_TRUE(light.rewrite_section(fourcc("TEXT"), 2));
    const host::Project_section& kept =
        project().part_at(at("Light"))->sections.at({fourcc("TEXT"), 2});
    EXPECT_EQ(kept.data, "bytes");
    EXPECT_FALSE(kept.text.has_value());
    // There is no section 3 to read, so there is nothing to write and the call reports failure.
    EXPECT_FALSE(light.rewrite_section(fourcc("TEXT"), 3));
}

TEST_F(Definition, WrittenParametersBecomeThePartsDefaults)
{
    Archi_object_definition boundary(part("Vellacor Boundary"));
    // Writing does not load by itself: a definition that was never read has no parameters to
    // write.
    EXPECT_FALSE(boundary.write_parameters()) << "nothing loaded yet";
    ASSERT_TRUE(boundary.ensure_loaded());
    ASSERT_TRUE(boundary.set_length("yard", 5.5));
    EXPECT_TRUE(boundary.write_parameters());

    // A second definition reads from the host, which shows that the change reached the part and
    // not just the first object. The sizes must come through the write unchanged.
    Archi_object_definition again(part("Vellacor Boundary"));
    EXPECT_EQ(again.get_length("yard"), 5.5);
    EXPECT_EQ(again.get_default_a(), 1.0);
    EXPECT_EQ(again.get_default_b(), 0.0);
    EXPECT_EQ(again.count(), boundary.count());
}

TEST_F(Definition, AParameterSectionWrittenByAnUnreadDefinitionKeepsThePartsSizes)
{
    Archi_object_definition source(part("Door Single"));
    ASSERT_TRUE(source.ensure_loaded());
    // This changes the source's own parameters; the part gets the new value only with the section
    // written below.
    ASSERT_TRUE(source.set_length("A", 1.0));
    Memo_record memo;
    ASSERT_TRUE(source.export_memo(memo));

    Archi_object_definition fresh(part("Door Single")); // sizes never read
    // The section carries the sizes next to the parameters. A definition that never read them must
    // fetch the part's 0.9 and 2.1 first, or its own unset sizes would replace them. Parameter A
    // does change to 1.0, so sizes and parameters can differ afterwards.
    EXPECT_TRUE(fresh.write_parameter_section(memo));
    host_dispose_memo(memo);
    EXPECT_EQ(host::part_default_sizes(host(), at("Door Single")),
              (std::pair<double, double>{0.9, 2.1}));
    EXPECT_EQ(Archi_object_definition(part("Door Single")).get_length("A"), 1.0);
}

TEST_F(Definition, APartWithoutAParameterSectionIsNotWritten)
{
    project().part_at(at("Light"))->parameter_section = false;
    Archi_object_definition light(part("Light"));
    ASSERT_TRUE(light.ensure_loaded());
    ASSERT_TRUE(light.set_real("gs_light_intensity", 10));
    // Loading and changing work without the section; only the write back fails. It does so before
    // the host's write is called, hence the count of 0, and a new definition still reads 100.
    EXPECT_FALSE(light.write_parameters());
    EXPECT_EQ(host().count_calls(api::slot_host_libpart_write_section), 0u);
    EXPECT_EQ(Archi_object_definition(part("Light")).get_real("gs_light_intensity"), 100.0);
}

// What slot 124 was sent.
struct Defaults_sent
{
    std::uint32_t type = 0;
    std::uint32_t index = 0;
    bool mask_zero = false;
    bool has_parameters = false;
} sent;
Host_result capture_defaults(const api::element::Element_record* record,
                             const api::element::Memo_record* memo,
                             const api::element::Element_mask* mask)
{
    // The two fields are copied out by byte position, the type at 0 and the part index at 264,
    // which checks the layout the host sees and not merely the names of members.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(record);
    std::memcpy(&sent.type, bytes, 4);
    std::memcpy(&sent.index, bytes + 264, 4);
    // Starts true and is cleared for good by the first byte of the mask that is not zero.
    sent.mask_zero = true;
    for (std::uint8_t b : mask->bytes)
        sent.mask_zero = sent.mask_zero && b == 0;
    sent.has_parameters = memo != nullptr && memo->parameters != nullptr;
    return 0x81069999;
}

TEST_F(Definition, DefaultParametersGoToTheObjectDefaultsOfThePart)
{
    set_slot_typed<api::slot_host_element_change_defaults>(&capture_defaults);
    Archi_object_definition boundary(part("Vellacor Boundary"));
    Memo_record memo;
    ASSERT_TRUE(boundary.export_memo(memo));
    EXPECT_FALSE(boundary.set_default_parameters(memo)) << "the host's refusal";
    host_dispose_memo(memo);
    EXPECT_EQ(sent.type, 6u);
    EXPECT_EQ(sent.index, part("Vellacor Boundary"));
    EXPECT_TRUE(sent.mask_zero);
    EXPECT_TRUE(sent.has_parameters);
}

} // namespace

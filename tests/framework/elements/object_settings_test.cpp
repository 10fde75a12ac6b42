// Library-part objects' settings: attributes, identifier, height, level with its story, the
// host's default object settings, the part's default parameters, layers.

#include "framework/elements/object.h"

#include "framework/database/attribute_classes.h"
#include "framework/database/attribute_comp_wall.h"
#include "framework/database/attribute_layer.h"
#include "framework/database/attribute_material.h"
#include "framework/libpart/lib_part.h"
#include "library_part_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using namespace Archi_frame;

class Object_settings : public Library_part_fixture
{
  protected:
    // The base set-up runs first because add_boundary adds its part to the project made there.
    void SetUp() override
    {
        Library_part_fixture::SetUp();
        boundary = add_boundary();
    }

    // Makes a new, unplaced object of the boundary part, or null when the part is not found or the
    // element is no object. The cast is tried before release(), so on failure the element still
    // has an owner that deletes it.
    std::unique_ptr<Archi_object> prototype()
    {
        std::unique_ptr<Archi_element> made =
            Archi_lib_part::create_from_name("Vellacor Boundary", nullptr, 0);
        if (Archi_object::cast(made.get()) == nullptr)
            return nullptr;
        return std::unique_ptr<Archi_object>(Archi_object::cast(made.release()));
    }

    // Builds an attribute that carries nothing but an index. The setters tested here need no more,
    // so no such attribute has to exist in the project.
    template <class Attribute> static Attribute attribute(std::int16_t index)
    {
        Attribute made;
        made.set_index(std::uint16_t(index));
        return made;
    }

    std::int32_t boundary = 0;
};

TEST_F(Object_settings, AttributesAreKeptBySignedIndexAndMarkTheObjectModified)
{
    el::Memo_record memo = memo_of(boundary_parameters());
    Archi_object object(place_object(boundary, 0.0, 0.0, 0.0, 1.0, memo), plan());
    EXPECT_FALSE(object.is_modified());

    const auto pen = attribute<Archi_pen>(5);
    object.set_attribute(&pen);
    EXPECT_TRUE(object.is_modified());
    EXPECT_EQ(object.get_record().pen, 5);
    EXPECT_EQ(object.get_record().pen4, 5);
    // Pen 3 now differs from the others, so both 5 and 8 must be reported as used: the query has
    // to look at more than one pen field.
    object.put_pen_3(attribute<Archi_pen>(8));
    EXPECT_TRUE(object.uses_attribute(&pen));
    const auto eight = attribute<Archi_pen>(8);
    EXPECT_TRUE(object.uses_attribute(&eight));

    const auto composite = attribute<Archi_comp_wall>(3);
    object.set_attribute(&composite);
    // Fills and composites share one field and the sign tells them apart: composite 3 is kept as
    // -3, fill 3 as 3. That is why fill 3 does not count as used until it is set itself and
    // replaces the composite.
    EXPECT_EQ(object.get_record().fill, -3);
    EXPECT_EQ(object.get_attribute_index(0), -3);
    EXPECT_TRUE(object.uses_attribute(&composite));
    const auto fill = attribute<Archi_fill_type>(3);
    EXPECT_FALSE(object.uses_attribute(&fill));
    object.set_attribute(&fill);
    EXPECT_TRUE(object.uses_attribute(&fill));

    const auto material = attribute<Archi_material>(2);
    const auto line_type = attribute<Archi_line_type>(4);
    object.set_attribute(&material);
    object.set_attribute(&line_type);
    EXPECT_EQ(object.get_record().material, 2);
    EXPECT_EQ(object.get_record().line_type, 4);
    EXPECT_TRUE(object.uses_attribute(&material));
    EXPECT_FALSE(object.uses_attribute(&pen) && object.get_record().pen != 5);
    // A null attribute is answered with false.
    EXPECT_FALSE(object.uses_attribute(nullptr));
}

TEST_F(Object_settings, IdentifierHeightAndLevel)
{
    // The stories are set before the object is made, because a new object takes the story that is
    // current at that moment, here index 1 at 3.5.
    project().set_stories({{0, 0.0, "Ground"}, {1, 3.5, "First"}}, 1);
    auto object = prototype();
    ASSERT_NE(object, nullptr);
    object->set_id_string("BOUNDARY-0123456789A");
    // The field has 16 bytes, so of the 20 characters given 15 stay and the last byte is the
    // terminator.
    EXPECT_EQ(object->get_id_string(), "BOUNDARY-012345");
    EXPECT_EQ(object->get_record().identifier[15], 0);

    double height = 0.0;
    ASSERT_TRUE(object->get_height(height));
    // The height comes from the part's "zzyzx" parameter, whose default is 2.5, and set_height
    // writes the same value that get_height reads.
    EXPECT_DOUBLE_EQ(height, 2.5);
    ASSERT_TRUE(object->set_height(6.0));
    ASSERT_TRUE(object->get_height(height));
    EXPECT_DOUBLE_EQ(height, 6.0);

    object->set_level(1.25);
    EXPECT_EQ(object->get_level(false), 1.25);
    // New objects take the current story.
    EXPECT_EQ(object->get_story(), 1);
    // With true the story's level is added: 1.25 + 3.5 = 4.75.
    EXPECT_DOUBLE_EQ(object->get_level(true), 4.75);

    // A part without "zzyzx" (or with it as another type) has no height.
    add_part("Marker", 4, "{0C000000-0000-4000-8000-000000000001}-{1}", "",
             {scalar("ZZYZX", 4, 1.0)});
    std::unique_ptr<Archi_element> made = Archi_lib_part::create_from_name("Marker", nullptr, 0);
    // The pointer is borrowed; the element stays owned by made.
    Archi_object* marker = Archi_object::cast(made.get());
    ASSERT_NE(marker, nullptr);
    EXPECT_FALSE(marker->get_height(height));
    EXPECT_FALSE(marker->set_height(1.0));
}

TEST_F(Object_settings, StoredAsDefaultTheSettingsAreTheHostsNewObjectDefaults)
{
    auto object = prototype();
    ASSERT_NE(object, nullptr);
    object->set_a_factor(7.0);
    ASSERT_TRUE(object->set_length("zzyzx", 3.0));
    // Both the record and the changed parameters go to the host's defaults, as the checks on a
    // fresh object below show.
    ASSERT_TRUE(object->store_as_default(plan()));

    auto fresh = Archi_object::make_default(0);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->get_a_factor(), 7.0);
    EXPECT_EQ(fresh->get_libpart_index(), std::uint32_t(boundary));
    // The defaults' parameters stay on first use.
    EXPECT_FALSE(fresh->is_loaded());
    // Asking for the length loads the memo. It gives the stored 3.0 and not the part's own 2.5, so
    // the host defaults win here. is_loaded has to be checked before this line.
    EXPECT_DOUBLE_EQ(fresh->get_length("zzyzx"), 3.0);
    // No defaults exist for variation 5, so there is nothing to make an object from.
    EXPECT_EQ(Archi_object::make_default(5), nullptr);
}

TEST_F(Object_settings, ParametersStoredAsThePartsDefaultsReachTheNextObjects)
{
    auto object = prototype();
    ASSERT_NE(object, nullptr);
    ASSERT_TRUE(object->set_length("zzyzx", 5.5));
    ASSERT_TRUE(object->store_parameters_as_part_defaults(true));
    const auto& defaults = environment().part_parameters[boundary];
    ASSERT_EQ(defaults.size(), 3u);
    EXPECT_EQ(defaults[0].number, 5.5);
    // The host's default object settings themselves are untouched.
    el::Element_record record;
    // The type must be set before the call, as it tells the host which element's defaults are
    // wanted.
    record.header.type = 6;
    el::Memo_record memo;
    ASSERT_EQ(store().read_defaults(record, memo), 0u);
    EXPECT_EQ(memo.parameters, nullptr);
    // The memo was filled by a direct call and no object owns it, so it is released by hand.
    host::dispose_memo_record(memo);

    auto next = prototype();
    ASSERT_NE(next, nullptr);
    // A new object of the part starts from the part's parameters, now 5.5 in place of 2.5.
    EXPECT_DOUBLE_EQ(next->get_length("zzyzx"), 5.5);

    // Without a definition nothing is written.
    next->set_libpart_index(0);
    EXPECT_FALSE(next->store_parameters_as_part_defaults(false));
}

// One change is made in the record and one in the parameters. A single change_all has to write
// both and clear the modified flag.
TEST_F(Object_settings, ChangeAllWritesEveryFieldWithTheMemo)
{
    el::Memo_record memo = memo_of(boundary_parameters());
    Archi_object object(place_object(boundary, 0.0, 0.0, 0.0, 1.0, memo), plan());
    object.set_b_factor(4.0);
    ASSERT_TRUE(object.set_string("label", u"north edge"));
    ASSERT_TRUE(object.change_all());
    EXPECT_FALSE(object.is_modified());
    const host::Stored_element* stored = store().find(object.get_guid());
    ASSERT_NE(stored, nullptr);
    // The store keeps the general element record, so it is viewed as an object record to reach the
    // B factor.
    EXPECT_EQ(reinterpret_cast<const el::Object_record&>(stored->record).b, 4.0);
    EXPECT_EQ(stored_parameters(object.get_guid())[1].text, u"north edge");
}

TEST_F(Object_settings, LayersAreFoundOrCreatedAndSetOnTheHeader)
{
    project().add_attribute(2, "Site");
    // The caller owns the layer returned, hence the unique_ptr. "Site" exists already and must
    // come back with its own index, while "Boundary" is added to the project by the call.
    std::unique_ptr<Archi_layer> site(Archi_object::find_or_create_layer("Site"));
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(site->get_index(), project().attribute_index(2, "Site"));
    std::unique_ptr<Archi_layer> made(Archi_object::find_or_create_layer("Boundary"));
    ASSERT_NE(made, nullptr);
    EXPECT_NE(project().attribute_index(2, "Boundary"), 0);
    EXPECT_EQ(made->get_index(), project().attribute_index(2, "Boundary"));

    auto object = prototype();
    ASSERT_NE(object, nullptr);
    object->set_layer_from(made.get());
    EXPECT_EQ(object->get_layer(), made->get_index());
    // A null layer changes nothing, so the object stays on the one set before.
    object->set_layer_from(nullptr);
    EXPECT_EQ(object->get_layer(), made->get_index());
}

} // namespace

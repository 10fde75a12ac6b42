// The stand-in's links between elements (slots 135, 137, 138) and solid links (272) through the
// add-on's wrappers: values replaced in place, targets in the order first linked, an error for a
// link that is not there, a pair linked twice refused, and deletion dropping an element's links,
// solid links and watch.

#include "framework/database/element_links.h"

#include "host/element_links.h"
#include "host/element_services_store.h"
#include "host/element_store.h"
#include "platform/api/element_records.h"
#include "platform/api/result_codes.h"
#include "support/host_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

namespace api = platform::api;
namespace el = platform::api::element;
using Archi_frame::host_call;
using Archi_frame::Host_guid;

// Links elements through the add-on's wrappers and checks both what the wrappers answer and what
// the host's link store then holds. Elements are placed and deleted through the host's slots, so
// the deletion test covers the clean-up that the host does by itself. Codes can be injected for a
// slot, which lets a test see how a wrapper treats a refusal without having to provoke one.
class ElementLinks : public Host_fixture
{
  protected:
    // The host writes the new GUID into the record passed to it, so the returned record names the
    // placed element. A failed create is reported, but the test goes on.
    el::Element_record place(std::uint32_t type)
    {
        el::Element_record record;
        record.header.type = type;
        EXPECT_EQ(host_call<api::slot_host_element_create>(&record, nullptr), api::err_ok);
        return record;
    }
    // The slot takes the address of a pointer to the headers, so a one-element list is made from a
    // local copy and a pointer to it.
    api::Host_result remove(const api::Element_header& header)
    {
        api::Element_header copy = header;
        api::Element_header* list = &copy;
        return host_call<api::slot_host_element_call_128>(&list, 1u);
    }
    host::Element_links_store& links() { return host::element_links_store(host()); }
};

TEST_F(ElementLinks, ALinkIsReplacedInPlaceAndTargetsComeInTheOrderFirstLinked)
{
    const Host_guid mesh = place(19).header.guid;
    const Host_guid first = place(6).header.guid;
    const Host_guid second = place(6).header.guid;
    ASSERT_EQ(Archi_frame::host_element_guid_135(mesh, first, 6), api::err_ok);
    ASSERT_EQ(Archi_frame::host_element_guid_135(mesh, second, 6), api::err_ok);
    // The first target is linked again with another value. Its value must become 10 while it keeps
    // its place before the second; a link removed and added anew would come last.
    ASSERT_EQ(Archi_frame::host_element_guid_135(mesh, first, 10), api::err_ok);

    std::vector<Host_guid> targets;
    ASSERT_EQ(Archi_frame::linked_targets(mesh, targets), api::err_ok);
    EXPECT_EQ(targets, (std::vector<Host_guid>{first, second}));
    std::uint32_t value = 0;
    ASSERT_EQ(Archi_frame::host_element_guid_138(mesh, first, value), api::err_ok);
    EXPECT_EQ(value, 10u);
    EXPECT_NE(Archi_frame::host_element_guid_138(first, mesh, value), api::err_ok)
        << "a link has a direction";
    // The list gets an entry beforehand, so that finding it empty afterwards shows the call
    // cleared it.
    targets.push_back(mesh);
    ASSERT_EQ(Archi_frame::linked_targets(second, targets), api::err_ok);
    EXPECT_TRUE(targets.empty()) << "no links: count 0, the list emptied";
}

TEST_F(ElementLinks, LinksToMissingElementsAndRefusedListsChangeNothing)
{
    const Host_guid mesh = place(19).header.guid;
    EXPECT_EQ(Archi_frame::host_element_guid_135(mesh, Host_guid{7, 7}, 6), api::err_not_found);
    EXPECT_TRUE(links().links.empty());
    // The injected code answers a single call of this slot. The list already holds one entry,
    // which must survive: the wrapper may empty it on success only.
    host::element_store(host()).inject(api::slot_host_element_guid_137, api::err_bad_argument, 1);
    std::vector<Host_guid> targets{mesh};
    EXPECT_EQ(Archi_frame::linked_targets(mesh, targets), api::err_bad_argument);
    EXPECT_EQ(targets.size(), 1u) << "a refusal leaves the list as it was";
}

TEST_F(ElementLinks, ASolidLinkMadeTwiceAnswersThatItExists)
{
    const Host_guid envelope = place(19).header.guid;
    const Host_guid terrain = place(19).header.guid;
    ASSERT_EQ(
        Archi_frame::host_solid_link_create(envelope, terrain, Archi_frame::solid_subtract_up, 0),
        api::err_ok);
    // The pair alone decides, not the operation: asking for a different one is refused as well,
    // and the stored link keeps the operation it was made with.
    EXPECT_EQ(
        Archi_frame::host_solid_link_create(envelope, terrain, Archi_frame::solid_subtract, 0),
        Archi_frame::solid_link_exists);
    ASSERT_EQ(links().solid_links.size(), 1u);
    EXPECT_EQ(links().solid_links[0].operation, Archi_frame::solid_subtract_up);
    // The reversed pair has not been linked, so the answer can only come from the injected code
    // and not from the check for an existing link.
    host::element_store(host()).inject(api::slot_ACAPI_Element_SolidLink_Create, 0x81069003u, 1);
    EXPECT_EQ(
        Archi_frame::host_solid_link_create(terrain, envelope, Archi_frame::solid_subtract, 0),
        0x81069003u)
        << "a test sets the answer";
}

TEST_F(ElementLinks, DeletingAnElementDropsItsLinksSolidLinksAndWatch)
{
    const el::Element_record mesh = place(19);
    const el::Element_record object = place(6);
    const el::Element_record other = place(6);
    // The object is the target of one link and the source of another, so its deletion has to look
    // at both ends. The third link, from the mesh to the other element, does not touch it and must
    // stay.
    ASSERT_EQ(Archi_frame::host_element_guid_135(mesh.header.guid, object.header.guid, 6), 0u);
    ASSERT_EQ(Archi_frame::host_element_guid_135(object.header.guid, other.header.guid, 0), 0u);
    ASSERT_EQ(Archi_frame::host_element_guid_135(mesh.header.guid, other.header.guid, 6), 0u);
    ASSERT_EQ(Archi_frame::host_solid_link_create(mesh.header.guid, object.header.guid,
                                                  Archi_frame::solid_subtract, 0),
              0u);
    ASSERT_EQ(host_call<api::slot_host_observe_element>(&object.header, 0u), 0u);

    ASSERT_EQ(remove(object.header), api::err_ok);
    ASSERT_EQ(links().links.size(), 1u) << "only the link without it stays";
    EXPECT_EQ(links().links[0].target, other.header.guid);
    EXPECT_TRUE(links().solid_links.empty());
    // The element is gone, so the watch is looked up by the GUID saved in the record.
    EXPECT_FALSE(host::element_services_store(host()).is_watched(object.header.guid));
}

} // namespace

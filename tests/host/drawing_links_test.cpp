// The stand-in's drawing links ('GDLN'): the link entered for a placed drawing, refusals for
// anything else, and on every answer a new location and pointer block for the caller.

#include "host/drawing_links.h"

#include "host/element_store.h"
#include "platform/api/fourcc.h"
#include "platform/api/placed_drawing_records.h"
#include "platform/api/result_codes.h"
#include "platform/gsroot/memory.h"
#include "platform/io/location.h"
#include "support/host_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace
{

namespace api = platform::api;
namespace el = platform::api::element;

// Places one linked drawing in the host, asks for its link through the raw dispatch call and
// compares the answer field by field. A single helper sends the requests, checks that a location
// and a block came back, and frees both, so the test body sees only the plain fields and the path
// text saved beside them. The order matters: the good answer is read first, because the test then
// removes the link and reuses the same drawing as a refused case.
class DrawingLinks : public Host_fixture
{
  protected:
    // The answer for the GUID (none: a null argument); what the host made is freed here.
    api::Host_result ask(const api::Host_guid* guid, el::Drawing_link_record& link)
    {
        // The test reuses one record for all its requests, so it is emptied here; otherwise a
        // refusal could pass or fail on the fields of the answer before it.
        link = el::Drawing_link_record{};
        api::Host_guid copy = guid != nullptr ? *guid : api::Host_guid{};
        const api::Host_result answer =
            host().dispatch(api::slot_host_database_call, 0, api::fourcc("GDLN"),
                            guid != nullptr ? &copy : nullptr, &link, nullptr);
        EXPECT_NE(link.location, nullptr);
        EXPECT_NE(link.block, nullptr);
        // The text is copied out before the delete below, because the location object does not
        // outlive this helper.
        path = link.location != nullptr ? link.location->ToUniPath() : u"";
        delete link.location;
        link.location = nullptr;
        BMKillPtr(&link.block);
        return answer;
    }

    std::u16string path;
};

TEST_F(DrawingLinks, ALinkedDrawingIsAnsweredAndEverythingElseRefusedEachWithWhatTheCallerFrees)
{
    host::Drawing_link link;
    link.kind = 4;
    link.linked = {5, 6};
    link.path = "C:\\Drawings\\Site.pln";
    // 300 characters are more than the 256 the answer's name field holds, so this also tests the
    // cut.
    link.name = std::string(300, 'n');
    link.code = "Code";
    link.value = 7;
    link.flag = true;
    host::Drawing_fixture fixture;
    fixture.link = link;
    fixture.object_part = 3;
    const api::Element_header drawing = host::place_drawing(host(), fixture);
    ASSERT_NE(drawing.index, 0);
    const host::Stored_element* object = host::element_store(host()).find(6, 1);
    ASSERT_NE(object, nullptr);
    el::Placed_drawing_record record;
    std::memcpy(static_cast<void*>(&record),
                &host::element_store(host()).find(drawing.guid)->record, sizeof record);
    EXPECT_EQ(record.linked_object, 1) << "the drawing names its object";

    el::Drawing_link_record answer;
    ASSERT_EQ(ask(&drawing.guid, answer), api::err_ok);
    EXPECT_EQ(answer.kind, 4u);
    EXPECT_EQ(answer.linked, (api::Host_guid{5, 6}));
    // The cut name fills the whole field and leaves no room for a closing zero, so the string is
    // built with an explicit length.
    EXPECT_EQ(std::string(answer.name, sizeof answer.name), std::string(256, 'n'));
    EXPECT_EQ(std::string(answer.code), "Code");
    EXPECT_EQ(answer.value, 7u);
    EXPECT_EQ(answer.flag, 1);
    EXPECT_EQ(path, u"C:\\Drawings\\Site.pln");

    host::remove_drawing_link(host(), drawing.guid);
    const api::Host_guid unknown{99, 99};
    // Four ways to have no link: a drawing whose link was just removed, an element that is not a
    // drawing, a GUID nobody has, and no GUID at all.
    for (const api::Host_guid* guid : {&drawing.guid, &object->record.header.guid, &unknown,
                                       static_cast<const api::Host_guid*>(nullptr)})
    {
        SCOPED_TRACE(guid != nullptr ? guid->first : 0);
        EXPECT_NE(ask(guid, answer), api::err_ok);
        EXPECT_EQ(answer.kind, 0u);
        EXPECT_EQ(answer.name[0], 0);
        EXPECT_TRUE(path.empty());
    }
}

} // namespace

/*
 * Places drawings in the element store and answers the host database call that asks for a
 * drawing's link. The links sit in a map by GUID among the host's stores, apart from the elements,
 * so a drawing can stand without one. Placing goes through two functions: the first builds the
 * record from a fixture, with its object if asked, and the second adds the memo, creates the
 * element and enters the link under the GUID the store gave. The answer looks in both places, the
 * element store and the map, before it fills the caller's record.
 */
#include "host/drawing_links.h"

#include "host/element_store.h"
#include "platform/api/fourcc.h"
#include "platform/api/placed_drawing_records.h"
#include "platform/api/result_codes.h"
#include "platform/gsroot/memory.h"
#include "platform/io/location.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace host
{

namespace api = platform::api;
namespace el = platform::api::element;

namespace
{

constexpr std::uint32_t drawing_type = 30;
constexpr std::uint32_t object_type = 6;
// The size of the block every answer carries; its contents are the host's.
constexpr GSSize link_block_size = 32;

// The links entered for the host's drawings (a type of its own to be the host's store).
struct Drawing_links
{
    std::map<api::Host_guid, Drawing_link> by_drawing;
};

// Returned by reference, so that entering and erasing change the stored map itself.
std::map<api::Host_guid, Drawing_link>& links_of(Host& host)
{
    return host.stores().get<Drawing_links>().by_drawing;
}

// The text's first bytes into the field, zeros after them; a text as long as the field fills
// it without a terminating zero.
void fill(char* field, std::size_t size, const std::string& text)
{
    // The whole field is cleared first, so no byte of an earlier text stays behind a shorter one.
    // The size is a parameter because an array passed here becomes a plain pointer and sizeof
    // would no longer give its length.
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), std::min(size, text.size()));
}

template <class T> std::string bytes_of(const std::vector<T>& values)
{
    return std::string(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
}

// The boundary as the memo holds it: entry 0 unused, the vertices, the first again.
Stored_memo boundary_memo(const std::vector<api::Coord_2d>& boundary, el::Polygon_counts& counts)
{
    // The boundary must have at least one vertex, as front() has no meaning on an empty one;
    // place_drawing_record checks this before calling. Four vertices give six entries: the unused
    // one, the four, and the first again.
    std::vector<api::Coord_2d> coordinates(1);
    coordinates.insert(coordinates.end(), boundary.begin(), boundary.end());
    coordinates.push_back(boundary.front());
    // Each contour ends at the index of its closing repeat, after a leading 0. With four vertices
    // this is {0, 5}, and the point count is 5, the repeat included.
    const std::vector<std::int32_t> ends = {0, static_cast<std::int32_t>(coordinates.size() - 1)};
    counts.points = ends.back();
    counts.contours = 1;
    counts.arcs = 0;
    Stored_memo memo;
    memo.fields[0] = bytes_of(coordinates);
    memo.fields[1] = bytes_of(ends);
    // The arcs are present but empty, which is not the same as a field that holds no value.
    memo.fields[2] = std::string();
    return memo;
}

Host_result answer_link(Host& host, void* p1, void* p2)
{
    // Without a record there is nowhere to put the location and the block, so this refusal comes
    // before either is made.
    if (p2 == nullptr)
        return api::err_bad_argument;
    auto& answer = *static_cast<el::Drawing_link_record*>(p2);
    const Drawing_link* link = nullptr;
    if (p1 != nullptr)
    {
        const auto& guid = *static_cast<const api::Host_guid*>(p1);
        const Stored_element* element = element_store(host).find(guid);
        const auto& entered = links_of(host);
        const auto found = entered.find(guid);
        // Both must agree: a link whose drawing is not in the store, or one entered for an element
        // of another type, is not answered.
        if (element != nullptr && element->record.header.type == drawing_type &&
            found != entered.end())
            link = &found->second;
    }
    // Made for the caller on every answer: a leak on any of its paths shows.
    answer.location = link != nullptr ? new IO::Location(link->path) : new IO::Location();
    answer.block = BMAllocatePtr(link_block_size, 0, 0);
    // The pointers are already in the record at this point. The other fields stay as the caller
    // had them on a refusal.
    if (link == nullptr)
        return p1 == nullptr ? api::err_bad_argument : api::err_not_found;
    answer.kind = link->kind;
    answer.linked = link->linked;
    fill(answer.name, sizeof answer.name, link->name);
    fill(answer.code, sizeof answer.code, link->code);
    answer.value = link->value;
    answer.flag = link->flag ? 1 : 0;
    return api::err_ok;
}

} // namespace

api::Element_header place_drawing(Host& host, const Drawing_fixture& fixture)
{
    Element_store& store = element_store(host);
    el::Placed_drawing_record drawing;
    drawing.header.layer = store.default_layer;
    fill(drawing.name, sizeof drawing.name, fixture.name);
    fill(drawing.code, sizeof drawing.code, fixture.code);
    drawing.name_kind = fixture.name_kind;
    drawing.code_kind = fixture.code_kind;
    drawing.angle = fixture.angle;
    drawing.scale_1 = fixture.scale_1;
    drawing.scale_2 = fixture.scale_2;
    drawing.origin_x = fixture.origin_x;
    drawing.origin_y = fixture.origin_y;
    drawing.pen = fixture.pen;
    drawing.line_type = fixture.line_type;
    drawing.reference_guid = fixture.reference;
    drawing.linked_object = fixture.linked_object;
    if (fixture.object_part != 0)
    {
        el::Object_record object;
        object.header.type = object_type;
        object.header.layer = store.default_layer;
        object.libpart_index = fixture.object_part;
        el::Element_record whole = whole_record(object);
        // The object goes in before the drawing because create writes the new index into the
        // record's header, and the drawing has to name that index.
        if (store.create(whole, nullptr) != api::err_ok)
            return api::Element_header{};
        drawing.linked_object = whole.header.index;
    }
    return place_drawing_record(host, drawing, fixture.boundary, fixture.link);
}

api::Element_header place_drawing_record(Host& host, el::Placed_drawing_record drawing,
                                         const std::vector<api::Coord_2d>& boundary,
                                         const std::optional<Drawing_link>& link)
{
    // The identity and counts of the given record are discarded, so a record read from another
    // drawing can be passed in and still becomes a new element.
    drawing.header.type = drawing_type;
    drawing.header.index = 0;
    drawing.header.guid = api::Host_guid{};
    drawing.counts = el::Polygon_counts{};
    el::Memo_record memo;
    const bool with_memo = !boundary.empty();
    // This has to run before the record is widened below, since it also fills the drawing's
    // counts.
    if (with_memo && !boundary_memo(boundary, drawing.counts).to(memo))
        return api::Element_header{};
    drawing.header.has_memo = with_memo ? 1 : 0;
    el::Element_record whole = whole_record(drawing);
    const Host_result placed = element_store(host).create(whole, with_memo ? &memo : nullptr);
    // The memo is released whether or not the store took the drawing, and not before create has
    // read it.
    dispose_memo_record(memo);
    if (placed != api::err_ok)
        return api::Element_header{};
    // Only now is the GUID known: create has written it into the header.
    if (link)
        set_drawing_link(host, whole.header.guid, *link);
    return whole.header;
}

void set_drawing_link(Host& host, const api::Host_guid& drawing, Drawing_link link)
{
    links_of(host)[drawing] = std::move(link);
}

void remove_drawing_link(Host& host, const api::Host_guid& drawing)
{
    links_of(host).erase(drawing);
}

void install_drawing_links(Host& host)
{
    // The map is renewed before the handler that reads it is registered. The handler keeps the
    // host's address, so the host must outlive the registration.
    host.stores().renew<Drawing_links>();
    Host* self = &host;
    host.register_code(api::slot_host_database_call, api::fourcc("GDLN"),
                       [self](void* p1, void* p2, void*) { return answer_link(*self, p1, p2); });
}

} // namespace host

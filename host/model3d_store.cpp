// Slots 143 and 184: the 3D information of an element and the components of its bodies, the
// models kept per element and made again when what they were computed from changes, and the
// refusals a test asks for.

#include "host/element_store.h"
#include "host/model3d.h"
#include "host/wall_model3d.h"
#include "host/slot_groups.h"

#include <cstring>

namespace host
{

namespace api = platform::api;
namespace m3 = platform::api::model3d;

namespace
{

constexpr std::uint32_t wall_type = 1;
constexpr std::uint32_t window_type = 4;
constexpr std::uint32_t door_type = 5;

// The length prefix keeps neighbouring fields apart: "ab" then "c" gives 2:ab1:c, while "a" then
// "bc" gives 1:a2:bc.
void append_bytes(std::string& key, const void* bytes, std::size_t size)
{
    key.append(std::to_string(size)).push_back(':');
    key.append(static_cast<const char*>(bytes), size);
}

} // namespace

// Collects everything the model depends on, so that comparing two strings decides whether kept
// bodies still hold. An input that element_model starts to use must be added here too, or a change
// to it would leave stale bodies in place.
std::string Model3d_store::key_of(const Stored_element& element) const
{
    std::string key;
    append_bytes(key, &element.record, sizeof element.record);
    for (const auto& memo_field : element.memo.fields)
    {
        // An absent field leaves a dash and an empty one leaves 0:, so the two give different
        // keys.
        if (memo_field)
            append_bytes(key, memo_field->data(), memo_field->size());
        else
            key.push_back('-');
    }
    // The level comes from the project's story, so it can change while the element's own record
    // stays the same.
    const double level = story_level_of(host, element.record.header.story);
    append_bytes(key, &level, sizeof level);
    const std::uint32_t type = element.record.header.type;
    if (type == wall_type)
        key += wall_model_key(host, element); // the holes of its openings
    if (type == window_type || type == door_type)
    {
        // The opening's depth is its wall's thickness.
        el::Element_record wall;
        wall.header.type = wall_type;
        std::memcpy(&wall.header.guid, reinterpret_cast<const std::uint8_t*>(&element.record) + 272,
                    sizeof wall.header.guid);
        // The whole wall record goes in, so a change to the wall remakes the models of its
        // openings as well. With a null guid or a failed lookup the key simply carries no wall
        // part.
        if (!wall.header.guid.is_null() && element_store(host).get(wall) == 0)
            append_bytes(key, &wall, sizeof wall);
    }
    return key;
}

// Appends the bodies and returns their global number range; the bodies are moved out of the passed
// vector. With four bodies already stored, a model of two gets first 5 and last 6. An empty model
// gives last = first - 1, an empty range. The caller sets key or pinned and puts the entry into
// models.
Model3d_store::Kept_model Model3d_store::keep(const api::Host_guid& element,
                                              std::vector<Model_body>& model)
{
    Kept_model entry;
    entry.first = static_cast<std::int32_t>(bodies.size() + 1);
    for (Model_body& body : model)
    {
        bodies.push_back(std::make_shared<const Model_body>(std::move(body)));
        owners.push_back(element);
    }
    entry.last = static_cast<std::int32_t>(bodies.size());
    return entry;
}

// Frees the bodies but leaves their places in the list, since removing them would renumber the
// bodies of other elements. A dropped number finds null from then on, and a remade model gets new
// numbers at the end.
void Model3d_store::forget(const api::Host_guid& element)
{
    const auto kept = models.find(element);
    if (kept == models.end())
        return;
    // The element's old bodies are asked for no more.
    for (std::int32_t n = kept->second.first; n <= kept->second.last; ++n)
        bodies[std::size_t(n - 1)].reset();
    models.erase(kept);
}

// Pinned models win without a key check; otherwise a matching key returns the kept entry and a
// differing one drops the old bodies before computing new ones. The returned pointer refers into
// the map and holds until this element is forgotten.
const Model3d_store::Kept_model* Model3d_store::model_of(const Stored_element& element)
{
    const api::Host_guid guid = element.record.header.guid;
    const auto kept = models.find(guid);
    if (kept != models.end() && kept->second.pinned)
        return &kept->second;
    std::string key = key_of(element);
    if (kept != models.end() && kept->second.key == key)
        return &kept->second;
    forget(guid);
    auto model = element_model(host, element);
    // Counts attempts, including those that yield no model. Such a result is not kept, so the next
    // request computes and counts again.
    ++made;
    if (!model || model->empty())
        return nullptr;
    Kept_model entry = keep(guid, *model);
    entry.key = std::move(key);
    return &models.emplace(guid, std::move(entry)).first->second;
}

// The old entry has to go first, because emplace would not replace it. The key stays empty, as
// model_of returns a pinned entry before comparing keys.
void Model3d_store::pin_model(const api::Host_guid& element, std::vector<Model_body> model)
{
    forget(element);
    Kept_model entry = keep(element, model);
    entry.pinned = true;
    models.emplace(element, std::move(entry));
}

Host_result Model3d_store::info(std::uint32_t type, std::int32_t index, m3::Info_record* out)
{
    if (out == nullptr)
        return api::err_bad_argument;
    const Stored_element* element = element_store(host).find(type, index);
    if (element == nullptr)
        return api::err_not_found;
    const auto refusal = info_refusals.find(element->record.header.guid);
    // A remaining count of 0 means the refusal is used up; a positive count drops by one per
    // refused call, and a negative one is never changed, so it lasts until cleared or replaced.
    if (refusal != info_refusals.end() && refusal->second.second != 0)
    {
        const Host_result code = refusal->second.first;
        if (refusal->second.second > 0)
            --refusal->second.second;
        return code;
    }
    const Kept_model* model = model_of(*element);
    if (model == nullptr)
        return api::err_not_found;
    *out = m3::Info_record{};
    // These are global body numbers, inclusive at both ends, to be passed on as the index of a
    // type 1 component request.
    out->first_body = model->first;
    out->last_body = model->last;
    return api::err_ok;
}

// Goes by owners, which keeps its entries when a model is forgotten. Number 0, meaning no body has
// been asked for yet, belongs to no element.
bool Model3d_store::in_element(std::int32_t body, const api::Host_guid& element) const
{
    return body >= 1 && std::size_t(body) <= owners.size() &&
           owners[std::size_t(body - 1)] == element;
}

// Refusals are tried in the order they were added; the first that matches answers, and only its
// count is reduced. Returns 0 when none applies.
Host_result Model3d_store::refused(const m3::Component_record& record)
{
    for (Refusal& refusal : refusals)
    {
        if (refusal.times == 0 || refusal.type != record.type)
            continue;
        bool hit = false;
        const auto index = static_cast<std::int32_t>(record.index);
        if (!refusal.element)
        {
            hit = refusal.index == index;
        }
        else if (record.type == m3::component_body)
        {
            const auto kept = models.find(*refusal.element);
            // Turns the element's own body count into a global number: with first 5 and last 6,
            // refusal index 2 hits body 6. Index 3 would give 7, which the upper bound keeps from
            // hitting another element's body. Nothing matches until the element has a kept model.
            hit = kept != models.end() && index == kept->second.first + refusal.index - 1 &&
                  index <= kept->second.last;
        }
        else
        {
            hit = refusal.index == index && in_element(current, *refusal.element);
        }
        if (!hit)
            continue;
        if (refusal.times > 0)
            --refusal.times;
        return refusal.code;
    }
    return 0;
}

// Answers from bodies that already have numbers and computes no model itself, so slot 143 or a pin
// has to come first. Other component types depend on the last successful body request, except
// materials.
Host_result Model3d_store::component(m3::Component_record* record)
{
    if (record == nullptr)
        return api::err_bad_argument;
    if (const Host_result code = refused(*record))
        return code;
    const std::uint32_t type = record->type;
    const std::uint32_t index = record->index;
    if (type == m3::component_body)
    {
        const Model_body* found = body(static_cast<std::int32_t>(index));
        if (found == nullptr)
            return api::err_not_found;
        // Set only once the body is found and not refused, so a failed request leaves the previous
        // body current for the requests that follow.
        current = static_cast<std::int32_t>(index);
        m3::Body_component out;
        out.index = static_cast<std::int32_t>(index);
        out.min_x = found->min[0];
        out.min_y = found->min[1];
        out.min_z = found->min[2];
        out.max_x = found->max[0];
        out.max_y = found->max[1];
        out.max_z = found->max[2];
        out.polygon_count = static_cast<std::int32_t>(found->polygons.size());
        m3::component_from(*record, out);
        return api::err_ok;
    }
    // Handled before the current body is looked up, so materials answer even when no body has been
    // asked for.
    if (type == m3::component_material)
    {
        // Every material index answers; the carried value is the index itself.
        m3::Material_component out;
        out.index = index;
        out.carried_20 = static_cast<std::uint16_t>(index);
        m3::component_from(*record, out);
        return api::err_ok;
    }
    const Model_body* within = body(current);
    // Null covers both no body asked for yet and a current body that was dropped when its model
    // was remade. Index 0 must be turned away here, since the unsigned subtraction below would
    // wrap round.
    if (within == nullptr || index == 0)
        return api::err_not_found;
    const std::size_t at = index - 1;
    switch (type)
    {
    case m3::component_polygon:
    {
        if (at >= within->polygons.size())
            return api::err_not_found;
        const Model_polygon& polygon = within->polygons[at];
        m3::Polygon_component out;
        out.index = index;
        out.carried_16 = polygon.carried_16;
        out.material = polygon.material;
        out.vector = polygon.vector;
        // Both are positions for polygon edge requests, not edge numbers; the caller walks from
        // first to last to collect the loop.
        out.first_edge = polygon.first_edge;
        out.last_edge = polygon.last_edge;
        m3::component_from(*record, out);
        return api::err_ok;
    }
    case m3::component_polygon_edge:
    {
        if (at >= within->polygon_edges.size())
            return api::err_not_found;
        m3::Polygon_edge_component out;
        out.index = index;
        // Passed on with its sign, so the caller needs the absolute value for the edge request and
        // must treat 0 as a break between contours.
        out.edge = within->polygon_edges[at];
        m3::component_from(*record, out);
        return api::err_ok;
    }
    case m3::component_edge:
    {
        if (at >= within->edges.size())
            return api::err_not_found;
        m3::Edge_component out;
        out.index = index;
        out.first_vertex = within->edges[at].first;
        out.second_vertex = within->edges[at].second;
        m3::component_from(*record, out);
        return api::err_ok;
    }
    case m3::component_vertex:
    case m3::component_vector:
    {
        const auto& points = type == m3::component_vertex ? within->vertices : within->vectors;
        if (at >= points.size())
            return api::err_not_found;
        m3::Point_component out;
        // Vertices and vectors share this record, so the type has to be set to tell them apart.
        out.type = type;
        out.index = index;
        out.x = points[at].x;
        out.y = points[at].y;
        out.z = points[at].z;
        m3::component_from(*record, out);
        return api::err_ok;
    }
    // Reached only with a current body and a nonzero index; without them an unknown type gets
    // err_not_found instead.
    default:
        return api::err_bad_argument;
    }
}

const Model_body* Model3d_store::body(std::int32_t number) const
{
    if (number < 1 || std::size_t(number) > bodies.size())
        return nullptr;
    return bodies[std::size_t(number - 1)].get();
}

// Replaces an earlier refusal of the same element, including what was left of its count.
void Model3d_store::refuse_info(const api::Host_guid& element, Host_result code, int times)
{
    info_refusals[element] = {code, times};
}

// Adds to the list without replacing anything, so an earlier refusal of the same component answers
// first until its count is used up.
void Model3d_store::refuse_component(std::uint32_t type, std::int32_t index, Host_result code,
                                     int times, std::optional<api::Host_guid> element)
{
    Refusal refusal;
    refusal.type = type;
    refusal.index = index;
    refusal.code = code;
    refusal.times = times;
    refusal.element = element;
    refusals.push_back(refusal);
}

void Model3d_store::clear_refusals()
{
    info_refusals.clear();
    refusals.clear();
}

// ---- The store of a host and its slots.

namespace
{

Host_result call_143(std::uint32_t type, std::int32_t index, m3::Info_record* info)
{
    Host* host = record_slot_call(api::slot_host_call_143, "host_call_143");
    return host == nullptr ? api::err_no_host : model3d_store(*host).info(type, index, info);
}

Host_result call_184(m3::Component_record* record)
{
    Host* host = record_slot_call(api::slot_host_3d_call_184, "host_3d_call_184");
    return host == nullptr ? api::err_no_host : model3d_store(*host).component(record);
}

} // namespace

Model3d_store& model3d_store(Host& host)
{
    return host.stores().get<Model3d_store>(host);
}

void reset_model3d_store(Host& host)
{
    host.stores().renew<Model3d_store>(host);
}

// The two slots work as a pair: 143 hands out body numbers and 184 answers for them, so both go
// through model3d_store to reach their state.
void install_model3d_slots(Host& host)
{
    reset_model3d_store(host);
    host.set_slot_typed<api::slot_host_call_143>(call_143);
    host.set_slot_typed<api::slot_host_3d_call_184>(call_184);
}

} // namespace host

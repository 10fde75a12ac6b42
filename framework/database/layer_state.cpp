/*
 * Notes the project's layer settings, as the number of the active combination or else as a list of
 * layer flags, and can bring them back. The constructor takes the snapshot and the destructor
 * restores it on request; in between, the caller may change the layers. The combination number
 * decides the way back: above 0 it alone is used, otherwise the list is. Layers are reached
 * through the project's specification, whose cursor the walk over all layers moves.
 */
#include "framework/database/layer_state.h"

#include "framework/base/host_api.h"
#include "framework/base/project_services.h"
#include "framework/database/attribute_layer.h"
#include "framework/database/specification.h"
#include "platform/api/fourcc.h"
#include "platform/api/project_records.h"

#include <memory>

namespace Archi_frame
{

namespace api = platform::api;

namespace
{

constexpr std::uint32_t layer_type = 2;

Archi_specification* project_specification()
{
    Archi_project_services* context = Archi_project_services::current();
    return context == nullptr ? nullptr : context->get_specification();
}

// Calls `visit` with every layer of the project, in the cursor's order.
template <typename Visit> void for_each_layer(Archi_specification& specification, Visit visit)
{
    if (!specification.set_type(layer_type))
        return;
    do
    {
        // The wrapper lives for one round only, so a visitor must not keep the reference.
        std::unique_ptr<Archi_attribute> attribute(specification.make_attribute());
        if (auto* layer = dynamic_cast<Archi_layer*>(attribute.get()))
            visit(*layer);
    } while (specification.next());
}

} // namespace

Archi_layer_snapshot::Archi_layer_snapshot(bool restore_at_end) : restore(restore_at_end)
{
    take();
}

Archi_layer_snapshot::~Archi_layer_snapshot()
{
    if (restore)
        put_back();
}

bool Archi_layer_snapshot::take()
{
    // Reset first, so that the number from an earlier take cannot survive a call that writes
    // nothing.
    combination = 0;
    // A list from an earlier take may remain here; put_back ignores it while the combination is
    // above 0.
    if (host_environment_call(api::fourcc("GCLC"), &combination) == api::err_ok && combination > 0)
        return true;
    layer_states.clear();
    if (Archi_specification* specification = project_specification())
        for_each_layer(*specification,
                       [&](Archi_layer& layer) {
                           layer_states.push_back({layer.get_index(), layer.get_flags()});
                       });
    return true;
}

bool Archi_layer_snapshot::put_back()
{
    if (combination > 0)
        return host_environment_call(api::fourcc("CCLC"), &combination) == api::err_ok;
    // This may be null, but get_layer then finds no layer either and store is not reached.
    Archi_specification* specification = project_specification();
    bool all_stored = true;
    for (const Layer_state& state : layer_states)
    {
        std::unique_ptr<Archi_layer> layer(get_layer(state.index));
        // Layers whose flags still match are not stored again.
        if (layer == nullptr || layer->get_flags() == state.flags)
            continue;
        layer->set_flags(state.flags);
        // A layer that cannot be stored does not keep the later ones as the tool left them.
        if (!layer->store(specification))
            all_stored = false;
    }
    return all_stored;
}

Archi_layer* Archi_layer_snapshot::get_layer(std::int16_t index)
{
    Archi_specification* specification = project_specification();
    if (specification == nullptr)
        return nullptr;
    std::unique_ptr<Archi_attribute> attribute(specification->get_attribute(index, layer_type));
    auto* layer = dynamic_cast<Archi_layer*>(attribute.get());
    // Ownership passes to the caller only if the cast succeeds; an attribute of another class is
    // freed on return.
    if (layer != nullptr)
        attribute.release();
    return layer;
}

// The noted state is not touched, so put_back can still undo this.
void Archi_layer_snapshot::show_and_unlock_all()
{
    Archi_specification* specification = project_specification();
    if (specification == nullptr)
        return;
    for_each_layer(*specification,
                   [&](Archi_layer& layer)
                   {
                       layer.show(specification);
                       layer.unlock(specification);
                   });
}

} // namespace Archi_frame

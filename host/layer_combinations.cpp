/*
 * Keeps the number of the layer combination in force for each host and switches it by copying the
 * combination's recorded flags into the layers. Installing the slots starts a fresh state and
 * registers two calls, one that reads the number and one that leads to make_current. Inside an
 * open undo step the number being replaced is noted under that step, and undoing the step takes it
 * from there. The layers' flags are not put back here: they are changed through the project store
 * under the same step number.
 */
#include "host/layer_combinations.h"

#include "host/host.h"
#include "host/project_store.h"
#include "platform/api/fourcc.h"
#include "platform/api/slots.h"

#include <cstring>
#include <map>
#include <vector>

namespace host
{

namespace api = platform::api;
namespace pr = platform::api::project;

namespace
{

constexpr std::uint32_t layer_type = 2;
constexpr std::uint32_t combination_type = 8;

struct Combination_host
{
    std::int16_t current = 0;
    // The combination in force before each undoable step that changed it.
    std::map<std::size_t, std::int16_t> before_step;
};

Combination_host& combination_state(Host& host)
{
    return host.stores().get<Combination_host>();
}

// Every layer the combination names takes its flags there; a layer since deleted is passed by.
Host_result make_current(Host& host, std::int16_t combination)
{
    Project_store& store = project_store(host);
    pr::Attribute_definition definition;
    const Host_result read = store.read_definition(combination_type, combination, &definition);
    if (read != api::err_ok)
    {
        // The definition is disposed of after a failed read as well. The current combination and
        // the layers stay as they were.
        Project_store::dispose_definition(&definition);
        return read;
    }
    std::vector<pr::Layer_state_record> states;
    if (definition.layer_states != nullptr)
    {
        // The handle holds bare records one after another, so its size in bytes gives their
        // number. They are copied out because the definition is disposed of before they are used.
        states.resize(std::size_t(BMGetHandleSize(definition.layer_states)) /
                      sizeof(pr::Layer_state_record));
        if (!states.empty())
            std::memcpy(states.data(), *definition.layer_states,
                        states.size() * sizeof(pr::Layer_state_record));
    }
    Project_store::dispose_definition(&definition);
    // The layers' flags go back with an undone step through the attribute journal.
    const std::size_t step = host.undo_step_open() ? host.undo_steps().size() : 0;
    for (const pr::Layer_state_record& state : states)
    {
        pr::Attribute_record layer;
        layer.type = layer_type;
        layer.index = state.layer;
        // A layer whose flags already match is skipped too, so the store gets no change that
        // changes nothing.
        if (store.attribute_get(&layer) != api::err_ok || layer.flags == state.flags)
            continue;
        layer.flags = state.flags;
        store.attribute_change(&layer, step);
    }
    Combination_host& self = combination_state(host);
    // emplace keeps the first number noted for a step: going from 0 to 4 to 7 within step 3 leaves
    // 0, the one to return to. Step 0 means that no step is open, and nothing is noted.
    if (step != 0)
        self.before_step.emplace(step, self.current);
    self.current = combination;
    return api::err_ok;
}

} // namespace

std::int16_t& current_layer_combination(Host& host)
{
    return combination_state(host).current;
}

void undo_layer_combination_changes(Host& host, std::size_t step)
{
    Combination_host& self = combination_state(host);
    const auto noted = self.before_step.find(step);
    if (noted == self.before_step.end())
        return;
    self.current = noted->second;
    // The note must go, or a later step with the same number could not note its own, as emplace
    // does not overwrite.
    self.before_step.erase(noted);
}

void install_layer_combination_slots(Host& host)
{
    host.stores().renew<Combination_host>();
    // The registered calls hold this pointer, so the host must outlive them and stay at its
    // address.
    Host* self = &host;
    host.register_code(api::slot_host_environment_call, api::fourcc("GCLC"),
                       [self](void* p1, void*, void*)
                       {
                           if (p1 == nullptr)
                               return api::err_bad_argument;
                           *static_cast<std::int16_t*>(p1) = current_layer_combination(*self);
                           return api::err_ok;
                       });
    host.register_code(api::slot_host_environment_call, api::fourcc("CCLC"),
                       [self](void* p1, void*, void*)
                       {
                           if (p1 == nullptr)
                               return api::err_bad_argument;
                           return make_current(*self, *static_cast<const std::int16_t*>(p1));
                       });
}

} // namespace host

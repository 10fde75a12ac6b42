#pragma once

// A layer combination: the states of its layers, read from the host's definition on first use
// and handed out by position.

#include "framework/database/attribute_family.h"
#include "platform/api/attribute_records.h"

#include <cstdint>
#include <vector>

namespace Archi_frame
{

// The state of one layer in a combination: the host's 8-byte entry, carried unchanged.
class Archi_layer_state
{
  public:
    Archi_layer_state() = default;
    explicit Archi_layer_state(const platform::api::project::Layer_state_record& entry)
        : entry(entry)
    {
    }
    Archi_layer_state(const Archi_layer_state& other) = default;
    Archi_layer_state& operator=(const Archi_layer_state& other) = default;
    virtual ~Archi_layer_state() = default;

    const platform::api::project::Layer_state_record& get_entry() const { return entry; }

  private:
    platform::api::project::Layer_state_record entry;
};

class Archi_layer_combo : public Archi_attribute_family<Archi_layer_combo, 8, 304>
{
  public:
    Archi_layer_combo() = default;
    Archi_layer_combo(const Attribute_record& record, Archi_database* owner);
    // A copy of a combination whose states were read does not read them again.
    Archi_layer_combo(const Archi_layer_combo& other) = default;
    Archi_layer_combo& operator=(const Archi_layer_combo& other) = default;

    // Reads the layer states once; throws Archi_exception "Error retrieving layer combination
    // memo data." when the definition cannot be read (the host refuses, gives no states, or
    // fewer than the type record counts), keeping nothing, so that the next call tries again.
    bool load_layers();
    // The state at the 0-based index; Archi_except_badindex ("Archi_layer_combo::layer")
    // outside the states.
    const Archi_layer_state& layer(std::int32_t index);
    // The layer-state count of the type record.
    std::int16_t state_count() const;

  private:
    std::vector<Archi_layer_state> states;
};

} // namespace Archi_frame

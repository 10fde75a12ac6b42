#pragma once

// The user's layer settings kept over a tool's run: the layer combination in force, or else
// every layer's flags, put back when the snapshot ends (with the restore flag set).

#include <cstdint>
#include <vector>

namespace Archi_frame
{

class Archi_layer;

class Archi_layer_snapshot
{
  public:
    struct Layer_state
    {
        std::int16_t index = 0;
        std::uint16_t flags = 0; // 1 hidden, 2 locked
    };

    // Notes the state at once; only with `restore` set does the end write anything.
    Archi_layer_snapshot() : Archi_layer_snapshot(false) {}
    explicit Archi_layer_snapshot(bool restore);
    Archi_layer_snapshot(const Archi_layer_snapshot&) = delete;
    Archi_layer_snapshot& operator=(const Archi_layer_snapshot&) = delete;
    ~Archi_layer_snapshot();

    // Notes the combination in force ('GCLC'), or, with none (or a refused read), every layer's
    // index and flags. Always true.
    bool take();
    // Makes the noted combination current again ('CCLC'), or writes back every noted layer
    // whose flags changed; layers since deleted are passed by, later ones not touched. False
    // when the host refused the combination or any layer's store; the other layers are still
    // restored.
    bool put_back();
    // A new wrapper (the caller's) of the project's layer of that index; null when none.
    Archi_layer* get_layer(std::int16_t index);
    // Shows and unlocks every layer of the project.
    void show_and_unlock_all();

    std::int16_t get_combination() const { return combination; }
    const std::vector<Layer_state>& get_layer_states() const { return layer_states; }

  private:
    std::vector<Layer_state> layer_states;
    bool restore = false;
    std::int16_t combination = 0;
};

} // namespace Archi_frame

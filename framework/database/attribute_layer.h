#pragma once

// A layer: its flags (hidden, locked) switched one at a time, each switch written into the
// project only when it changes the flag.

#include "framework/database/attribute_family.h"

namespace Archi_frame
{

class Archi_layer : public Archi_attribute_family<Archi_layer, 2, 304>
{
  public:
    // A new layer: the type record zeroed but for the new-layer mark after the header.
    Archi_layer();
    Archi_layer(const Attribute_record& record, Archi_database* owner);
    Archi_layer(const Archi_layer& other) = default;
    Archi_layer& operator=(const Archi_layer& other) = default;

    bool is_hidden() const;
    bool is_locked() const;
    // Each answers the store's result when the flag changes, and false, writing nothing, when
    // the layer already is so.
    bool show(Archi_database* database);
    bool hide(Archi_database* database);
    bool lock(Archi_database* database);
    bool unlock(Archi_database* database);

    // A new layer in the project from the record's header; the new layer's wrapper (the
    // caller's), or null when the host refuses.
    static Archi_layer* create_from_record(const Attribute_record& record, Archi_database* owner);

  private:
    bool switch_flag(std::uint16_t flag, bool on, Archi_database* database);
};

} // namespace Archi_frame

#pragma once

// Cameras (element type 26): the first 408 bytes of the host's record, carried as they are. A
// camera has no memo, no attribute fields and no geometry of its own here; it can be read,
// copied, stored and created like every other element.

#include "framework/elements/record_element.h"

#include "platform/api/drawing_records.h"

#include <memory>

namespace Archi_frame
{

class Archi_camera : public Archi_memoless_element<platform::api::element::Camera_record, 26>
{
  public:
    // A new camera of the type alone: the host's defaults are not asked.
    Archi_camera() : Archi_memoless_element(false) {}
    Archi_camera(const Element_record& record, Archi_drawing* drawing, const Part_reference* part)
        : Archi_memoless_element(record, drawing, part)
    {
    }
    Archi_camera(const Archi_camera& other) = default;
    ~Archi_camera() override = default;

    static std::unique_ptr<Archi_element> make(const Element_record& record, Archi_drawing* drawing,
                                               const Part_reference* part)
    {
        return std::make_unique<Archi_camera>(record, drawing, part);
    }
};

} // namespace Archi_frame

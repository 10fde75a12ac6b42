#pragma once

// The openings that stand in a wall: doors and windows are library parts placed in a wall, so
// the joinery derives from Archi_lib_part and declares what every opening answers (its record
// fields, its placement in the owner wall, a copy placed into another wall). Archi_opening
// holds the record they share; Archi_door and Archi_window are the host's types 5 and 4.
//
// elevation_outlines works out the holes the opening cuts into a wall face: it places a
// temporary wall on layer 1 a little longer than the opening reaches and 2.0 higher than it,
// a copy of the opening in it at bottom level 1.0, cuts the temporary wall's 3D model along
// its reference line and answers the holes of that section moved to the opening's own bottom
// level (the outer outline of the face is dropped). The temporary wall leaves the project on
// every path, an exception included, and takes the copy with it.

#include "framework/geometry/poly_collection.h"
#include "framework/libpart/lib_part.h"

#include <cstdint>
#include <memory>

namespace Archi_frame
{

class Archi_point;

class Archi_joinery : public Archi_lib_part
{
  public:
    // A new element of host type 0; the concrete class sets nothing else through it.
    Archi_joinery();
    // A new element of the type (doors 5, windows 4), nothing fetched from the host.
    explicit Archi_joinery(std::uint32_t type);
    // An element read from the project, with its part's index.
    Archi_joinery(const Element_header& header, std::uint32_t index, Archi_drawing* drawing,
                  const Part_reference* part);
    // The library-part element copied (parameters cloned, no gables) and the loaded flag.
    Archi_joinery(const Archi_joinery& other);
    ~Archi_joinery() override;

    // The element as a joinery; null for null or an element that is neither door nor window.
    static Archi_joinery* cast(Archi_element* element);

    // ---- What every opening answers.
    // A heap copy by the concrete class's copy constructor; the caller owns it.
    virtual std::unique_ptr<Archi_joinery> clone() const = 0;
    // Places a copy of the opening as a new element in the wall of the GUID (the null GUID: in
    // the opening's own wall); the caller owns the object answered; null when it fails.
    virtual std::unique_ptr<Archi_joinery> place_copy(const Host_guid& wall) = 0;
    virtual Host_guid get_owner_guid() const = 0;
    // The bottom level field itself; the argument is not used.
    virtual double& bottom_level_ref(std::int32_t unused = 0) = 0;
    virtual double width() const = 0;
    virtual double height() const = 0;
    virtual double position() const = 0;
    virtual std::uint8_t get_flip_2() const = 0;
    // The reference point (the middle of the opening in the middle of the wall's thickness), the
    // wall's direction angle and the half extents of the opening's box; false when the owner
    // wall cannot be had or has no length in plan (the outputs then stay as they were).
    virtual bool get_placement(Archi_point& reference, double& angle,
                               Archi_point& half_extents) = 0;
    virtual void set_flip_2(std::uint8_t value) = 0;
    virtual bool get_flip_1() const = 0;
    virtual void set_flip_1(std::uint8_t value) = 0;
    // Neither marks the opening modified.
    virtual void set_position(double value) = 0;
    virtual void set_bottom_level(double value) = 0;
    virtual double bottom_level() const = 0;
    virtual double value_152() const = 0;
    virtual bool is_flip_1() const = 0;
    // The values at 160, 176, 184 and 168 while the gate byte is set, else 0.0.
    virtual double gated_value_160() const = 0;
    virtual double gated_value_176() const = 0;
    virtual double gated_value_184() const = 0;
    virtual double gated_value_168() const = 0;

    // The holes the opening cuts into a wall's elevation at its own height, each oriented
    // with code 2; empty when the temporary wall or the copy cannot be placed.
    Archi_poly_collection elevation_outlines();
};

} // namespace Archi_frame

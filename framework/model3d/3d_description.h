#pragma once

// The 3D description every element carries: the bodies the host's 3D model holds for it, read
// on first use, and the questions asked of them with a vertical plane: the outlines in which the
// plane cuts them (plan polygons in the plane's x and height), their extent along the plane, and
// whether the plane touches them at all.
//
// The host gives a window's or a door's bodies in the opening's own frame; load places them into
// the wall that owns the opening (story level + wall base + the opening's height offset, the
// wall plane through its reference points). When the opening or its wall cannot be read the
// bodies stay as the host gave them and the description still counts as loaded.
//
// A load starts from no bodies, so a load that failed once and is tried again does not keep the
// bodies of the failed attempt beside the new ones.
//
// A slice is the short-lived copy of the bodies moved into a plane's frame (the plane y = 0,
// x along it, z the height) and shifted along x; the description's own bodies are never moved by
// a cut.

#include "framework/geometry/plane.h"
#include "framework/model3d/3d_body.h"

#include <cstdint>
#include <vector>

namespace Archi_frame
{

class Archi_box;
class Archi_matrix;
class Archi_point;
class Archi_polygon;
class Archi_poly_collection;

class Archi_3d_description
{
  public:
    class slice
    {
      public:
        // Copies the bodies and moves them into the plane's frame, shifted along x.
        slice(const std::vector<Archi_3d_body>& bodies, const Archi_plane& plane, double shift);
        virtual ~slice() = default;

        double get_shift() const { return shift; }
        const std::vector<Archi_3d_body>& get_bodies() const { return bodies; }

        // The edges meeting the plane (class 2, 3 or 4), bodies and edges in order.
        std::vector<const Archi_3d_edge*> meeting_edges() const;

      private:
        double shift = 0.0;
        std::vector<Archi_3d_body> bodies;
    };

    Archi_3d_description() = default;
    Archi_3d_description(const Archi_3d_description& other) = default;
    Archi_3d_description& operator=(const Archi_3d_description& other);
    virtual ~Archi_3d_description() = default;

    bool is_loaded() const { return loaded; }
    const std::vector<Archi_3d_body>& get_bodies() const { return bodies; }

    // Reads the element's bodies (slots 143 and 184); false when the host refuses the 3D
    // information or any body, the description then holding the bodies read so far and
    // staying unloaded. Windows and doors (types 4, 5) are placed into their wall.
    bool load(std::int32_t database_index, std::uint32_t type);

    Archi_3d_description& operator+=(const Archi_point& offset);
    Archi_3d_description& operator-=(const Archi_point& offset);
    Archi_3d_description& operator*=(const Archi_matrix& matrix);

    // The closed outlines of the cut; an outline inside an earlier one becomes its hole, and at
    // the end every polygon inside another becomes that one's hole. False, the collection
    // untouched, when no edge meets the plane; false, keeping what was found, when an outline
    // cannot be closed.
    bool cut_by_plane(Archi_plane plane, Archi_poly_collection& out, double shift) const;
    // As cut_by_plane, but each new outline also takes the earlier polygons inside it as its
    // holes, and there is no final pass.
    bool cut_by_plane_nested(Archi_plane plane, Archi_poly_collection& out, double shift) const;
    // The extent of every body edge's first vertex along the plane (x) and in height (y); false,
    // the box untouched, without edges.
    bool cut_bounds(Archi_plane plane, Archi_box& out, double shift) const;
    // Whether any edge crosses or touches the plane.
    bool is_cut_by(Archi_plane plane) const;

    // "3d description : ", then the bodies one level deeper.
    void dump(std::uint32_t level) const;

  private:
    bool place_opening(std::int32_t database_index, std::uint32_t type);
    bool cut(const Archi_plane& plane, Archi_poly_collection& out, double shift, bool nested) const;

    bool loaded = false;
    std::vector<Archi_3d_body> bodies;
};

} // namespace Archi_frame

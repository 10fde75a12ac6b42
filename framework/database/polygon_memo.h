#pragma once

// The memo mix-in of the elements whose plan outline lives in the element memo (slabs, meshes,
// zones, roofs, hatches, ...): one polygon, read from the memo's coordinate, arc, vertex-id and
// height handles when the element is loaded and written back into them when it is stored. The
// element class that combines it implements the memo protocol with these two conversions.

#include "framework/database/memo.h"
#include "framework/geometry/polygon.h"
#include "platform/api/element_records.h"

namespace Archi_frame
{

using Polygon_counts = platform::api::element::Polygon_counts;

class Archi_polygon_memo : public virtual Archi_memo
{
  public:
    // An empty polygon, not loaded.
    Archi_polygon_memo();
    Archi_polygon_memo(const Archi_polygon_memo& other);
    Archi_polygon_memo& operator=(const Archi_polygon_memo& other);
    ~Archi_polygon_memo() override;

    // The held outer contour has a vertex; does not load.
    bool has_polygon() const { return polygon.is_valid(); }
    // The held polygon once the memo is loaded, null when loading fails; the memo keeps it.
    Archi_polygon* get_polygon();
    // Loads first, so a later load cannot overwrite it, then holds a copy of the polygon. An
    // empty polygon is ignored.
    void set_polygon(const Archi_polygon& replacement);

    // Builds the polygon from the memo: contours are found by their closing points (a repeat of
    // the first vertex), arcs matched in order by the point they begin at, a point repeating an
    // earlier vertex of its contour skipped. False, keeping the held polygon, for counts below
    // 1, a handle too short for its counts (coordinates needed; ids, heights and arcs
    // optional), a contour that does not close or fewer points than a declared contour needs;
    // points left over after the declared contours cost the last of them.
    bool read_memo(const Polygon_counts& counts, const Memo_record& memo);
    // Writes the polygon into new handles of the memo (coordinates, contour ends, arcs, and
    // with the flags vertex ids and heights), each contour closed by a repeat of its first
    // point and the ids numbered afresh. The handles are the caller's. False, writing nothing,
    // for an empty polygon or when a handle cannot be had.
    bool write_memo(Polygon_counts& counts, Memo_record& memo, bool with_ids,
                    bool with_heights) const;

  protected:
    Archi_polygon polygon;
};

} // namespace Archi_frame

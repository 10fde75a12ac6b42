#pragma once

// The cutter of hatches: it takes a hatch's outline with its holes and makes a new hatch for a
// piece, a copy of the attached one with the piece as its outline and no placement, so that
// storing it creates a new element. A hatch hands one out through make_cutter.

#include "framework/elements/poly_cutter.h"

#include <cstdint>
#include <memory>

namespace Archi_frame
{

class Archi_hatch;

class Archi_hatch_cutter : public Archi_poly_cutter
{
  public:
    Archi_hatch_cutter() = default;

    // False for an element that is no hatch (then none is attached) and for a hatch whose
    // outline cannot be loaded. A second attach without reset adds to the contours held.
    bool attach(Archi_element* element) override;
    // A new hatch for the piece, owned by the caller; the attached hatch is unchanged. Null
    // without an attached hatch or without such a piece.
    std::unique_ptr<Archi_element> cut(std::int32_t side, std::int32_t index) override;
    std::int32_t piece_count(std::int32_t side) override;

    Archi_hatch* get_hatch() const { return hatch; }

  private:
    Archi_hatch* hatch = nullptr;
};

} // namespace Archi_frame

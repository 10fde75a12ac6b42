#pragma once

// The memo mix-in of the elements that carry gables (walls, beams, columns, library-part
// elements). Gables are kept as the host's opaque 88-byte records and handed back unchanged,
// so an element read and written back keeps them.

#include "framework/database/memo.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Archi_frame
{

class Archi_gable_memo : public virtual Archi_memo
{
  public:
    using Gable = std::array<std::uint8_t, 88>;

    Archi_gable_memo();
    Archi_gable_memo(const Archi_gable_memo& other);
    Archi_gable_memo& operator=(const Archi_gable_memo& other);
    ~Archi_gable_memo() override;

    // The gable part of an unplaced element's defaults: nothing to do, true.
    bool load_defaults() { return true; }
    // The records of the memo's gable handle, one per whole 88 bytes; a null handle leaves the
    // list as it was. Never fails.
    bool read_memo(const Memo_record& memo);
    // A new handle of the records in order into the memo's gable field (a 0-byte handle when
    // there are none); the caller owns it. False when the handle cannot be had.
    bool write_memo(Memo_record& memo) const;
    void clear_gables() { gables.clear(); }
    const std::vector<Gable>& get_gables() const { return gables; }

  protected:
    std::vector<Gable> gables;
};

} // namespace Archi_frame

#pragma once

// A memo class of the framework cut off from the host: it counts as loaded, never reads from
// the host and exports nothing, so a fuzz target drives its readers and writers alone.

#include "framework/database/memo.h"

namespace fuzz
{

template <class Memo> class Detached_memo : public Memo
{
  public:
    bool ensure_loaded() override { return true; }
    bool reload() override { return true; }
    bool load_from_host() override { return true; }
    bool export_memo(Archi_frame::Memo_record&) override { return false; }
};

} // namespace fuzz

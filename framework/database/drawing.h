#pragma once

// The cursor over the host's element database: here the cached copy of the host's selection
// and the rebuilds of the view and the model.

#include "framework/database/database.h"
#include "platform/api/records.h"

#include <cstdint>
#include <set>

namespace Archi_frame
{

class Archi_drawing : public Archi_database
{
  public:
    // The value is kept for the caller; with `empty` set the cursor starts on nothing.
    Archi_drawing(Archi_project_context* owner, std::uint32_t value, bool empty);
    ~Archi_drawing() override;

    std::uint32_t get_value() const { return value; }
    bool is_empty_start() const { return empty; }

    // Reads the host's selection into a set of element GUIDs; false, with no cache, when the
    // host answers an error or nothing is selected.
    virtual bool cache_selection();
    // Drops the cached copy of the selection, if there is one.
    virtual void clear_selection_cache();
    bool has_selection_cache() const { return selection_cached; }
    bool is_in_selection_cache(const platform::api::Host_guid& guid) const;
    const std::set<platform::api::Host_guid>& get_selection_cache() const { return selection; }

    // The host redraws the current database view ('RBDB'); the answer is not looked at.
    void rebuild_database();
    // The host rebuilds the model ('RBLD'); the answer is not looked at.
    void rebuild();

  private:
    std::uint32_t value;
    bool empty;
    bool selection_cached = false;
    std::set<platform::api::Host_guid> selection;
};

} // namespace Archi_frame

#pragma once

// A tool's working set of element objects: one pick per element object, mirrored into the
// host's selection on request. The selection always owns its picks; it owns the element objects
// too while its owns-elements flag is set, and then deletes each of them exactly once when it
// lets go of them (clearing, cutting chosen or unchosen picks), never one that a remaining pick
// still points at.

#include "framework/database/pick.h"

#include <cstdint>
#include <vector>

namespace Archi_frame
{

class Archi_drawing;
class Archi_element;

class Archi_select
{
  public:
    // The owner is the drawing whose get_selection takes the selection, or null.
    explicit Archi_select(Archi_drawing* owner = nullptr, std::int32_t capacity = 20);
    Archi_select(const Archi_select&) = delete;
    Archi_select& operator=(const Archi_select&) = delete;
    virtual ~Archi_select();

    // Empties the host's selection first when asked; then deletes every pick, and the element
    // objects while the selection owns them.
    virtual void clear(bool host_first);
    // A new pick for the element, added (and selected in the host when asked); true also when no
    // pick could be made.
    virtual bool add_element(Archi_element* element, bool select);
    // Takes the pick over; a null pick is ignored.
    virtual void add_reference(Archi_pick* pick, bool select);
    // Removes the first pick for an element of the same type and database index; false for none.
    virtual bool remove_matching(const Archi_element& element, bool deselect);
    // Removes (and deletes) the pick at the index, never its element; with deselect the host's
    // answer to the deselection counts. False for an index not below the size.
    virtual bool remove_at(std::int32_t index, bool deselect);
    virtual std::int32_t size() const { return std::int32_t(picks.size()); }
    virtual bool host_select();
    virtual bool host_deselect();
    virtual void release_ownership() { owns_elements = false; }
    virtual void take_ownership() { owns_elements = true; }
    // The pick at the index (0 to size - 1); null outside.
    virtual Archi_pick* at(std::int32_t index) const;
    // Takes the other selection's element objects over: the other releases them and this
    // selection gets a pick for each.
    virtual Archi_select& append(Archi_select& other);

    // Deletes every element from the project with one host call (whose answer is not looked
    // at), then clears without the host.
    void delete_all();
    void set_all_chosen(bool chosen);
    // Keep only the unchosen (drop) or chosen (keep) picks; the others are deleted, with their
    // element objects by the rule of clear.
    void drop_chosen();
    void keep_chosen();

    bool owns() const { return owns_elements; }
    Archi_drawing* get_owner() const { return owner; }

  private:
    bool mirror(std::uint32_t add) const;
    // Deletes picks[from..] and the element objects they free, then cuts them off.
    void cut_from(std::size_t from);

    std::vector<Archi_pick*> picks;
    Archi_drawing* owner = nullptr;
    bool owns_elements = true;
};

} // namespace Archi_frame

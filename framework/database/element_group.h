#pragma once

// The system's copy of one group of elements in the host: the group's GUID, its members as an
// ordered list of element GUIDs and the user data it carries. A group the host knows (made
// from its GUID) reads its user data on first need; a group made here from elements is
// written into the host by write. The host has no call that lists a group's members, so the
// member list is what this copy was given.
//
// write of a changed group that the host holds creates the group anew and dissolves the old
// one only once the new one is made, so a refused rewrite leaves the old group as it was.

#include "framework/database/element.h"
#include "framework/database/group_user_data.h"

#include <memory>
#include <vector>

namespace Archi_frame
{

class Archi_select;

class Archi_element_group
{
  public:
    // A group the host knows: no members and no user data yet; stored, not loaded.
    explicit Archi_element_group(const Host_guid& guid);
    // A new group of the selection's elements in order (picks without an element skipped),
    // keeping the user data (null: none); loaded and modified, not stored. The selection is
    // only read.
    Archi_element_group(const Archi_select& selection, Archi_user_data* user_data);
    // The same with the list's elements (null entries skipped).
    Archi_element_group(std::vector<const Archi_element*> elements, Archi_user_data* user_data);
    Archi_element_group(const Archi_element_group&) = delete;
    Archi_element_group& operator=(const Archi_element_group&) = delete;
    ~Archi_element_group();

    // Reads the group's user data from the host (a copy of its own); the member list stays.
    // False for the null GUID or a refusal, the group then unchanged.
    bool load();
    // Creates the group in the host with the current members and user data; true at once for
    // a stored group that was not changed. A changed stored group gets a new GUID, the old one
    // being dissolved after the new one is made; on a refusal it stays stored under its old
    // GUID and the answer is false.
    bool write();

    // Each loads first while not loaded and answers false when that fails. False for a null
    // element or one already a member (the modified flag then as it was).
    bool add_member(const Archi_element* element);
    // False for an element that is not a member.
    bool remove_member(const Archi_element* element);
    // The members become the list's elements (null entries skipped).
    bool set_members(std::vector<const Archi_element*> elements);
    // Loads first; null when that fails or there is none.
    Archi_user_data* get_user_data();
    // The group keeps the record (null: none); the previous one is freed unless it is the same.
    void set_user_data(Archi_user_data* record);
    // Loads first; each member the project's plan can make is handed to the selection without
    // selecting it in the host. True when at least one was taken.
    bool select_members(Archi_select& selection);

    const Host_guid& get_guid() const { return guid; }
    const std::vector<Host_guid>& get_members() const { return members; }
    bool is_modified() const { return modified; }
    bool is_stored() const { return stored; }
    bool is_loaded() const { return loaded; }

  private:
    bool ensure_loaded() { return loaded || load(); }
    bool is_member(const Host_guid& member) const;

    Host_guid guid;
    std::vector<Host_guid> members;
    std::unique_ptr<Archi_user_data> user_data;
    bool modified = false;
    bool stored = false;
    bool loaded = false;
};

} // namespace Archi_frame

/*
 * Holds the root list of a project data tree together with its add-on data record and its
 * reference count. Look-ups and writes hand the root to the static path functions, and each write
 * first makes sure that there is a root. The count decides when a changed tree is stored, not when
 * it is destroyed: release never deletes the object.
 */
#include "framework/files/data_tree.h"

namespace Archi_frame
{

namespace pr = platform::api::project;

Archi_data_tree::Archi_data_tree(std::int32_t version, std::uint8_t store_flag)
    : store_in_project(store_flag), root(std::make_unique<Archi_data_list>())
{
    record.version = version;
    record.platform_sign = pr::platform_sign_native;
    record.data = BMAllocateHandle(1, 2, 0);
}

// Frees the handle made by the constructor; the nodes go with the root.
Archi_data_tree::~Archi_data_tree()
{
    BMKillHandle(&record.data);
}

// Counts the top level only, not the nodes inside Vectors.
std::int32_t Archi_data_tree::node_count() const
{
    return Archi_data_list::count(root.get());
}

Archi_data_node* Archi_data_tree::find(std::string path) const
{
    return find_node(root.get(), path);
}

Archi_data_node* Archi_data_tree::find_control_list(std::string path) const
{
    return find_list_node(root.get(), path);
}

bool Archi_data_tree::set_text(const std::string& path, const std::string& value,
                               const std::string& type_name, const std::string& list_name,
                               bool limit2list, bool is_locked, std::int32_t kind, bool is_null)
{
    // The root is missing after set_nodes was given null, so it is made anew before the write.
    if (!root)
        root = std::make_unique<Archi_data_list>();
    changed = set_value(root.get(), path, kind, type_name, list_name, limit2list, is_locked, value,
                        0.0, {}, {}, {}, is_null);
    return changed;
}

bool Archi_data_tree::set_number(const std::string& path, std::int32_t value,
                                 const std::string& type_name, const std::string& list_name,
                                 bool limit2list, bool is_locked, const std::string& unit,
                                 const std::string& minimum, const std::string& maximum,
                                 bool is_null)
{
    if (!root)
        root = std::make_unique<Archi_data_list>();
    changed = set_value(root.get(), path, Archi_data_node::kind_number, type_name, list_name,
                        limit2list, is_locked, {}, double(value), unit, minimum, maximum, is_null);
    return changed;
}

bool Archi_data_tree::set_decimal(const std::string& path, double value,
                                  const std::string& type_name, const std::string& list_name,
                                  bool limit2list, bool is_locked, const std::string& unit,
                                  const std::string& minimum, const std::string& maximum,
                                  bool is_null)
{
    if (!root)
        root = std::make_unique<Archi_data_list>();
    changed = set_value(root.get(), path, Archi_data_node::kind_decimal, type_name, list_name,
                        limit2list, is_locked, {}, value, unit, minimum, maximum, is_null);
    return changed;
}

void Archi_data_tree::set_nodes(const Archi_data_list* list)
{
    // The copy is made before the old root is destroyed, so the tree's own root may be passed in.
    // Node pointers found earlier are no longer valid afterwards.
    root = list == nullptr ? nullptr : std::make_unique<Archi_data_list>(*list);
}

void Archi_data_tree::release()
{
    // The count is unsigned: going below 0 would wrap to a huge value, and the tree would then not
    // be stored.
    if (ref_count == 0)
        return;
    --ref_count;
    if (ref_count == 0 && changed && !blocked)
        store();
}

} // namespace Archi_frame

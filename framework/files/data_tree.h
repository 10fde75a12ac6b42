#pragma once

// The project data tree: typed named values in nodes, addressed by key paths whose
// components are separated by a backslash ("Project Settings\Section Gridlines"), kept in the
// project's add-on data. A tree is reference counted: releasing the last reference of a
// changed tree stores it into the project.

#include "framework/files/data_node.h"
#include "platform/api/project_records.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Archi_frame
{

class Archi_data_buffer;

class Archi_data_tree
{
  public:
    // The deepest nesting of Vector records that a stored tree may have (and that is stored).
    static constexpr std::int32_t max_depth = 256;
    // The fewest bytes a node record takes: six empty texts, the kind and three flags.
    static constexpr std::int32_t least_record = 13;

    // Reference count 0, not changed, not blocked; the add-on data record holds the version,
    // the platform sign and a new 1-byte handle.
    Archi_data_tree(std::int32_t version, std::uint8_t store_in_project);
    Archi_data_tree(const Archi_data_tree&) = delete;
    Archi_data_tree& operator=(const Archi_data_tree&) = delete;
    // Stores nothing.
    virtual ~Archi_data_tree();

    // ---- The tree.
    std::int32_t node_count() const;
    Archi_data_list* get_root() const { return root.get(); }
    Archi_data_node* find(std::string path) const;
    // As find, a component also matching a node's listname.
    Archi_data_node* find_control_list(std::string path) const;
    bool set_text(const std::string& path, const std::string& value,
                  const std::string& type_name = {}, const std::string& list_name = {},
                  bool limit2list = false, bool is_locked = false,
                  std::int32_t kind = Archi_data_node::kind_string, bool is_null = false);
    bool set_number(const std::string& path, std::int32_t value, const std::string& type_name = {},
                    const std::string& list_name = {}, bool limit2list = false,
                    bool is_locked = false, const std::string& unit = {},
                    const std::string& minimum = {}, const std::string& maximum = {},
                    bool is_null = false);
    bool set_decimal(const std::string& path, double value, const std::string& type_name = {},
                     const std::string& list_name = {}, bool limit2list = false,
                     bool is_locked = false, const std::string& unit = {},
                     const std::string& minimum = {}, const std::string& maximum = {},
                     bool is_null = false);
    // The root becomes a copy of the list (no root without one); the changed flag stays.
    void set_nodes(const Archi_data_list* list);

    // ---- State.
    std::uint32_t get_ref_count() const { return ref_count; }
    void add_ref() { ++ref_count; }
    // When the count reaches 0 and the tree is changed and not blocked, it is stored.
    void release();
    bool is_changed() const { return changed; }
    void set_changed(bool value) { changed = value; }
    bool is_blocked() const { return blocked; }
    void set_blocked(bool value) { blocked = value; }
    bool stores_in_project() const { return store_in_project != 0; }
    std::int32_t get_version() const { return record.version; }
    void set_version(std::int32_t version) { record.version = version; }
    // The record handed to the host's add-on data calls.
    const platform::api::project::Addon_data_record& get_record() const { return record; }

    // ---- The project's add-on data (empty name).
    // Reads the stored tree into the tree: true when it was read. False, the tree as it was,
    // when the host holds no stored data or data of another version. Stored data that the host
    // does not hand over or that does not hold a whole tree is refused: the reason (with the
    // byte offset of the fault) is kept as the load error and written to the host's report
    // window, and the tree is blocked, so that no automatic store writes over the stored bytes.
    // A tree read leaves the changed flag clear.
    bool load();
    // Writes the tree into the project when its store flag is set and clears the changed flag;
    // without the flag it writes nothing and clears the flag all the same. False, the tree
    // still changed, when the tree is nested too deep, memory runs out or the host refuses.
    bool store();
    const std::string& get_load_error() const { return load_error; }
    const std::string& get_store_error() const { return store_error; }

    // ---- The record writer and reader of the stored form.
    struct Read_fault
    {
        std::string reason;
        std::int32_t offset = 0;
    };
    static void write_node(Archi_data_buffer& writer, const Archi_data_node& node);
    static void write_list(Archi_data_buffer& writer, const Archi_data_list* list);
    // Reads the record at the reader's position into a node of the list, with every field the
    // record carries (a Vector record with its children); `depth` is the record's nesting level,
    // 1 at the top. False with the fault when the record is not whole.
    static bool read_node(Archi_data_buffer& reader, Archi_data_list& list, std::int32_t depth,
                          Read_fault& fault);

    // ---- Operations on node lists and key paths.
    static Archi_data_node* find_node(const Archi_data_list* list, const std::string& path);
    static Archi_data_node* find_list_node(const Archi_data_list* list, const std::string& path);
    static Archi_data_node* find_leaf(const Archi_data_list* list, const std::string& name);
    // The node at a 0-based index; null for any index outside 0 to count - 1.
    static Archi_data_node* node_at(const Archi_data_list* list, std::int32_t index);
    static void delete_nodes(Archi_data_list* list);
    // Adds or updates the node at the path, making missing levels as Vectors.
    static bool set_value(Archi_data_list* list, const std::string& path, std::int32_t kind,
                          const std::string& type_name, const std::string& list_name,
                          bool limit2list, bool is_locked, const std::string& value, double number,
                          const std::string& unit, const std::string& minimum,
                          const std::string& maximum, bool is_null);
    static bool put_node(Archi_data_list* list, const std::string& path,
                         const Archi_data_node* node);
    static bool add_or_merge(Archi_data_list* list, const Archi_data_node* node);
    static bool remove_node(Archi_data_list* list, const std::string& path);

  private:
    std::uint32_t ref_count = 0;
    bool changed = false;
    bool blocked = false;
    std::uint8_t store_in_project;
    platform::api::project::Addon_data_record record;
    std::unique_ptr<Archi_data_list> root;
    std::string load_error;
    std::string store_error;
};

} // namespace Archi_frame

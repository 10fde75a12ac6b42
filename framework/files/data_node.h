#pragma once

// The nodes of the project data tree: named values of seven kinds, with descriptive
// attributes, and the Vector kind holding an ordered list of child nodes.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Archi_frame
{

class Archi_data_list;

class Archi_data_node
{
  public:
    enum Kind : std::int32_t
    {
        kind_string = 0,
        kind_product = 1,
        kind_complex = 2,
        kind_list = 3,
        kind_number = 4,
        kind_decimal = 5,
        kind_vector = 6
    };

    // A node of any kind with every other field empty (a Vector with an empty child list).
    static Archi_data_node of_kind(std::string name, std::int32_t kind);
    // A Vector; the list (none gives an empty one) becomes the node's own.
    Archi_data_node(std::string name, std::unique_ptr<Archi_data_list> children,
                    std::string type_name = {}, std::string list_name = {}, bool limit2list = false,
                    bool is_locked = false, bool is_null = false);
    // A text node of one of the kinds 0 to 3.
    Archi_data_node(std::string name, std::string value, std::string type_name,
                    std::string list_name, bool limit2list, bool is_locked, std::int32_t kind,
                    bool is_null = false);
    // A Number (whole number held as a double).
    Archi_data_node(std::string name, std::int32_t value, std::string type_name = {},
                    std::string list_name = {}, bool limit2list = false, bool is_locked = false,
                    std::string unit = {}, std::string minimum = {}, std::string maximum = {},
                    bool is_null = false);
    // A Decimal.
    Archi_data_node(std::string name, double value, std::string type_name = {},
                    std::string list_name = {}, bool limit2list = false, bool is_locked = false,
                    std::string unit = {}, std::string minimum = {}, std::string maximum = {},
                    bool is_null = false);
    // Deep copy.
    Archi_data_node(const Archi_data_node& other);
    // Copies every field but keeps the target's typename and listname when the source's are
    // empty; the children become a deep copy of the source's (also when the source lies
    // inside the target).
    Archi_data_node& operator=(const Archi_data_node& other);
    ~Archi_data_node();

    std::string get_name() const { return name; }
    // The name without a copy: the key of the node in its list.
    const std::string& key() const { return name; }
    std::string get_typename() const { return type_name; }
    std::string get_listname() const { return list_name; }
    std::string get_unitofmeasure() const { return unit; }
    std::string get_minimum() const { return minimum; }
    std::string get_maximum() const { return maximum; }
    std::int32_t get_kind() const { return kind; }
    bool get_limit2list() const { return limit2list; }
    bool get_islocked() const { return is_locked; }
    bool get_isnull() const { return is_null; }
    // Kinds 0 to 3: the text value. False, the output untouched, for other kinds.
    bool get_text(std::string& out) const;
    // Kinds 4 and 5.
    bool get_number(double& out) const;
    // Kind 4 only: the number truncated toward zero.
    bool get_integer(std::int32_t& out) const;
    // Kind 6: the node's own child list (not a copy).
    bool get_children(Archi_data_list*& out) const;
    // The value text, the number and the child list (null when there is none) whatever the
    // kind; used by the stored form.
    const std::string& raw_value() const { return value; }
    double raw_number() const { return number; }
    const Archi_data_list* child_list() const { return children.get(); }

    bool set_typename(const std::string& text);
    bool set_listname(const std::string& text);
    void set_unitofmeasure(std::string text) { unit = std::move(text); }
    void set_minimum(std::string text) { minimum = std::move(text); }
    void set_maximum(std::string text) { maximum = std::move(text); }
    void set_flags(bool limit, bool locked, bool null_value);
    // The writes convert the kind (Vector children are destroyed by the value writes).
    bool set_text(const std::string& text);
    bool set_decimal(double value);
    bool set_integer(std::int32_t value);
    bool set_children(const Archi_data_list& list);
    // Takes over the value of a node of the same name; answers whether this node changed.
    bool merge(const Archi_data_node& source);

  private:
    struct Kind_only
    {
    };
    Archi_data_node(Kind_only, std::string name, std::int32_t kind);
    void drop_children();

    std::string name;
    std::int32_t kind = kind_string;
    std::string type_name;
    std::string list_name;
    std::string value;
    std::string unit;
    std::string minimum;
    std::string maximum;
    double number = 0.0;
    bool limit2list = false;
    bool is_locked = false;
    bool is_null = false;
    std::unique_ptr<Archi_data_list> children;
};

// An ordered list of owned nodes; look-ups walk it from the front, the first match wins.
class Archi_data_list
{
  public:
    Archi_data_list();
    // A copy of every node, in order, as add_or_merge adds them: a later node whose name is
    // present already is merged into the earlier one (found through a hash of the names).
    Archi_data_list(const Archi_data_list& other);
    Archi_data_list& operator=(const Archi_data_list& other);
    ~Archi_data_list();

    // The number of nodes; 0 for an absent list.
    static std::int32_t count(const Archi_data_list* list);
    std::int32_t size() const { return std::int32_t(nodes.size()); }
    Archi_data_node* at(std::size_t index) const
    {
        return index < nodes.size() ? nodes[index].get() : nullptr;
    }
    void append(std::unique_ptr<Archi_data_node> node) { nodes.push_back(std::move(node)); }
    // Destroys every node; the list remains, empty.
    void clear() { nodes.clear(); }
    // Takes out every node of the name; whether one was taken.
    bool remove_named(const std::string& name);
    void swap(Archi_data_list& other) { nodes.swap(other.nodes); }

  private:
    std::vector<std::unique_ptr<Archi_data_node>> nodes;
};

} // namespace Archi_frame

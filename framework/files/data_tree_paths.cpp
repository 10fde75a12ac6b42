// The operations of the data tree on node lists and key paths.

#include "framework/files/data_tree.h"

#include <cmath>

namespace Archi_frame
{

namespace
{

// Head: the text before the first backslash (all of it without one); rest: the text after.
void split_path(const std::string& path, std::string& head, std::string& rest)
{
    const std::size_t separator = path.find('\\');
    head = path.substr(0, separator);
    rest = separator == std::string::npos ? std::string() : path.substr(separator + 1);
}

Archi_data_node* first_named(const Archi_data_list* list, const std::string& name)
{
    for (std::int32_t i = 0; i < Archi_data_list::count(list); ++i)
    {
        Archi_data_node* node = list->at(std::size_t(i));
        if (node != nullptr && node->get_name() == name)
            return node;
    }
    return nullptr;
}

bool is_text_kind(std::int32_t kind)
{
    return kind >= Archi_data_node::kind_string && kind <= Archi_data_node::kind_list;
}

// The node's child list, turning a node of another kind into an empty Vector first.
Archi_data_list* descend(Archi_data_node* node)
{
    Archi_data_list* children = nullptr;
    if (!node->get_children(children) || children == nullptr)
    {
        node->set_children(Archi_data_list());
        node->get_children(children);
    }
    return children;
}

} // namespace

Archi_data_node* Archi_data_tree::find_node(const Archi_data_list* list, const std::string& path)
{
    std::string head, rest;
    split_path(path, head, rest);
    Archi_data_node* node = first_named(list, head);
    Archi_data_list* children = nullptr;
    if (node != nullptr && !rest.empty() && node->get_children(children))
        return find_node(children, rest);
    return node;
}

Archi_data_node* Archi_data_tree::find_list_node(const Archi_data_list* list,
                                                 const std::string& path)
{
    std::string head, rest;
    split_path(path, head, rest);
    Archi_data_node* node = nullptr;
    for (std::int32_t i = 0; i < Archi_data_list::count(list) && node == nullptr; ++i)
    {
        Archi_data_node* candidate = list->at(std::size_t(i));
        if (candidate != nullptr &&
            (candidate->get_listname() == head || candidate->get_name() == head))
            node = candidate;
    }
    Archi_data_list* children = nullptr;
    if (node != nullptr && !rest.empty() && node->get_children(children))
        return find_list_node(children, rest);
    return node;
}

Archi_data_node* Archi_data_tree::find_leaf(const Archi_data_list* list, const std::string& name)
{
    for (std::int32_t i = 0; i < Archi_data_list::count(list); ++i)
    {
        Archi_data_node* node = list->at(std::size_t(i));
        if (node == nullptr)
            continue;
        Archi_data_list* children = nullptr;
        if (node->get_children(children))
        {
            if (Archi_data_node* found = find_leaf(children, name))
                return found;
        }
        else if (node->get_name() == name)
        {
            return node;
        }
    }
    return nullptr;
}

Archi_data_node* Archi_data_tree::node_at(const Archi_data_list* list, std::int32_t index)
{
    if (index < 0 || index >= Archi_data_list::count(list))
        return nullptr;
    return list->at(std::size_t(index));
}

void Archi_data_tree::delete_nodes(Archi_data_list* list)
{
    if (list != nullptr)
        list->clear();
}

bool Archi_data_tree::set_value(Archi_data_list* list, const std::string& path, std::int32_t kind,
                                const std::string& type_name, const std::string& list_name,
                                bool limit2list, bool is_locked, const std::string& value,
                                double number, const std::string& unit, const std::string& minimum,
                                const std::string& maximum, bool is_null)
{
    if (list == nullptr)
        return false;
    std::string head, rest;
    split_path(path, head, rest);
    Archi_data_node* node = first_named(list, head);
    if (!rest.empty())
    {
        Archi_data_list* children = nullptr;
        if (node != nullptr)
        {
            children = descend(node);
        }
        else
        {
            auto made = std::make_unique<Archi_data_node>(head, std::make_unique<Archi_data_list>(),
                                                          type_name, list_name, limit2list,
                                                          is_locked, is_null);
            made->get_children(children);
            list->append(std::move(made));
        }
        set_value(children, rest, kind, type_name, list_name, limit2list, is_locked, value, number,
                  unit, minimum, maximum, is_null);
        return true;
    }
    if (node != nullptr)
    {
        if (!type_name.empty())
            node->set_typename(type_name);
        if (!list_name.empty())
            node->set_listname(list_name);
        if (is_text_kind(kind))
            node->set_text(value);
        else if (kind == Archi_data_node::kind_number || kind == Archi_data_node::kind_decimal)
            node->set_decimal(number);
        return true;
    }
    if (is_text_kind(kind))
    {
        list->append(std::make_unique<Archi_data_node>(head, value, type_name, list_name,
                                                       limit2list, is_locked, kind, is_null));
    }
    else if (kind == Archi_data_node::kind_number)
    {
        const double truncated = std::trunc(number);
        const std::int32_t whole = truncated >= double(INT32_MAX)   ? INT32_MAX
                                   : truncated <= double(INT32_MIN) ? INT32_MIN
                                   : std::isnan(truncated)          ? 0
                                                                    : std::int32_t(truncated);
        list->append(std::make_unique<Archi_data_node>(head, whole, type_name, list_name,
                                                       limit2list, is_locked, unit, minimum,
                                                       maximum, is_null));
    }
    else if (kind == Archi_data_node::kind_decimal)
    {
        list->append(std::make_unique<Archi_data_node>(head, number, type_name, list_name,
                                                       limit2list, is_locked, unit, minimum,
                                                       maximum, is_null));
    }
    return true;
}

bool Archi_data_tree::put_node(Archi_data_list* list, const std::string& path,
                               const Archi_data_node* node)
{
    if (node == nullptr || list == nullptr)
        return false;
    // The node may lie inside the list it is put into; a copy goes in.
    const Archi_data_node source = *node;
    std::string head, rest;
    split_path(path, head, rest);
    Archi_data_node* present = first_named(list, head);
    if (!rest.empty())
    {
        Archi_data_list* children = nullptr;
        if (present != nullptr)
        {
            children = descend(present);
        }
        else
        {
            auto made = std::make_unique<Archi_data_node>(
                head, std::make_unique<Archi_data_list>(), source.get_typename(),
                source.get_listname(), source.get_limit2list(), source.get_islocked(),
                source.get_isnull());
            made->get_children(children);
            list->append(std::move(made));
        }
        return put_node(children, rest, &source);
    }
    if (present != nullptr)
        *present = source;
    else
        list->append(std::make_unique<Archi_data_node>(source));
    return true;
}

bool Archi_data_tree::add_or_merge(Archi_data_list* list, const Archi_data_node* node)
{
    if (node == nullptr || list == nullptr)
        return false;
    Archi_data_node* present = first_named(list, node->get_name());
    if (present == nullptr)
    {
        list->append(std::make_unique<Archi_data_node>(*node));
        return true;
    }
    return present->merge(*node);
}

bool Archi_data_tree::remove_node(Archi_data_list* list, const std::string& path)
{
    if (list == nullptr)
        return false;
    std::string head, rest;
    split_path(path, head, rest);
    if (rest.empty())
        return list->remove_named(head);
    Archi_data_node* node = first_named(list, head);
    Archi_data_list* children = nullptr;
    if (node == nullptr || !node->get_children(children) || children == nullptr)
        return false;
    return remove_node(children, rest);
}

} // namespace Archi_frame

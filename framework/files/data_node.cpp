/*
 * Builds, copies, converts and merges the nodes of a value tree and the lists that own them.
 * Copying works by mutual recursion: a node copies its child list and the list copies its nodes,
 * so a copy shares no storage with its source. Text, number and child list lie side by side in a
 * node, and the kind decides which of them the get methods hand out. The set methods write one of
 * these fields and move the kind along where the old one does not fit. Clearing or replacing a
 * child list destroys its nodes, so pointers into it end there.
 */
#include "framework/files/data_node.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>

namespace Archi_frame
{

namespace
{

// The text kinds are numbered 0 to 3 without a gap, so a range test covers them; renumbering the
// kinds would break it.
bool is_text_kind(std::int32_t kind)
{
    return kind >= Archi_data_node::kind_string && kind <= Archi_data_node::kind_list;
}

bool is_number_kind(std::int32_t kind)
{
    return kind == Archi_data_node::kind_number || kind == Archi_data_node::kind_decimal;
}

} // namespace

// ---- Nodes.

Archi_data_node::Archi_data_node(Kind_only, std::string node_name, std::int32_t node_kind)
    : name(std::move(node_name)), kind(node_kind),
      children(node_kind == kind_vector ? std::make_unique<Archi_data_list>() : nullptr)
{
}

// The tag selects the private constructor. A plain name and integer would select the Number
// constructor, so that ("A", 6) would make a Number holding 6 instead of a Vector.
Archi_data_node Archi_data_node::of_kind(std::string node_name, std::int32_t node_kind)
{
    return Archi_data_node(Kind_only{}, std::move(node_name), node_kind);
}

// A missing list is replaced by an empty one, which keeps the rule that a Vector has a child list,
// on which get_children relies.
Archi_data_node::Archi_data_node(std::string node_name, std::unique_ptr<Archi_data_list> list,
                                 std::string type, std::string list_text, bool limit, bool locked,
                                 bool null_value)
    : name(std::move(node_name)), kind(kind_vector), type_name(std::move(type)),
      list_name(std::move(list_text)), limit2list(limit), is_locked(locked), is_null(null_value),
      children(list ? std::move(list) : std::make_unique<Archi_data_list>())
{
}

Archi_data_node::Archi_data_node(std::string node_name, std::string text, std::string type,
                                 std::string list_text, bool limit, bool locked,
                                 std::int32_t node_kind, bool null_value)
    : name(std::move(node_name)), kind(node_kind), type_name(std::move(type)),
      list_name(std::move(list_text)), value(std::move(text)), limit2list(limit), is_locked(locked),
      is_null(null_value)
{
}

// A double holds every 32-bit integer exactly, so get_integer gives back the same whole number.
Archi_data_node::Archi_data_node(std::string node_name, std::int32_t whole, std::string type,
                                 std::string list_text, bool limit, bool locked,
                                 std::string unit_text, std::string minimum_text,
                                 std::string maximum_text, bool null_value)
    : name(std::move(node_name)), kind(kind_number), type_name(std::move(type)),
      list_name(std::move(list_text)), unit(std::move(unit_text)), minimum(std::move(minimum_text)),
      maximum(std::move(maximum_text)), number(whole), limit2list(limit), is_locked(locked),
      is_null(null_value)
{
}

Archi_data_node::Archi_data_node(std::string node_name, double decimal, std::string type,
                                 std::string list_text, bool limit, bool locked,
                                 std::string unit_text, std::string minimum_text,
                                 std::string maximum_text, bool null_value)
    : name(std::move(node_name)), kind(kind_decimal), type_name(std::move(type)),
      list_name(std::move(list_text)), unit(std::move(unit_text)), minimum(std::move(minimum_text)),
      maximum(std::move(maximum_text)), number(decimal), limit2list(limit), is_locked(locked),
      is_null(null_value)
{
}

// Copying the child list leads back here for its nodes, down to the leaves. Children of the same
// name are merged on the way, so the copy can hold fewer nodes than the source.
Archi_data_node::Archi_data_node(const Archi_data_node& other)
    : name(other.name), kind(other.kind), type_name(other.type_name), list_name(other.list_name),
      value(other.value), unit(other.unit), minimum(other.minimum), maximum(other.maximum),
      number(other.number), limit2list(other.limit2list), is_locked(other.is_locked),
      is_null(other.is_null),
      children(other.children ? std::make_unique<Archi_data_list>(*other.children) : nullptr)
{
}

Archi_data_node& Archi_data_node::operator=(const Archi_data_node& other)
{
    if (this == &other)
        return *this;
    // The source may lie among this node's children: its children are copied first, and the
    // old children go only at the end, after every field of the source has been read.
    std::unique_ptr<Archi_data_list> copied =
        other.children ? std::make_unique<Archi_data_list>(*other.children) : nullptr;
    name = other.name;
    kind = other.kind;
    value = other.value;
    number = other.number;
    limit2list = other.limit2list;
    is_locked = other.is_locked;
    is_null = other.is_null;
    unit = other.unit;
    minimum = other.minimum;
    maximum = other.maximum;
    // Assigning a node without a typename to one typed "Yes/No" leaves "Yes/No" in place, so only
    // set_typename can empty this field; the listname below behaves the same way.
    if (!other.type_name.empty())
        type_name = other.type_name;
    if (!other.list_name.empty())
        list_name = other.list_name;
    children = std::move(copied);
    return *this;
}

Archi_data_node::~Archi_data_node() = default;

bool Archi_data_node::get_text(std::string& out) const
{
    if (!is_text_kind(kind))
        return false;
    out = value;
    return true;
}

bool Archi_data_node::get_number(double& out) const
{
    if (!is_number_kind(kind))
        return false;
    out = number;
    return true;
}

bool Archi_data_node::get_integer(std::int32_t& out) const
{
    if (kind != kind_number)
        return false;
    const double truncated = std::trunc(number);
    // The test is written as a negated "inside the range" so that NaN, for which both comparisons
    // are false, is refused before the cast. Truncating first lets 2147483647.9 pass as
    // 2147483647, while 2147483648.0 is refused.
    if (!(truncated >= double(INT32_MIN) && truncated <= double(INT32_MAX)))
        return false;
    out = std::int32_t(truncated);
    return true;
}

bool Archi_data_node::get_children(Archi_data_list*& out) const
{
    if (kind != kind_vector)
        return false;
    out = children.get();
    return true;
}

bool Archi_data_node::set_typename(const std::string& text)
{
    type_name = text;
    return true;
}

bool Archi_data_node::set_listname(const std::string& text)
{
    list_name = text;
    return true;
}

void Archi_data_node::set_flags(bool limit, bool locked, bool null_value)
{
    limit2list = limit;
    is_locked = locked;
    is_null = null_value;
}

// Empties the list but keeps the list object: after a Vector has become a text or a number,
// child_list points to an empty list and is not null.
void Archi_data_node::drop_children()
{
    if (children)
        children->clear();
}

// A text node keeps its own kind, so a Product stays a Product, while a number node becomes a
// String and its number goes back to 0. The unit and the limits are left as they were.
bool Archi_data_node::set_text(const std::string& text)
{
    if (is_text_kind(kind))
    {
        value = text;
    }
    else if (is_number_kind(kind))
    {
        number = 0.0;
        kind = kind_string;
        value = text;
    }
    else if (kind == kind_vector)
    {
        drop_children();
        // An empty text or the word "Empty" only removes the children and the node stays a Vector;
        // another text turns it into a String.
        if (!text.empty() && text != "Empty")
        {
            number = 0.0;
            kind = kind_string;
            value = text;
        }
    }
    return true;
}

bool Archi_data_node::set_decimal(double decimal)
{
    if (is_text_kind(kind) || kind == kind_vector)
    {
        drop_children();
        value.clear();
        kind = kind_decimal;
        number = decimal;
    }
    else if (is_number_kind(kind))
    {
        // The kind stays: 2.5 written to a Number is held with its fraction, so get_number answers
        // 2.5 and get_integer 2.
        number = decimal;
    }
    return true;
}

bool Archi_data_node::set_integer(std::int32_t whole)
{
    if (is_text_kind(kind) || kind == kind_vector)
    {
        drop_children();
        value.clear();
        kind = kind_number;
        number = whole;
    }
    else if (is_number_kind(kind))
    {
        // Unlike set_decimal, this also turns a Decimal into a Number, after which get_integer
        // works on the node.
        kind = kind_number;
        number = whole;
    }
    return true;
}

bool Archi_data_node::set_children(const Archi_data_list& list)
{
    // The copy is made first: the list given may be one of this node's own.
    auto copied = std::make_unique<Archi_data_list>(list);
    children = std::move(copied);
    kind = kind_vector;
    return true;
}

// The source's kind chooses the field that is compared and taken over; the descriptive fields and
// flags stay the target's own. Equal texts or numbers answer false. Children are replaced as a
// whole without being compared, so a Vector source answers true even when its children are the
// same.
bool Archi_data_node::merge(const Archi_data_node& source)
{
    if (is_text_kind(source.kind))
    {
        if (value == source.value)
            return false;
        value = source.value;
        return true;
    }
    if (is_number_kind(source.kind))
    {
        if (number == source.number)
            return false;
        number = source.number;
        return true;
    }
    if (source.kind == kind_vector && source.children)
        return set_children(*source.children);
    return false;
}

// ---- Lists.

Archi_data_list::Archi_data_list() = default;

Archi_data_list::Archi_data_list(const Archi_data_list& other)
{
    // The first node of each name in this list, keyed by the source's names (which outlive the
    // copying).
    std::unordered_map<std::string_view, Archi_data_node*> first_of;
    first_of.reserve(other.nodes.size());
    nodes.reserve(other.nodes.size());
    for (const auto& node : other.nodes)
    {
        if (!node)
            continue;
        // A first sight of a name stores a null placeholder, filled below once the copy exists.
        // For the names A, B, A the third node finds the entry of the first, so the result is A,
        // B, with the value of the last A merged into the first.
        auto [entry, added] = first_of.try_emplace(node->key(), nullptr);
        if (added)
        {
            nodes.push_back(std::make_unique<Archi_data_node>(*node));
            entry->second = nodes.back().get();
        }
        else
        {
            entry->second->merge(*node);
        }
    }
}

Archi_data_list& Archi_data_list::operator=(const Archi_data_list& other)
{
    if (this != &other)
    {
        // The copy is complete before the swap, so a list lying below this one can be assigned to
        // it; the old nodes go when the local list ends.
        Archi_data_list copied(other);
        nodes.swap(copied.nodes);
    }
    return *this;
}

Archi_data_list::~Archi_data_list() = default;

std::int32_t Archi_data_list::count(const Archi_data_list* list)
{
    return list == nullptr ? 0 : list->size();
}

bool Archi_data_list::remove_named(const std::string& name)
{
    const auto before = nodes.size();
    // The nodes that stay are moved forward in their old order, and erase then cuts off the tail.
    // Empty slots are kept, since they have no name to compare.
    nodes.erase(std::remove_if(nodes.begin(), nodes.end(),
                               [&](const std::unique_ptr<Archi_data_node>& node)
                               { return node && node->get_name() == name; }),
                nodes.end());
    return nodes.size() != before;
}

} // namespace Archi_frame

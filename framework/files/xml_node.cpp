/*
 * Stores an XML element tree in which each node owns its children and attributes through unique
 * pointers, while the parent link is set separately. The text calls also switch a node's kind to
 * kind_text, and get_value relies on that mark to pick the children that hold text. The find calls
 * ignore case and serve the setters, whereas get_value compares names exactly.
 */
#include "framework/files/xml_node.h"

#include "framework/base/text_convert.h"
#include "framework/base/xml_escape.h"

namespace Archi_frame
{

namespace
{

bool same_ignoring_case(const std::u16string& a, const std::u16string& b)
{
    return a.size() == b.size() && to_lower(a) == to_lower(b);
}

} // namespace

// ---- Attributes.

Archi_xml_attribute::Archi_xml_attribute(const char* attribute_name, const char* attribute_value)
    : name(to_wstring(attribute_name == nullptr ? "" : attribute_name)),
      value(to_wstring(attribute_value == nullptr ? "" : attribute_value))
{
}

Archi_xml_attribute::Archi_xml_attribute(std::u16string attribute_name,
                                         std::u16string attribute_value)
    : name(std::move(attribute_name)), value(std::move(attribute_value))
{
}

void Archi_xml_attribute::set_value(const std::string& new_value)
{
    value = to_wstring(new_value);
}

// The name is written as it stands, so it has to be valid already; set_attribute checks it, the
// constructors do not.
std::u16string Archi_xml_attribute::to_text() const
{
    return name + u"=\"" + xml_escape(value, true) + u"\"";
}

// ---- Nodes.

Archi_xml_node::Archi_xml_node(const char* node_name)
    : name(to_wstring(node_name == nullptr ? "" : node_name))
{
}

Archi_xml_node::Archi_xml_node(std::u16string node_name) : name(std::move(node_name)) {}

Archi_xml_node::~Archi_xml_node()
{
    // The subtree is taken apart level by level into one list, so each node is deleted with
    // no children left and no depth reaches the stack.
    std::vector<std::unique_ptr<Archi_xml_node>> pending = std::move(children);
    while (!pending.empty())
    {
        std::unique_ptr<Archi_xml_node> node = std::move(pending.back());
        pending.pop_back();
        for (auto& child : node->children)
            pending.push_back(std::move(child));
        // The moved-from entries are null pointers. Left in place, they would enter the pending
        // list of this node's own destructor, which would then follow a null pointer.
        node->children.clear();
    }
}

void Archi_xml_node::set_text(const std::string& value)
{
    set_text(to_wstring(value));
}

void Archi_xml_node::set_text(std::u16string value)
{
    text = std::move(value);
    kind = kind_text;
}

// The change of kind also keeps the parser's end-element step from marking the node kind_complete,
// since that step changes kind_open alone.
void Archi_xml_node::append_text(const std::u16string& piece)
{
    text += piece;
    kind = kind_text;
}

Archi_xml_node* Archi_xml_node::child_at(std::uint32_t index) const
{
    return index < children.size() ? children[index].get() : nullptr;
}

Archi_xml_attribute* Archi_xml_node::attribute_at(std::uint32_t index) const
{
    return index < attributes.size() ? attributes[index].get() : nullptr;
}

// Takes ownership of the node but does not set its parent; the caller does that with set_parent,
// as the parser does when an element starts.
void Archi_xml_node::add_child(Archi_xml_node* node)
{
    if (node != nullptr)
        children.emplace_back(node);
}

void Archi_xml_node::add_attribute(Archi_xml_attribute* attribute)
{
    if (attribute != nullptr)
        attributes.emplace_back(attribute);
}

Archi_xml_node* Archi_xml_node::find_child(const std::u16string& wanted) const
{
    for (const auto& child : children)
    {
        if (same_ignoring_case(child->name, wanted))
            return child.get();
    }
    return nullptr;
}

Archi_xml_attribute* Archi_xml_node::find_attribute(const std::u16string& wanted) const
{
    for (const auto& attribute : attributes)
    {
        if (same_ignoring_case(attribute->get_name(), wanted))
            return attribute.get();
    }
    return nullptr;
}

bool Archi_xml_node::set_child_text(const std::string& child_name, const std::string& value,
                                    std::uint8_t replace)
{
    const std::u16string wide_name = to_wstring(child_name);
    if (!is_xml_name(wide_name))
        return false;
    Archi_xml_node* child = find_child(wide_name);
    // Any replace value other than 1 appends another child even if the name exists; find_child
    // goes on returning the earlier one.
    if (child == nullptr || replace != 1)
    {
        auto made = std::make_unique<Archi_xml_node>(wide_name);
        made->set_parent(this);
        made->set_kind(kind_complete);
        // Has to follow set_kind: it leaves the child as kind_text, without which get_value would
        // skip it.
        made->set_text(value);
        children.push_back(std::move(made));
        return true;
    }
    child->set_text(value);
    return true;
}

bool Archi_xml_node::set_attribute(const std::string& attribute_name, const std::string& value)
{
    const std::u16string wide_name = to_wstring(attribute_name);
    if (!is_xml_name(wide_name))
        return false;
    // The match ignores case and keeps the old spelling: setting "size" on an element with "Size"
    // changes that attribute's value and adds none.
    if (Archi_xml_attribute* attribute = find_attribute(wide_name))
        attribute->set_value(value);
    else
        attributes.push_back(std::make_unique<Archi_xml_attribute>(wide_name, to_wstring(value)));
    return true;
}

// Attributes are searched first: with an attribute size="1" and a child size holding "2", the
// result is "1".
bool Archi_xml_node::get_value(const std::u16string& wanted, std::u16string& value) const
{
    for (const auto& attribute : attributes)
    {
        if (attribute->get_name() == wanted)
        {
            value = attribute->get_value();
            return true;
        }
    }
    for (const auto& child : children)
    {
        // An empty element is kind_complete after parsing, so it is passed over and a later child
        // of the same name can answer.
        if (child->name == wanted && child->kind == kind_text)
        {
            value = child->text;
            return true;
        }
    }
    return false;
}

} // namespace Archi_frame

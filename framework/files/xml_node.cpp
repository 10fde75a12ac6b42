#include "framework/files/xml_node.h"

#include "framework/base/text_convert.h"
#include "framework/files/file.h"
#include "platform/gsroot/text.h"

namespace Archi_frame
{

namespace
{

bool same_ignoring_case(const std::u16string& a, const std::u16string& b)
{
    return a.size() == b.size() && to_lower(a) == to_lower(b);
}

bool is_blank(const std::u16string& text)
{
    for (char16_t c : text)
    {
        if (c != u' ' && c != u'\t' && c != u'\r' && c != u'\n')
            return false;
    }
    return true;
}

void append_reference(std::u16string& out, std::uint32_t code)
{
    out += u"&#";
    for (char c : std::to_string(code))
        out.push_back(char16_t(c));
    out.push_back(u';');
}

} // namespace

std::u16string xml_escape_text(const std::u16string& text)
{
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char16_t c = text[i];
        switch (c)
        {
        case u'&':
            out += u"&amp;";
            continue;
        case u'<':
            out += u"&lt;";
            continue;
        case u'>':
            out += u"&gt;";
            continue;
        case u'"':
            out += u"&quot;";
            continue;
        case u'\'':
            out += u"&apos;";
            continue;
        default:
            break;
        }
        if (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')
            continue;
        if (c < 0x80)
        {
            out.push_back(c);
            continue;
        }
        std::uint32_t code = c;
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF)
        {
            code = 0x10000 + ((std::uint32_t(c) - 0xD800) << 10) +
                   (std::uint32_t(text[i + 1]) - 0xDC00);
            ++i;
        }
        else if (c >= 0xD800 && c <= 0xDFFF)
        {
            code = 0xFFFD; // a lone surrogate has no character to name
        }
        append_reference(out, code);
    }
    return out;
}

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

std::u16string Archi_xml_attribute::to_text() const
{
    return name + u"=\"" + xml_escape_text(value) + u"\"";
}

// ---- Nodes.

Archi_xml_node::Archi_xml_node(const char* node_name)
    : name(to_wstring(node_name == nullptr ? "" : node_name))
{
}

Archi_xml_node::Archi_xml_node(std::u16string node_name) : name(std::move(node_name)) {}

Archi_xml_node::~Archi_xml_node() = default;

void Archi_xml_node::set_text(const std::string& value)
{
    set_text(to_wstring(value));
}

void Archi_xml_node::set_text(std::u16string value)
{
    text = std::move(value);
    kind = kind_text;
}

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

void Archi_xml_node::set_child_text(const std::string& child_name, const std::string& value,
                                    std::uint8_t replace)
{
    Archi_xml_node* child = find_child(to_wstring(child_name));
    if (child == nullptr || replace != 1)
    {
        auto made = std::make_unique<Archi_xml_node>(child_name.c_str());
        made->set_parent(this);
        made->set_kind(kind_complete);
        made->set_text(value);
        children.push_back(std::move(made));
        return;
    }
    child->set_text(value);
}

void Archi_xml_node::set_attribute(const std::string& attribute_name, const std::string& value)
{
    if (Archi_xml_attribute* attribute = find_attribute(to_wstring(attribute_name)))
        attribute->set_value(value);
    else
        attributes.push_back(
            std::make_unique<Archi_xml_attribute>(attribute_name.c_str(), value.c_str()));
}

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
        if (child->name == wanted && child->kind == kind_text)
        {
            value = child->text;
            return true;
        }
    }
    return false;
}

std::u16string Archi_xml_node::format_node(std::uint32_t depth) const
{
    const std::u16string line_start = u"\r\n" + std::u16string(std::size_t(depth) * 3, u' ');
    std::u16string out = line_start + u"<" + name;
    for (const auto& attribute : attributes)
        out += u" " + attribute->to_text();
    out += u">";
    for (const auto& child : children)
        out += child->format_node(depth + 1);
    if (!children.empty())
        out += line_start;
    if (!is_blank(text))
        out += xml_escape_text(text);
    out += u"</" + name + u">";
    return out;
}

bool Archi_xml_node::to_text(std::u16string& out) const
{
    out = u"<?xml version=\"1.0\" encoding=\"utf-8\"?>" + format_node(0);
    return true;
}

bool Archi_xml_node::write_file(const std::u16string& path) const
{
    if (path.empty())
        return false;
    Archi_file file(path);
    const std::size_t dot = path.rfind(u'.');
    const std::string type_text =
        dot == std::u16string::npos ? std::string() : "." + to_string(path.substr(dot + 1));
    std::u16string document;
    to_text(document);
    if (!file.create(0, type_text, Archi_file::mode_read_write))
        return false;
    const bool written = file.write_text(CHUnicodeToUTF8(document));
    const bool closed = file.close();
    return written && closed;
}

} // namespace Archi_frame

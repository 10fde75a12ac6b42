#pragma once

// An XML document held as a tree of element nodes; the document is its root node, and whoever
// holds the root owns the tree. Names and texts are UTF-16; names are looked up without regard
// to case.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Archi_frame
{

class Archi_xml_attribute
{
  public:
    Archi_xml_attribute(const char* name, const char* value);
    Archi_xml_attribute(std::u16string name, std::u16string value);

    std::u16string get_name() const { return name; }
    std::u16string get_value() const { return value; }
    void set_value(const std::string& value);
    void set_value(std::u16string value) { this->value = std::move(value); }
    // The attribute as the writer prints it: name="escaped value".
    std::u16string to_text() const;

  private:
    std::u16string name;
    std::u16string value;
};

class Archi_xml_node
{
  public:
    // States of an element: just made, complete without text, holding text.
    static constexpr std::uint32_t kind_open = 0;
    static constexpr std::uint32_t kind_complete = 1;
    static constexpr std::uint32_t kind_text = 2;

    explicit Archi_xml_node(const char* name);
    explicit Archi_xml_node(std::u16string name);
    Archi_xml_node(const Archi_xml_node&) = delete;
    Archi_xml_node& operator=(const Archi_xml_node&) = delete;
    ~Archi_xml_node();

    std::uint32_t get_kind() const { return kind; }
    void set_kind(std::uint32_t value) { kind = value; }
    std::u16string get_name() const { return name; }
    std::u16string get_text() const { return text; }
    // The text becomes the value (8-bit text converted) and the kind becomes "text".
    void set_text(const std::string& value);
    void set_text(std::u16string value);
    void append_text(const std::u16string& piece);
    Archi_xml_node* get_parent() const { return parent; }
    void set_parent(Archi_xml_node* node) { parent = node; }

    std::int32_t child_count() const { return std::int32_t(children.size()); }
    // Null at or past the count.
    Archi_xml_node* child_at(std::uint32_t index) const;
    std::int32_t attribute_count() const { return std::int32_t(attributes.size()); }
    Archi_xml_attribute* attribute_at(std::uint32_t index) const;
    // The node takes ownership.
    void add_child(Archi_xml_node* node);
    void add_attribute(Archi_xml_attribute* attribute);

    // The first child (attribute) whose name equals the name without regard to case.
    Archi_xml_node* find_child(const std::u16string& name) const;
    Archi_xml_attribute* find_attribute(const std::u16string& name) const;
    // With replace 1 an existing child of that name takes the value as its text; otherwise a
    // new child holding the value is appended.
    void set_child_text(const std::string& name, const std::string& value, std::uint8_t replace);
    void set_attribute(const std::string& name, const std::string& value);
    // Exact names: the first attribute of the name, else the first child of the name that
    // holds text. False, and the value untouched, when there is none.
    bool get_value(const std::u16string& name, std::u16string& value) const;

    // The document text: the declaration and this node at depth 0.
    bool to_text(std::u16string& out) const;
    // This node and its subtree: each element on a new line (CR LF and three spaces per level),
    // texts and attribute values escaped, blank texts left out.
    std::u16string format_node(std::uint32_t depth) const;
    // Writes the document as UTF-8 to the path, creating the file in its existing folder.
    bool write_file(const std::u16string& path) const;

  private:
    std::uint32_t kind = kind_open;
    std::u16string name;
    std::u16string text;
    Archi_xml_node* parent = nullptr;
    std::vector<std::unique_ptr<Archi_xml_attribute>> attributes;
    std::vector<std::unique_ptr<Archi_xml_node>> children;
};

// The escaped form of a text for XML content and attribute values: the five markup characters
// as entities and every character from 128 up as a numeric reference, one per character;
// control characters that XML cannot carry are left out.
std::u16string xml_escape_text(const std::u16string& text);

} // namespace Archi_frame

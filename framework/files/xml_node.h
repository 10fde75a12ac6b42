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
    // The deepest nesting of elements the reader accepts and the writer writes (the root is
    // level 1). Settings files are a few levels deep; the bound keeps every walk of a tree,
    // and the parser's own stack, small.
    static constexpr std::uint32_t max_depth = 256;

    explicit Archi_xml_node(const char* name);
    explicit Archi_xml_node(std::u16string name);
    Archi_xml_node(const Archi_xml_node&) = delete;
    Archi_xml_node& operator=(const Archi_xml_node&) = delete;
    // Deletes the attributes and the whole subtree, without recursion: any depth is freed.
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
    // The node takes ownership; a null pointer is ignored.
    void add_child(Archi_xml_node* node);
    void add_attribute(Archi_xml_attribute* attribute);

    // The first child (attribute) whose name equals the name without regard to case.
    Archi_xml_node* find_child(const std::u16string& name) const;
    Archi_xml_attribute* find_attribute(const std::u16string& name) const;
    // With replace 1 an existing child of that name takes the value as its text; otherwise a
    // new child holding the value is appended. A name that is not an XML name (is_xml_name)
    // changes nothing and answers false.
    bool set_child_text(const std::string& name, const std::string& value, std::uint8_t replace);
    bool set_attribute(const std::string& name, const std::string& value);
    // Exact names: the first attribute of the name, else the first child of the name that
    // holds text. False, and the value untouched, when there is none.
    bool get_value(const std::u16string& name, std::u16string& value) const;

    // The document text: the declaration and this node at depth 0. The declaration names the
    // encoding write_file would use for this tree (UTF-8 unless a name needs another).
    bool to_text(std::u16string& out) const;
    // This node and its subtree: each element on a new line (CR LF and three spaces per level),
    // texts and attribute values escaped, blank texts left out. One pass, no recursion.
    std::u16string format_node(std::uint32_t depth) const;
    // Replaces the file at the path, as a whole, with the document in the encoding its
    // declaration names (created in its existing folder when missing). False, with the file
    // left as it was, when it cannot be written or the tree would not read back: a name the
    // reader refuses, two attributes of one name, or nesting deeper than max_depth.
    bool write_file(const std::u16string& path) const;
    // The bytes write_file writes; false, and nothing, for a tree that would not read back.
    bool to_bytes(std::string& out) const;

  private:
    std::uint32_t kind = kind_open;
    std::u16string name;
    std::u16string text;
    Archi_xml_node* parent = nullptr;
    std::vector<std::unique_ptr<Archi_xml_attribute>> attributes;
    std::vector<std::unique_ptr<Archi_xml_node>> children;

    friend class Xml_printer;
};

// True when the text is one XML name as the reader accepts it in some document: not empty, no
// space or markup, not starting with a digit, a point or a hyphen.
bool is_xml_name(const std::u16string& name);

} // namespace Archi_frame

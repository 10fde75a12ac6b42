// The writer of the XML document tree: one pass over the tree into one output, and the check
// that what it writes reads back.

#include "framework/base/text_convert.h"
#include "framework/base/xml_escape.h"
#include "framework/files/file.h"
#include "framework/files/xml_node.h"
#include "framework/files/xml_text.h"
#include "platform/gsroot/text.h"

#include <expat.h>

#include <climits>

namespace Archi_frame
{

namespace
{

// The encodings the writer may declare. UTF-8 is the rule; a tree read from a Latin-1 or UTF-16
// document can hold names the parser accepts only in those (ª, µ and º are name characters
// there but not in UTF-8), and such a tree is written in the first of them that carries it.
enum class Xml_encoding
{
    utf8,
    latin1,
    utf16
};

const char16_t* declaration(Xml_encoding encoding)
{
    switch (encoding)
    {
    case Xml_encoding::latin1:
        return u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";
    case Xml_encoding::utf16:
        return u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>";
    case Xml_encoding::utf8:
        break;
    }
    return u"<?xml version=\"1.0\" encoding=\"utf-8\"?>";
}

bool fits_latin1(const std::u16string& text)
{
    for (char16_t c : text)
    {
        if (c > 0xFF)
            return false;
    }
    return true;
}

// The bytes of the text in the encoding (UTF-16 little-endian after its byte order mark).
std::string encode(const std::u16string& text, Xml_encoding encoding)
{
    std::string out;
    switch (encoding)
    {
    case Xml_encoding::utf8:
        return CHUnicodeToUTF8(text);
    case Xml_encoding::latin1:
        out.reserve(text.size());
        for (char16_t c : text)
            out.push_back(static_cast<char>(c));
        return out;
    case Xml_encoding::utf16:
        out.reserve(2 * text.size() + 2);
        out += "\xFF\xFE";
        for (char16_t c : text)
        {
            out.push_back(static_cast<char>(c & 0xFF));
            out.push_back(static_cast<char>(c >> 8));
        }
        return out;
    }
    return out;
}

struct Element_seen
{
    int elements = 0;
    bool with_attributes = false;
    std::string name;
};

// True when the parser reads the bytes as one well-formed document; with a record, the root's
// name and whether it had attributes are noted too.
bool parser_accepts(const std::string& bytes, Element_seen* seen)
{
    if (bytes.size() > std::size_t(INT_MAX))
        return false;
    XML_Parser parser = XML_ParserCreate(nullptr);
    if (parser == nullptr)
        return false;
    if (seen != nullptr)
    {
        XML_SetUserData(parser, seen);
        XML_SetStartElementHandler(parser,
                                   [](void* user, const XML_Char* name, const XML_Char** pairs)
                                   {
                                       auto* record = static_cast<Element_seen*>(user);
                                       if (++record->elements == 1)
                                           record->name = name;
                                       if (pairs != nullptr && pairs[0] != nullptr)
                                           record->with_attributes = true;
                                   });
    }
    const bool accepted = XML_Parse(parser, bytes.data(), int(bytes.size()), 1) == XML_STATUS_OK;
    XML_ParserFree(parser);
    return accepted;
}

} // namespace

bool is_xml_name(const std::u16string& name)
{
    if (name.empty())
        return false;
    // Asked of the parser itself, in the encoding in which it accepts the most names, so a
    // name passes exactly when some document of the writer can carry it.
    const std::u16string document =
        std::u16string(declaration(Xml_encoding::utf16)) + u"<" + name + u"/>";
    Element_seen seen;
    return parser_accepts(encode(document, Xml_encoding::utf16), &seen) && seen.elements == 1 &&
           !seen.with_attributes && seen.name == CHUnicodeToUTF8(name);
}

// Prints a tree without recursion: a stack of the open elements, each with the index of its
// next child, and one output that only grows.
class Xml_printer
{
  public:
    // False when the tree is deeper than `limit` levels below the first node.
    static bool print(const Archi_xml_node& top, std::uint32_t depth, std::u16string& out,
                      std::uint32_t limit = UINT32_MAX)
    {
        struct Open
        {
            const Archi_xml_node* node;
            std::size_t next;
        };
        std::vector<Open> open;
        open_element(top, depth, out);
        open.push_back({&top, 0});
        while (!open.empty())
        {
            Open& innermost = open.back();
            const Archi_xml_node& node = *innermost.node;
            if (innermost.next < node.children.size())
            {
                const Archi_xml_node& child = *node.children[innermost.next++];
                if (open.size() >= limit)
                    return false;
                open_element(child, depth + std::uint32_t(open.size()), out);
                open.push_back({&child, 0});
                continue;
            }
            if (!node.children.empty())
                line_start(depth + std::uint32_t(open.size()) - 1, out);
            if (!is_blank(node.text))
                out += xml_escape(node.text, true);
            out += u"</";
            out += node.name;
            out += u">";
            open.pop_back();
        }
        return true;
    }

    // Two attributes of one name make a start tag the parser refuses.
    static bool has_repeated_attribute(const Archi_xml_node& top)
    {
        std::vector<const Archi_xml_node*> pending{&top};
        while (!pending.empty())
        {
            const Archi_xml_node* node = pending.back();
            pending.pop_back();
            const auto& list = node->attributes;
            for (std::size_t i = 0; i < list.size(); ++i)
            {
                for (std::size_t j = i + 1; j < list.size(); ++j)
                {
                    if (list[i]->get_name() == list[j]->get_name())
                        return true;
                }
            }
            for (const auto& child : node->children)
                pending.push_back(child.get());
        }
        return false;
    }

  private:
    static void line_start(std::uint32_t depth, std::u16string& out)
    {
        out += u"\r\n";
        out.append(std::size_t(depth) * 3, u' ');
    }

    static void open_element(const Archi_xml_node& node, std::uint32_t depth, std::u16string& out)
    {
        line_start(depth, out);
        out += u"<";
        out += node.name;
        for (const auto& attribute : node.attributes)
        {
            out += u" ";
            out += attribute->to_text();
        }
        out += u">";
    }
};

namespace
{

// The document the writer makes of the tree, in the first encoding that reads back; false when
// none does.
bool written_form(const Archi_xml_node& root, std::string* bytes, std::u16string* text)
{
    std::u16string body;
    if (!Xml_printer::print(root, 0, body, Archi_xml_node::max_depth) ||
        Xml_printer::has_repeated_attribute(root))
        return false;
    for (Xml_encoding encoding : {Xml_encoding::utf8, Xml_encoding::latin1, Xml_encoding::utf16})
    {
        if (encoding == Xml_encoding::latin1 && !fits_latin1(body))
            continue;
        std::u16string document = declaration(encoding) + body;
        std::string encoded = encode(document, encoding);
        if (!parser_accepts(encoded, nullptr))
            continue;
        if (bytes != nullptr)
            *bytes = std::move(encoded);
        if (text != nullptr)
            *text = std::move(document);
        return true;
    }
    return false;
}

} // namespace

std::u16string Archi_xml_node::format_node(std::uint32_t depth) const
{
    std::u16string out;
    Xml_printer::print(*this, depth, out);
    return out;
}

bool Archi_xml_node::to_text(std::u16string& out) const
{
    if (!written_form(*this, nullptr, &out))
        out = declaration(Xml_encoding::utf8) + format_node(0);
    return true;
}

bool Archi_xml_node::to_bytes(std::string& out) const
{
    out.clear();
    return written_form(*this, &out, nullptr);
}

bool Archi_xml_node::write_file(const std::u16string& path) const
{
    if (path.empty())
        return false;
    std::string bytes;
    if (!to_bytes(bytes))
        return false;
    // The type text is the extension without its point, as the host's own writer hands it.
    const std::string type_text = to_string(text_after_last(path, u'.', true));
    Archi_file file(path);
    return file.replace_content(bytes, 0, type_text);
}

} // namespace Archi_frame

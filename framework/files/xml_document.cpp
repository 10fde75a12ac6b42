#include "framework/files/xml_document.h"

#include "framework/base/xml_escape.h"
#include "framework/files/file.h"
#include "framework/files/xml_text.h"
#include "platform/gsroot/text.h"

#include <expat.h>

#include <algorithm>
#include <climits>
#include <cstdio>

namespace Archi_frame
{

namespace
{

bool only_line_ends(const char* piece, int length)
{
    for (int i = 0; i < length; ++i)
    {
        if (piece[i] != '\n' && piece[i] != '\r')
            return false;
    }
    return true;
}

std::u16string from_code_point(std::uint32_t code)
{
    if (code < 0x10000)
        return std::u16string(1, char16_t(code));
    code -= 0x10000;
    return {char16_t(0xD800 + (code >> 10)), char16_t(0xDC00 + (code & 0x3FF))};
}

// Literal text that begins with "&" (only the content of a CDATA section can) read as the
// reference it spells: "&#" and decimal digits give that one character, a predefined entity
// the character it names. Anything else, or a number no document can carry, stays as it is.
std::u16string resolve_literal_reference(const std::string& piece)
{
    static const struct
    {
        const char* text;
        char16_t character;
    } entities[] = {
        {"&amp;", u'&'}, {"&lt;", u'<'}, {"&gt;", u'>'}, {"&quot;", u'"'}, {"&apos;", u'\''}};
    if (piece.size() > 1 && piece[1] == '#')
    {
        std::uint32_t code = 0;
        std::size_t i = 2;
        for (; i < piece.size() && piece[i] >= '0' && piece[i] <= '9' && code <= 0x10FFFF; ++i)
            code = code * 10 + std::uint32_t(piece[i] - '0');
        if (i > 2 && is_xml_char(code))
            return from_code_point(code);
        return CHUTF8ToUnicode(piece);
    }
    for (const auto& entity : entities)
    {
        if (piece == entity.text)
            return std::u16string(1, entity.character);
    }
    return CHUTF8ToUnicode(piece);
}

} // namespace

Archi_xml_document::~Archi_xml_document()
{
    discard_open_elements();
}

void Archi_xml_document::discard_open_elements()
{
    // Open elements are not yet in their parents' lists: each is deleted on its own, with the
    // children that have already joined it.
    while (current != nullptr)
    {
        Archi_xml_node* up = current->get_parent();
        delete current;
        current = up;
    }
    parent = nullptr;
    depth = 0;
}

Archi_xml_node* Archi_xml_document::read_file(const std::u16string& path)
{
    if (path.empty())
        return nullptr;
    Archi_file file(path);
    if (!file.open(Archi_file::mode_read))
        return nullptr;
    std::uint32_t length = 0;
    if (!file.get_size(length))
        return nullptr;
    GSHandle buffer = BMAllocateHandle(GSSize(length), 2, 0);
    if (buffer == nullptr)
        return nullptr;
    Archi_xml_node* root = nullptr;
    if (file.read(buffer, length))
    {
        Archi_xml_document document;
        root = document.parse(*buffer, length, CHUnicodeToUTF8(path));
    }
    BMKillHandle(&buffer);
    file.close();
    return root;
}

Archi_xml_node* Archi_xml_document::parse(const char* text, std::size_t length,
                                          const std::string& source)
{
    const std::string named = source.empty() ? std::string() : source + ": ";
    discard_open_elements();
    error.clear();
    refusal.clear();
    in_cdata = false;
    cdata_piece.clear();
    if (text == nullptr)
        length = 0;
    XML_Parser created = XML_ParserCreate(nullptr);
    if (created == nullptr)
    {
        error = "out of memory at line 0";
        std::fprintf(stderr, "%s%s\n", named.c_str(), error.c_str());
        return nullptr;
    }
    parser = created;
    XML_SetUserData(created, this);
    XML_SetElementHandler(created, &Archi_xml_document::on_start_element,
                          &Archi_xml_document::on_end_element);
    XML_SetCharacterDataHandler(created, &Archi_xml_document::on_text);
    XML_SetCdataSectionHandler(created, &Archi_xml_document::on_cdata_start,
                               &Archi_xml_document::on_cdata_end);
    XML_SetEntityDeclHandler(created, &Archi_xml_document::on_entity_declaration);
    if (length > std::size_t(INT_MAX))
        refusal = "document too long";
    const bool parsed =
        refusal.empty() &&
        XML_Parse(created, text == nullptr ? "" : text, int(length), 1) == XML_STATUS_OK &&
        refusal.empty() && current != nullptr;
    if (!parsed)
    {
        const char* reason =
            refusal.empty() ? XML_ErrorString(XML_GetErrorCode(created)) : refusal.c_str();
        const int line = int(XML_GetCurrentLineNumber(created));
        error = std::string(reason == nullptr ? "no element found" : reason) + " at line " +
                std::to_string(line);
        std::fprintf(stderr, "%s%s\n", named.c_str(), error.c_str());
        XML_ParserFree(created);
        parser = nullptr;
        discard_open_elements();
        return nullptr;
    }
    XML_ParserFree(created);
    parser = nullptr;
    Archi_xml_node* root = current;
    current = nullptr;
    parent = nullptr;
    depth = 0;
    return root;
}

void Archi_xml_document::refuse(const char* reason)
{
    if (!refusal.empty())
        return;
    refusal = reason;
    if (parser != nullptr)
        XML_StopParser(static_cast<XML_Parser>(parser), XML_FALSE);
}

void Archi_xml_document::on_start_element(void* user, const char* name, const char** pairs)
{
    auto* document = static_cast<Archi_xml_document*>(user);
    if (!document->refusal.empty())
        return;
    // Refused before the element is made, so no tree deeper than the bound ever exists.
    if (document->depth >= Archi_xml_node::max_depth)
    {
        document->refuse("elements nested deeper than 256 levels");
        return;
    }
    ++document->depth;
    auto* node = new Archi_xml_node(CHUTF8ToUnicode(name));
    node->set_parent(document->current);
    document->parent = document->current;
    if (pairs != nullptr && pairs[0] != nullptr)
    {
        for (std::size_t i = 0; pairs[i] != nullptr && pairs[i + 1] != nullptr; i += 2)
            node->add_attribute(
                new Archi_xml_attribute(CHUTF8ToUnicode(pairs[i]), CHUTF8ToUnicode(pairs[i + 1])));
        node->set_kind(Archi_xml_node::kind_complete);
    }
    document->current = node;
}

void Archi_xml_document::on_end_element(void* user, const char* /*name*/)
{
    auto* document = static_cast<Archi_xml_document*>(user);
    Archi_xml_node* node = document->current;
    if (node == nullptr || !document->refusal.empty())
        return;
    --document->depth;
    if (node->get_kind() == Archi_xml_node::kind_open)
        node->set_kind(Archi_xml_node::kind_complete);
    // Beside child elements the text starts after the writer's indentation, which the reader
    // would otherwise add to it on every save.
    if (node->child_count() > 0)
    {
        const std::u16string text = node->get_text();
        const std::u16string kept = trim_left(text, true);
        if (kept.size() != text.size())
            node->set_text(kept);
    }
    Archi_xml_node* up = node->get_parent();
    if (up != nullptr)
    {
        up->add_child(node);
        document->current = up;
        document->parent = up->get_parent();
    }
    else
    {
        document->parent = nullptr;
    }
}

void Archi_xml_document::on_text(void* user, const char* piece, int length)
{
    auto* document = static_cast<Archi_xml_document*>(user);
    if (document->current == nullptr || piece == nullptr || length <= 0 ||
        !document->refusal.empty())
        return;
    // The line ends between elements (and between the lines of a text) come as pieces of
    // their own and are dropped; any other piece is kept whole.
    if (only_line_ends(piece, length))
    {
        document->end_cdata_piece();
        return;
    }
    if (document->in_cdata)
    {
        // Gathered until the section or its line ends: the parser may hand a run of a
        // document not in UTF-8 over in several parts.
        document->cdata_piece.append(piece, std::size_t(length));
        return;
    }
    document->current->append_text(CHUTF8ToUnicode(std::string_view(piece, std::size_t(length))));
}

void Archi_xml_document::end_cdata_piece()
{
    if (cdata_piece.empty())
        return;
    std::u16string text = cdata_piece.front() == '&' ? resolve_literal_reference(cdata_piece)
                                                     : CHUTF8ToUnicode(cdata_piece);
    cdata_piece.clear();
    // A reference to a line end is a line end, and line ends never reach a text.
    if (current != nullptr &&
        !std::all_of(text.begin(), text.end(), [](char16_t c) { return c == u'\n' || c == u'\r'; }))
        current->append_text(text);
}

void Archi_xml_document::on_cdata_start(void* user)
{
    static_cast<Archi_xml_document*>(user)->in_cdata = true;
}

void Archi_xml_document::on_cdata_end(void* user)
{
    auto* document = static_cast<Archi_xml_document*>(user);
    document->end_cdata_piece();
    document->in_cdata = false;
}

void Archi_xml_document::on_entity_declaration(void* user, const char*, int, const char*, int,
                                               const char*, const char*, const char*, const char*)
{
    // Settings files declare no entities; a declaration can only make a small file expand.
    static_cast<Archi_xml_document*>(user)->refuse("entity declarations are not accepted");
}

// ---- Reading without parsing.

bool Archi_xml_document::read_bytes(const std::u16string& path, GSHandle handle,
                                    std::uint32_t count)
{
    if (path.empty() || handle == nullptr)
        return false;
    Archi_file file(path);
    std::uint32_t length = 0;
    if (!file.open(Archi_file::mode_read) || !file.get_size(length))
        return false;
    const bool done = file.read(handle, std::min(count, length));
    file.close();
    return done;
}

Archi_xml_node* Archi_xml_document::peek_root(const std::u16string& path)
{
    constexpr std::uint32_t peeked = 256;
    if (path.empty())
        return nullptr;
    Archi_file file(path);
    std::uint32_t length = 0;
    if (!file.open(Archi_file::mode_read) || !file.get_size(length))
        return nullptr;
    GSHandle buffer = BMAllocateHandle(peeked, 2, 0);
    if (buffer == nullptr)
        return nullptr;
    const std::uint32_t count = std::min(peeked, length);
    const bool read = file.read(buffer, count);
    file.close();
    const std::string bytes = read ? std::string(*buffer, count) : std::string();
    BMKillHandle(&buffer);

    // The last "<" before the first ">" that follows it starts the tag, unless it starts a
    // declaration, a comment or a processing instruction.
    std::size_t start = 0;
    std::size_t end = 0;
    for (std::size_t i = 1; i < bytes.size(); ++i)
    {
        if (bytes[i - 1] == '<' && bytes[i] != '!' && bytes[i] != '?')
            start = i;
        else if (start != 0 && bytes[i] == '>')
        {
            end = i;
            break;
        }
    }
    if (end == 0)
        return nullptr;
    std::string tag = bytes.substr(start, end - start);
    if (!tag.empty() && tag.back() == '/')
        tag.pop_back();
    std::size_t at = tag.find(' ');
    auto* node = new Archi_xml_node(CHUTF8ToUnicode(tag.substr(0, at)));
    while (at != std::string::npos)
    {
        const std::size_t name_start = at + 1;
        const std::size_t equals = tag.find('=', name_start);
        if (equals == std::string::npos || equals == name_start)
            break;
        const std::size_t open_quote = tag.find('"', equals);
        const std::size_t close_quote =
            open_quote == std::string::npos ? open_quote : tag.find('"', open_quote + 1);
        if (close_quote == std::string::npos)
            break;
        node->add_attribute(new Archi_xml_attribute(
            CHUTF8ToUnicode(tag.substr(name_start, equals - name_start)),
            CHUTF8ToUnicode(tag.substr(open_quote + 1, close_quote - open_quote - 1))));
        at = tag.find(' ', close_quote + 1);
    }
    return node;
}

} // namespace Archi_frame

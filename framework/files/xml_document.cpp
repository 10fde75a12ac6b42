#include "framework/files/xml_document.h"

#include "framework/files/file.h"
#include "platform/gsroot/text.h"

#include <expat.h>

#include <cstdio>
#include <vector>

namespace Archi_frame
{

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
        root = document.parse(*buffer, length);
    }
    BMKillHandle(&buffer);
    file.close();
    return root;
}

Archi_xml_node* Archi_xml_document::parse(const char* text, std::size_t length)
{
    discard_open_elements();
    error.clear();
    XML_Parser parser = XML_ParserCreate(nullptr);
    if (parser == nullptr)
    {
        error = "out of memory at line 0";
        return nullptr;
    }
    XML_SetUserData(parser, this);
    XML_SetElementHandler(parser, &Archi_xml_document::on_start_element,
                          &Archi_xml_document::on_end_element);
    XML_SetCharacterDataHandler(parser, &Archi_xml_document::on_text);
    const bool parsed =
        length <= std::size_t(INT32_MAX) &&
        XML_Parse(parser, text == nullptr ? "" : text, int(length), 1) == XML_STATUS_OK &&
        current != nullptr;
    if (!parsed)
    {
        const char* reason = XML_ErrorString(XML_GetErrorCode(parser));
        const int line = int(XML_GetCurrentLineNumber(parser));
        error = std::string(reason == nullptr ? "no element found" : reason) + " at line " +
                std::to_string(line);
        std::fprintf(stderr, "%s at line %d\n", reason == nullptr ? "no element found" : reason,
                     line);
        XML_ParserFree(parser);
        discard_open_elements();
        return nullptr;
    }
    XML_ParserFree(parser);
    Archi_xml_node* root = current;
    current = nullptr;
    parent = nullptr;
    return root;
}

void Archi_xml_document::on_start_element(void* user, const char* name, const char** pairs)
{
    auto* document = static_cast<Archi_xml_document*>(user);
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
    if (node == nullptr)
        return;
    if (node->get_kind() == Archi_xml_node::kind_open)
        node->set_kind(Archi_xml_node::kind_complete);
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
    if (document->current == nullptr || piece == nullptr || length <= 0)
        return;
    // The line ends between elements (and between the lines of a text) come as pieces of
    // their own and are dropped; any other piece is kept whole.
    bool only_line_ends = true;
    for (int i = 0; i < length && only_line_ends; ++i)
        only_line_ends = piece[i] == '\n' || piece[i] == '\r';
    if (only_line_ends)
        return;
    document->current->append_text(CHUTF8ToUnicode(std::string_view(piece, std::size_t(length))));
}

} // namespace Archi_frame

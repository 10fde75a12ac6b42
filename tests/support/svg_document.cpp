/*
 * Parses XML text into a tree of elements using expat's callbacks. The callbacks share a Reading,
 * whose stack of open elements tells them where new children and text belong.
 */
#include "support/svg_document.h"

#include <expat.h>

namespace test_support
{

namespace
{

// root owns the whole tree; open holds plain pointers into it, innermost element last.
struct Reading
{
    std::unique_ptr<Xml_element> root;
    std::vector<Xml_element*> open;
};

void XMLCALL start(void* data, const XML_Char* name, const XML_Char** attributes)
{
    auto& reading = *static_cast<Reading*>(data);
    auto element = std::make_unique<Xml_element>();
    element->name = name;
    for (int i = 0; attributes[i] != nullptr && attributes[i + 1] != nullptr; i += 2)
        element->attributes[attributes[i]] = attributes[i + 1];
    // Moving the unique_ptr leaves the element in place, so this pointer stays valid on the stack.
    Xml_element* raw = element.get();
    if (reading.open.empty())
        reading.root = std::move(element);
    else
        reading.open.back()->children.push_back(std::move(element));
    reading.open.push_back(raw);
}

void XMLCALL end(void* data, const XML_Char*)
{
    static_cast<Reading*>(data)->open.pop_back();
}

void XMLCALL characters(void* data, const XML_Char* text, int length)
{
    // Expat may deliver one stretch of text in several calls and does not end it with a zero,
    // hence the append by length.
    auto& reading = *static_cast<Reading*>(data);
    if (!reading.open.empty())
        reading.open.back()->text.append(text, std::size_t(length));
}

} // namespace

// A missing attribute and an empty one both give an empty string.
std::string Xml_element::attribute(const std::string& key) const
{
    const auto found = attributes.find(key);
    return found != attributes.end() ? found->second : std::string();
}

std::string Xml_element::all_text() const
{
    // An element's own text comes before its children's: a<b>c</b>d gives "adc".
    std::string out = text;
    for (const auto& child : children)
        out += child->all_text();
    return out;
}

// On failure returns null and sets error; on success error is left untouched.
std::unique_ptr<Xml_element> read_xml(const std::string& text, std::string& error)
{
    Reading reading;
    XML_Parser parser = XML_ParserCreate("UTF-8");
    XML_SetUserData(parser, &reading);
    XML_SetElementHandler(parser, start, end);
    XML_SetCharacterDataHandler(parser, characters);
    const bool ok = XML_Parse(parser, text.data(), int(text.size()), 1) == XML_STATUS_OK;
    if (!ok)
        error = std::string(XML_ErrorString(XML_GetErrorCode(parser))) + " at line " +
                std::to_string(XML_GetCurrentLineNumber(parser));
    XML_ParserFree(parser);
    return ok ? std::move(reading.root) : nullptr;
}

} // namespace test_support

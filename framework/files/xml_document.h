#pragma once

// Reading an XML document into a node tree with the expat parser: the whole text in one call,
// the tree built by three callbacks.

#include "framework/files/xml_node.h"

#include <cstddef>
#include <string>

namespace Archi_frame
{

class Archi_xml_document
{
  public:
    Archi_xml_document() = default;
    Archi_xml_document(const Archi_xml_document&) = delete;
    Archi_xml_document& operator=(const Archi_xml_document&) = delete;
    ~Archi_xml_document();

    // The root of the document at the path (the caller owns it); null when the file cannot
    // be opened or read, or does not parse.
    static Archi_xml_node* read_file(const std::u16string& path);
    // The root of the document text (the caller owns it); null, with a line naming the
    // parser's error and its line on the standard error stream, when it does not parse.
    Archi_xml_node* parse(const char* text, std::size_t length);
    // The parser's error of the last parse, as "<error> at line <n>"; empty after a success.
    const std::string& get_error() const { return error; }

    // Parser callbacks (the document is the parser's user data).
    static void on_start_element(void* document, const char* name, const char** pairs);
    static void on_end_element(void* document, const char* name);
    static void on_text(void* document, const char* piece, int length);

  private:
    void discard_open_elements();

    Archi_xml_node* parent = nullptr;
    Archi_xml_node* current = nullptr;
    std::string error;
};

} // namespace Archi_frame

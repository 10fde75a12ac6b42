#pragma once

// Reading an XML document into a node tree with the expat parser: the whole text in one call,
// the tree built by the parser's callbacks.

#include "framework/files/xml_node.h"

#include "platform/gsroot/memory.h"

#include <cstddef>
#include <cstdint>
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
    // The root of the document text (the caller owns it); null, with one line naming the
    // reason and its line on the standard error stream, when it does not parse, declares
    // entities or nests elements deeper than Archi_xml_node::max_depth. The line begins with
    // `source` and ": " when a source is named (read_file names its path), so that a user
    // whose settings file is broken learns which file it is.
    Archi_xml_node* parse(const char* text, std::size_t length,
                          const std::string& source = std::string());
    // The reason the last parse failed, as "<reason> at line <n>"; empty after a success.
    const std::string& get_error() const { return error; }

    // The first bytes of the file, at most `count` and never past its end, into the handle
    // (the file opened for reading only); false for an empty path, a handle too small or a
    // failed open or read.
    static bool read_bytes(const std::u16string& path, GSHandle handle, std::uint32_t count);
    // The root element's name and attributes, from the start tag found in the file's first
    // 256 bytes without parsing (references are not resolved); null when there is none. The
    // caller owns the node.
    static Archi_xml_node* peek_root(const std::u16string& path);

    // Parser callbacks (the document is the parser's user data).
    static void on_start_element(void* document, const char* name, const char** pairs);
    static void on_end_element(void* document, const char* name);
    static void on_text(void* document, const char* piece, int length);

  private:
    static void on_cdata_start(void* document);
    static void on_cdata_end(void* document);
    static void on_entity_declaration(void* document, const char* name, int parameter_entity,
                                      const char* value, int value_length, const char* base,
                                      const char* system_id, const char* public_id,
                                      const char* notation);
    void refuse(const char* reason);
    void end_cdata_piece();
    void discard_open_elements();

    Archi_xml_node* parent = nullptr;
    Archi_xml_node* current = nullptr;
    void* parser = nullptr;
    std::uint32_t depth = 0;
    bool in_cdata = false;
    std::string cdata_piece;
    std::string refusal;
    std::string error;
};

} // namespace Archi_frame

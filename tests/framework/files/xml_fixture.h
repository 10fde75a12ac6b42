#pragma once

// Small helpers of the XML tests: parsing a text, and comparing two trees as the writer keeps
// them (a blank text is not written, so blank and empty are the same text).

#include "framework/files/xml_document.h"
#include "framework/files/xml_node.h"

#include <memory>
#include <string>

std::unique_ptr<Archi_frame::Archi_xml_node> parse_xml(const std::string& text);

// Empty when the trees are alike; else where they first differ.
std::string tree_difference(const Archi_frame::Archi_xml_node& a,
                            const Archi_frame::Archi_xml_node& b);

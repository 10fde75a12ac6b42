#pragma once

// An SVG (or any XML) document read with expat into a tree, for tests that check pictures as
// pictures: which elements, attributes and texts they hold.

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace test_support
{

struct Xml_element
{
    std::string name;
    std::map<std::string, std::string> attributes;
    std::string text; // the character data directly inside
    std::vector<std::unique_ptr<Xml_element>> children;

    std::string attribute(const std::string& key) const;
    // Every element below (and including) this one that the test accepts, in document order.
    template <typename Test> void find_all(Test test, std::vector<const Xml_element*>& out) const
    {
        if (test(*this))
            out.push_back(this);
        for (const auto& child : children)
            child->find_all(test, out);
    }
    // The text of this element and everything below it.
    std::string all_text() const;
};

// The document's root; null with the parser's message and line in `error` when the text is not
// well-formed XML.
std::unique_ptr<Xml_element> read_xml(const std::string& text, std::string& error);

} // namespace test_support

// The XML document reader and writer. A document that parses is written to a file and read
// back, and the tree read back is the tree written: the same names, attributes and texts in
// the same order (a blank text counts as none, which the writer leaves out). A document that
// does not parse gives no tree and an error naming the line. Saving the tree read back gives
// the same bytes again. No handle outlives the input.

#include "framework/files/xml_document.h"
#include "framework/files/xml_node.h"
#include "fuzz/support/fuzz_support.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{

using Archi_frame::Archi_xml_document;
using Archi_frame::Archi_xml_node;

bool blank(const std::u16string& text)
{
    return text.find_first_not_of(u" \t\r\n") == std::u16string::npos;
}

// Compared without recursion: a tree may be as deep as the reader lets it be.
bool same_tree(const Archi_xml_node& a, const Archi_xml_node& b)
{
    std::vector<std::pair<const Archi_xml_node*, const Archi_xml_node*>> open{{&a, &b}};
    while (!open.empty())
    {
        const auto [x, y] = open.back();
        open.pop_back();
        if (x->get_name() != y->get_name() || x->child_count() != y->child_count() ||
            x->attribute_count() != y->attribute_count())
            return false;
        const std::u16string tx = x->get_text();
        const std::u16string ty = y->get_text();
        if (!(blank(tx) && blank(ty)) && tx != ty)
            return false;
        for (std::int32_t i = 0; i < x->attribute_count(); ++i)
        {
            if (x->attribute_at(i)->get_name() != y->attribute_at(i)->get_name() ||
                x->attribute_at(i)->get_value() != y->attribute_at(i)->get_value())
                return false;
        }
        for (std::int32_t i = 0; i < x->child_count(); ++i)
            open.emplace_back(x->child_at(i), y->child_at(i));
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzz::Host_environment environment(true);
    environment.fresh_host();
    fuzz::No_leak no_leak;

    Archi_xml_document document;
    std::unique_ptr<Archi_xml_node> root(document.parse(reinterpret_cast<const char*>(data), size));
    if (root == nullptr)
    {
        FUZZ_CHECK(document.get_error().find(" at line ") != std::string::npos);
        return 0;
    }
    FUZZ_CHECK(document.get_error().empty());

    const std::u16string path = u"C:\\User\\round-trip.xml";
    FUZZ_CHECK(root->write_file(path));
    std::unique_ptr<Archi_xml_node> back(Archi_xml_document::read_file(path));
    FUZZ_CHECK(back != nullptr);
    FUZZ_CHECK(same_tree(*root, *back));
    // Written again, the tree read back gives the same bytes: a save changes nothing more.
    std::string first;
    std::string second;
    FUZZ_CHECK(root->to_bytes(first));
    FUZZ_CHECK(back->to_bytes(second));
    FUZZ_CHECK(first == second);
    return 0;
}

/*
 * Turns XML text into a tree for the tests and reports how two trees differ. The comparison goes
 * by the names, texts, attributes and children that a save has to keep, and stops at the first
 * mismatch with a line fit for a test message.
 */
#include "xml_fixture.h"

#include "framework/files/xml_text.h"
#include "platform/gsroot/text.h"

#include <vector>

using Archi_frame::Archi_xml_node;

std::unique_ptr<Archi_xml_node> parse_xml(const std::string& text)
{
    // The document lives just for this call, while the tree it returns passes to the caller.
    // Refused text gives a null pointer, so callers check before using it.
    Archi_frame::Archi_xml_document document;
    return std::unique_ptr<Archi_xml_node>(document.parse(text.data(), text.size()));
}

std::string tree_difference(const Archi_xml_node& a, const Archi_xml_node& b)
{
    // An explicit stack instead of recursion, so nesting costs no call depth. The last child is
    // taken first, so the mismatch reported is the first in that order, not in document order.
    std::vector<std::pair<const Archi_xml_node*, const Archi_xml_node*>> pending{{&a, &b}};
    while (!pending.empty())
    {
        const auto [x, y] = pending.back();
        pending.pop_back();
        const std::string where = CHUnicodeToUTF8(x->get_name());
        if (x->get_name() != y->get_name())
            return "name " + where + " / " + CHUnicodeToUTF8(y->get_name());
        const bool both_blank =
            Archi_frame::is_blank(x->get_text()) && Archi_frame::is_blank(y->get_text());
        if (!both_blank && x->get_text() != y->get_text())
            return "text of " + where + ": '" + CHUnicodeToUTF8(x->get_text()) + "' / '" +
                   CHUnicodeToUTF8(y->get_text()) + "'";
        if (x->attribute_count() != y->attribute_count())
            return "attribute count of " + where;
        for (std::uint32_t i = 0; i < std::uint32_t(x->attribute_count()); ++i)
        {
            if (x->attribute_at(i)->get_name() != y->attribute_at(i)->get_name() ||
                x->attribute_at(i)->get_value() != y->attribute_at(i)->get_value())
                return "attribute " + std::to_string(i) + " of " + where + ": '" +
                       CHUnicodeToUTF8(x->attribute_at(i)->get_value()) + "' / '" +
                       CHUnicodeToUTF8(y->attribute_at(i)->get_value()) + "'";
        }
        // Equal counts must be settled before the children are paired, since one index serves both
        // nodes.
        if (x->child_count() != y->child_count())
            return "child count of " + where;
        for (std::uint32_t i = 0; i < std::uint32_t(x->child_count()); ++i)
            pending.emplace_back(x->child_at(i), y->child_at(i));
    }
    return {};
}

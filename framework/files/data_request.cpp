/*
 * Turns one node of the data tree into a list of numeric and text answers. The keyword, lowered
 * once in the constructor, leads add_node_field either to a descriptive field or to
 * add_node_values, which reads the value or goes through the children of a Vector. Both end in
 * add_number or add_text, which keep the entries, the count and the number or string store in
 * step. The answers are then read by index, and the texts are taken out together with
 * copy_strings.
 */
#include "framework/files/data_request.h"

#include "framework/base/text_convert.h"
#include "framework/files/data_tree.h"

#include <cstring>

namespace Archi_frame
{

namespace
{

const char* kind_name(std::int32_t kind)
{
    static const char* const names[] = {"String", "Product", "Complex", "List",
                                        "Number", "Decimal", "Vector"};
    return kind >= 0 && kind <= 6 ? names[kind] : "";
}

// Matches both "complex" and "complexlist", and a keyword shorter than seven letters fails the
// comparison.
bool starts_complex(const std::string& lower_keyword)
{
    return lower_keyword.compare(0, 7, "complex") == 0;
}

} // namespace

Archi_data_request::Archi_data_request(std::string node_path, std::string field,
                                       std::int32_t answer_limit)
    : path(std::move(node_path)), keyword(to_lower(field)), limit(answer_limit)
{
}

Archi_data_request::~Archi_data_request() = default;

// Marks the arrays as made even when n is 0 or less, so make_arrays does not reserve again; the
// vectors still grow on demand.
void Archi_data_request::reserve(std::int32_t n)
{
    if (n > 0)
    {
        entries.reserve(std::size_t(n));
        numbers.reserve(std::size_t(n));
    }
    arrays_made = true;
}

void Archi_data_request::make_arrays()
{
    if (!arrays_made)
        reserve(1);
}

void Archi_data_request::add_number(double value)
{
    make_arrays();
    numbers.push_back(value);
    // Taken after the push, so the first number gets entry 1. Entry 0 is thereby never used for an
    // answer, and entry_at can return it for a bad index.
    entries.push_back(std::int32_t(numbers.size()));
    ++count;
}

void Archi_data_request::add_text(const std::string& text)
{
    make_arrays();
    const std::int32_t start = next_text;
    strings.write_text(text).write_char(0);
    // A text the buffer has no room for is not answered.
    if (!strings.good())
        return;
    // The extra 1 keeps the first text, at offset 0, apart from "no entry": it gets -1, and a text
    // at offset 12 gets -13.
    entries.push_back(-(start + 1));
    next_text = strings.size();
    ++count;
}

std::int32_t Archi_data_request::entry_at(std::int32_t index) const
{
    return index >= 0 && index < std::int32_t(entries.size()) ? entries[std::size_t(index)] : 0;
}

double Archi_data_request::number_at(std::int32_t index) const
{
    return index >= 0 && index < number_count() ? numbers[std::size_t(index)] : 0.0;
}

// Only the bytes up to next_text are copied. That offset moves on only after a successful write,
// so a text that did not fit stays out of the handle.
GSHandle Archi_data_request::copy_strings() const
{
    GSHandle copy = BMAllocateHandle(GSSize(next_text), 2, 0);
    if (copy != nullptr && next_text > 0)
        std::memcpy(*copy, strings.data(), std::size_t(next_text));
    return copy;
}

void Archi_data_request::add_node_field(const Archi_data_node* node, const Archi_data_tree* tree)
{
    if (node == nullptr)
        return;
    if (keyword.empty())
        add_node_values(node, true, tree);
    else if (keyword == "type")
        add_text(kind_name(node->get_kind()));
    else if (keyword == "typename")
        add_text(node->get_typename());
    else if (keyword == "listname")
        add_text(node->get_listname());
    else if (keyword == "list" || keyword == "complexlist")
    {
        if (tree == nullptr)
            return;
        const std::string list_name = node->get_listname();
        const Archi_data_node* found = tree->find_control_list("ControlLists\\" + list_name);
        if (found == nullptr)
            found = tree->find_control_list("ArdentreeFile\\ControlLists\\" + list_name);
        // The keyword still counts in this call: "complexlist" shows Complex values by the
        // listname of their node under ComplexValues, while "list" gives their stored text.
        if (found != nullptr)
            add_node_values(found, true, tree);
    }
    else if (keyword == "unitofmeasure")
        add_text(node->get_unitofmeasure());
    else if (keyword == "minimum")
        add_text(node->get_minimum());
    else if (keyword == "maximum")
        add_text(node->get_maximum());
    else if (keyword == "limit2list")
        add_number(node->get_limit2list() ? 1.0 : 0.0);
    else if (keyword == "islocked")
        add_number(node->get_islocked() ? 1.0 : 0.0);
    else if (keyword == "isnull")
        add_number(node->get_isnull() ? 1.0 : 0.0);
    else
        add_node_values(node, true, tree);
}

void Archi_data_request::add_node_values(const Archi_data_node* node, bool top_level,
                                         const Archi_data_tree* tree)
{
    if (node == nullptr)
        return;
    switch (node->get_kind())
    {
    case Archi_data_node::kind_string:
    case Archi_data_node::kind_complex:
    case Archi_data_node::kind_list:
    {
        std::string text;
        node->get_text(text);
        if (node->get_kind() == Archi_data_node::kind_complex && starts_complex(keyword) &&
            tree != nullptr)
        {
            if (const Archi_data_node* shown =
                    tree->find("ComplexValues\\" + node->get_typename() + "\\" + text))
                text = shown->get_listname();
        }
        // A node typed "Yes/No" answers with a number: 1 for exactly "Yes", 0 for every other
        // text, "yes" included.
        if (node->get_typename() == "Yes/No")
            add_number(text == "Yes" ? 1.0 : 0.0);
        else
            add_text(text);
        break;
    }
    case Archi_data_node::kind_product:
    {
        // A Product answers with its name and not its value text; the name is also the last
        // component of the look-up path.
        std::string text = node->get_name();
        if (starts_complex(keyword) && tree != nullptr)
        {
            if (const Archi_data_node* shown = tree->find("ArdentreeFile\\Products\\" + text))
                text = shown->get_listname();
        }
        add_text(text);
        break;
    }
    case Archi_data_node::kind_number:
    case Archi_data_node::kind_decimal:
    {
        double value = 0.0;
        node->get_number(value);
        add_number(value);
        break;
    }
    case Archi_data_node::kind_vector:
    {
        // A Vector inside a Vector is not opened but answered as its name after a backslash, so
        // the recursion goes one level down at most.
        if (!top_level)
        {
            add_text("\\" + node->get_name());
            break;
        }
        Archi_data_list* children = nullptr;
        node->get_children(children);
        const std::int32_t child_count = Archi_data_list::count(children);
        // The computed limit is kept in the request. With five children, a limit of 0 becomes 5,
        // while a limit of 3 reserves three places and ends the loop at three answers, counting
        // those already collected.
        if (limit < 1)
            limit = child_count;
        // Each child gives at most one answer: room for more than the children is never used.
        reserve(limit < child_count ? limit : child_count);
        for (std::int32_t i = 0; i < child_count && count < limit; ++i)
            add_node_values(children->at(std::size_t(i)), false, tree);
        break;
    }
    default:
        break;
    }
}

} // namespace Archi_frame

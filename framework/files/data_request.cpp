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

void Archi_data_request::add_number(double value)
{
    reals.push_back(value);
    codes.push_back(std::int32_t(reals.size()));
}

void Archi_data_request::add_text(const std::string& text)
{
    // A text that would not leave the block addressable is not answered.
    if (text.size() > std::size_t(INT32_MAX - 2) - std::size_t(next_text))
        return;
    const std::int32_t start = next_text;
    if (!texts.write(text.data(), text.size()) || !texts.write_byte(0) || !texts.write_byte(0))
        return;
    codes.push_back(-(start + 1));
    next_text = texts.size();
}

std::int32_t Archi_data_request::get_code(std::int32_t index) const
{
    return index >= 0 && index < get_count() ? codes[std::size_t(index)] : 0;
}

double Archi_data_request::get_real(std::int32_t index) const
{
    return index >= 0 && index < get_real_count() ? reals[std::size_t(index)] : 0.0;
}

bool Archi_data_request::copy_texts(GSHandle& out) const
{
    out = BMAllocateHandle(GSSize(next_text), 2, 0);
    if (out == nullptr)
        return false;
    if (next_text > 0)
        std::memcpy(*out, texts.data(), std::size_t(next_text));
    return true;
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
        if (node->get_typename() == "Yes/No")
            add_number(text == "Yes" ? 1.0 : 0.0);
        else
            add_text(text);
        break;
    }
    case Archi_data_node::kind_product:
    {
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
        if (!top_level)
        {
            add_text("\\" + node->get_name());
            break;
        }
        Archi_data_list* children = nullptr;
        node->get_children(children);
        const std::int32_t wanted = limit < 1 ? Archi_data_list::count(children) : limit;
        const std::int32_t before = get_count();
        for (std::int32_t i = 0;
             i < Archi_data_list::count(children) && get_count() - before < wanted; ++i)
            add_node_values(children->at(std::size_t(i)), false, tree);
        break;
    }
    default:
        break;
    }
}

} // namespace Archi_frame

#pragma once

// A request for one field of one node of the project data tree, collecting the answer as a list
// of entries, each a number or a text. The path names the node, the keyword the field: "type",
// "typename", "listname", "unitofmeasure", "minimum", "maximum", "limit2list", "islocked",
// "isnull", the values of the control list the node refers to ("list", "complexlist"), or, for
// any other keyword, the node's own value(s).
//
// An entry k above 0 stands for the k-th number answer (from 1); an entry below 0 for the text
// that begins at byte -k - 1 of the string buffer, where each text is followed by two zero bytes.

#include "framework/files/data_buffer.h"
#include "framework/files/data_node.h"
#include "platform/gsroot/memory.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Archi_frame
{

class Archi_data_tree;

class Archi_data_request
{
  public:
    // The keyword is kept in lower case; a limit below 1 lets a Vector answer all its children.
    Archi_data_request(std::string path, std::string keyword, std::int32_t limit);
    Archi_data_request(const Archi_data_request&) = delete;
    Archi_data_request& operator=(const Archi_data_request&) = delete;
    ~Archi_data_request();

    const std::string& get_path() const { return path; }
    const std::string& get_keyword() const { return keyword; }

    // Room for n answers in the entry and number arrays.
    void reserve(std::int32_t n);
    // Adds the answer for the keyword. Control lists, complex values and products are looked up
    // in the tree given; without one those look-ups find nothing.
    void add_node_field(const Archi_data_node* node, const Archi_data_tree* tree = nullptr);
    void add_node_values(const Archi_data_node* node, bool top_level,
                         const Archi_data_tree* tree = nullptr);
    void add_number(double value);
    void add_text(const std::string& text);

    std::int32_t answer_count() const { return count; }
    // 0 for an index outside the answer.
    std::int32_t entry_at(std::int32_t index) const;
    std::int32_t number_count() const { return std::int32_t(numbers.size()); }
    // 0 for an index outside the numbers.
    double number_at(std::int32_t index) const;
    // The string buffer and the offset at which the next text would begin (its used length).
    const Archi_data_buffer& get_strings() const { return strings; }
    std::int32_t get_next_text() const { return next_text; }
    // A new host handle of next-text-offset bytes holding the string buffer; null when it cannot
    // be made.
    GSHandle copy_strings() const;

  private:
    void make_arrays();

    std::string path;
    std::string keyword;
    std::int32_t limit;
    std::int32_t count = 0;
    std::vector<std::int32_t> entries;
    std::vector<double> numbers;
    Archi_data_buffer strings;
    std::int32_t next_text = 0;
    bool arrays_made = false;
};

} // namespace Archi_frame

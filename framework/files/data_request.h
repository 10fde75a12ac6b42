#pragma once

// A request for one field of one node of the project data tree, collecting the answer as a
// list of entries, each a number or a text. The path names the node, the keyword the field:
// "type", "typename", "listname", "unitofmeasure", "minimum", "maximum", "limit2list",
// "islocked", "isnull", the values of the control list the node refers to ("list",
// "complexlist"), or, for any other keyword, the node's own value(s).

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

    // The node path.
    std::string get_name() const { return path; }
    const std::string& get_keyword() const { return keyword; }

    // Adds the answer for the keyword. Control lists, complex values and products are looked
    // up in the tree given; without one those look-ups find nothing.
    void add_node_field(const Archi_data_node* node, const Archi_data_tree* tree = nullptr);
    void add_node_values(const Archi_data_node* node, bool top_level,
                         const Archi_data_tree* tree = nullptr);
    void add_number(double value);
    void add_text(const std::string& text);

    // The answer: entries in order, a code above 0 naming the n-th number, a code below 0 the
    // text that starts at byte -(code) - 1 of the text block (each text is followed by two 0
    // bytes).
    std::int32_t get_count() const { return std::int32_t(codes.size()); }
    // 0 outside the answer.
    std::int32_t get_code(std::int32_t index) const;
    std::int32_t get_real_count() const { return std::int32_t(reals.size()); }
    double get_real(std::int32_t index) const;
    const Archi_data_buffer& get_texts() const { return texts; }
    std::int32_t get_text_size() const { return next_text; }
    // A new host handle of the text block's size holding its bytes; false, null, when the
    // handle cannot be made.
    bool copy_texts(GSHandle& out) const;

  private:
    std::string path;
    std::string keyword;
    std::int32_t limit;
    std::vector<std::int32_t> codes;
    std::vector<double> reals;
    Archi_data_buffer texts;
    std::int32_t next_text = 0;
};

} // namespace Archi_frame

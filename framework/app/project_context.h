#pragma once

// The per-project hub through which the tools and the framework reach the host's project: the
// plan cursor, the attribute specification and its cache, the library and its cache, the story
// list and the project's data tree. Each manager is made on first use and owned here; the
// application object owns the context and drops it when the project goes away, so the next
// use reads the new project from the host.
//
// Besides the getters the context passes an edit mode on to the host through the library part
// "vela_edit_mode", and answers queries of the project's data tree.

#include "framework/base/project_services.h"
#include "platform/api/records.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Archi_frame
{

class Archi_data_load;
class Archi_data_ref;
class Archi_data_request;
class Archi_data_tree;

// A named mode with an integer, real or text value, as the edit-mode writer hands it to the
// host.
struct Archi_edit_mode
{
    static constexpr std::uint32_t type_integer = 0;
    static constexpr std::uint32_t type_real = 1;
    static constexpr std::uint32_t type_text = 2;
    static constexpr std::size_t value_size = 256;
    // The longest text the value field holds before its terminating 0.
    static constexpr std::size_t text_limit = value_size - 1;

    std::u16string name;
    std::uint32_t type = type_integer;
    // A 32-bit integer, a 64-bit float or a 0-terminated 8-bit text, at the start.
    unsigned char value[value_size] = {};

    static Archi_edit_mode integer(std::u16string name, std::int32_t value);
    static Archi_edit_mode real(std::u16string name, double value);
    // A text longer than text_limit bytes is cut there, so the field always ends in a 0.
    static Archi_edit_mode text(std::u16string name, const std::string& value);

    std::int32_t get_integer() const;
    double get_real() const;
    // The text up to its terminator (at most text_limit bytes).
    std::string get_text() const;
};

class Archi_project_context : public Archi_project_services
{
  public:
    // The application passes 0 and its data loader, which stays the application's.
    explicit Archi_project_context(std::uint32_t id, Archi_data_load* loader = nullptr);
    Archi_project_context(const Archi_project_context&) = delete;
    Archi_project_context& operator=(const Archi_project_context&) = delete;
    ~Archi_project_context() override;

    std::uint32_t get_id() const { return id; }

    // Made on the first call with this context, the value and the flag; later calls answer the
    // same plan and ignore both.
    Archi_plan* get_plan(std::uint32_t value = 0, bool flag = false) override;
    Archi_specification* get_specification() override;
    Archi_library* get_library() override;
    Archi_lib_cache* get_lib_cache() override;
    Archi_spec_cache* get_spec_cache() override;
    // Read from the host when first asked for.
    Archi_story_list* get_stories() override;

    // Drops the plan's cached copy of the host's selection.
    void refresh();

    // A counted reference to the project's data tree: made with the loader's version and
    // flag and loaded from the project on the first call, and declared by the loader while it
    // has no node. A context without a loader and without a tree answers a reference to no
    // tree.
    Archi_data_ref get_data_tree();
    // Fills the request's answer from the node its path names (nothing when none does): 0;
    // -1 without a request or before the tree was first got.
    std::int32_t query_data_tree(Archi_data_request* request);

    void set_data_loader(Archi_data_load* loader) { data_loader = loader; }
    Archi_data_load* get_data_loader() const { return data_loader; }
    void set_loaded(bool on) { loaded = on; }
    bool is_loaded() const { return loaded; }

    // Hands a named mode to the host's edit-mode part and rebuilds the view; the host's
    // result code (see write_edit_mode). The name is 8-bit text in the host's code page.
    platform::api::Host_result set_edit_mode(const std::string& name, const std::string& text);
    platform::api::Host_result set_edit_mode(const std::string& name, double value);
    platform::api::Host_result set_edit_mode(const std::string& name, std::int32_t value);
    // The library-part search's error, err_edit_mode_part when the libraries hold no
    // "vela_edit_mode", otherwise the answer of the current-window query.
    platform::api::Host_result write_edit_mode(Archi_edit_mode mode);

  private:
    std::uint32_t id;
    std::unique_ptr<Archi_plan> plan;
    std::unique_ptr<Archi_library> library;
    std::unique_ptr<Archi_lib_cache> lib_cache;
    std::unique_ptr<Archi_specification> specification;
    std::unique_ptr<Archi_spec_cache> spec_cache;
    std::unique_ptr<Archi_story_list> stories;
    std::unique_ptr<Archi_data_tree> data_tree;
    Archi_data_load* data_loader = nullptr;
    bool loaded = false;
};

} // namespace Archi_frame

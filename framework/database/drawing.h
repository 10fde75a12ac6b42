#pragma once

// The cursor over the host's element database (the floor plan). It walks the project's
// elements type by type and index by index, skips what the type filter, the host's filter flags
// or a tool's screen filter reject, makes the element object of each record through a table of
// factories by element type, and carries out the writes elements delegate to it (create,
// change, change with memo, create with a marker, delete). In list mode it walks the host's
// selection, an ordered list of part references, instead of the database.
//
// Types are walked in the ring 0..42; type 0 ends every walk. A walk without a type filter
// starts at type 1 forward and at type 27 backward. Every host refusal answers false, null or
// 0; nothing here throws.

#include "framework/database/database.h"
#include "framework/database/screen_elem.h"
#include "platform/api/element_records.h"
#include "platform/api/environment_records.h"
#include "platform/api/project_records.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Archi_frame
{

class Archi_box;
class Archi_drawing;
class Archi_element;
class Archi_element_group;
class Archi_path;
class Archi_select;

using Element_header = platform::api::Element_header;
using Element_record = platform::api::element::Element_record;
using Element_mask = platform::api::element::Element_mask;
using Memo_record = platform::api::element::Memo_record;
using Part_reference = platform::api::project::Part_reference;
using Host_guid = platform::api::Host_guid;

// The 1600-byte record of the current database and of the current window.
using Database_info = platform::api::environment::Database_info;

using Element_list = std::vector<std::unique_ptr<Archi_element>>;

// Makes the element object of a record (with its drawing and an optional part reference); null
// when the record does not suit.
using Element_factory = std::unique_ptr<Archi_element> (*)(const Element_record& record,
                                                           Archi_drawing* drawing,
                                                           const Part_reference* part);

class Archi_drawing : public Archi_database
{
  public:
    static constexpr std::uint32_t last_type = 42;
    static constexpr std::uint32_t last_backward_type = 27;

    // The value is kept for the caller. With `empty` set the cursor starts on nothing (current
    // type 0); otherwise it runs reset(0, 0, null, 0) and stands on the project's first element.
    Archi_drawing(Archi_project_services* owner, std::uint32_t value, bool empty);
    ~Archi_drawing() override;

    // ---- Walking.
    bool first() override;
    bool last() override;
    bool next() override;
    bool previous() override;
    // Jumps to the element of the type at the database index (type 0: the walk's type).
    virtual bool seek_index(std::int32_t index, std::uint32_t type);
    // Reads the record; on success it becomes the current record and narrows the walk to its
    // type (the type filter).
    virtual bool get_element(Element_record& record);
    virtual void set_position(std::int32_t index);
    // Steps from the index in the direction to the next element that loads, has a factory and
    // passes the screen filter.
    virtual bool seek(std::int32_t index, bool forward);
    virtual bool passes_filter(const Element_record& record);
    virtual bool load_by_guid(Element_record& record, const Host_guid& guid, std::uint32_t type,
                              bool no_checks);
    virtual bool load_record(Element_record& record, std::int32_t index, std::uint32_t type,
                             bool no_load, bool from_list);
    // Elements of the current type (the list's size in list mode); cached while caching is on.
    virtual std::int32_t count();
    virtual std::unique_ptr<Archi_element> element_by_guid(const Host_guid& guid,
                                                           std::uint32_t type);
    virtual std::unique_ptr<Archi_element> element_at(std::int32_t index, std::uint32_t type);
    virtual std::unique_ptr<Archi_element> current_element();
    virtual Element_list& append_by_guid(Element_list& list, const Host_guid& guid,
                                         std::uint32_t type);
    virtual Element_list& append_at(Element_list& list, std::int32_t index, std::uint32_t type);

    // ---- Writing.
    virtual bool create_with_marker(Element_record& record, const Memo_record* memo,
                                    const Element_record* marker_record,
                                    const Memo_record* marker_memo,
                                    const Element_record* second_record,
                                    const Memo_record* second_memo);
    // Places the record as a new element. A placed one is replaced: the new element is created
    // first and the old one deleted after, so the project never loses it nor holds both.
    virtual bool create_element(Element_record& record, const Memo_record* memo);
    virtual bool change_element(Element_record& record, const Element_record* values,
                                const Memo_record* memo, const Element_mask* mask);
    virtual bool change_with_memo(Element_record& record, const Memo_record* memo);
    virtual bool reset_record(Element_record& record);

    // ---- Filters, caching and list mode.
    // Installs a walk: the type filter (0 all types), the host's filter flags and variation, and
    // the screen filter, which the cursor owns from now on. With a type filter of no elements
    // the answer is false and the cursor stays; otherwise first().
    virtual bool reset(std::uint32_t flags, std::uint32_t type_filter,
                       std::unique_ptr<Screen_elem> filter, std::uint32_t variation);
    virtual std::int32_t cache_count_on();
    virtual void cache_count_off();
    // Reads the host's selection into the list; list mode while it is not empty.
    virtual bool load_selection();
    virtual void leave_list();
    virtual void clear_list();
    virtual bool add_to_list(const Archi_element& element);
    virtual bool slot30_query(const Archi_element& element);
    virtual std::int32_t list_count();
    // The host's selection becomes empty.
    virtual void deselect_all();
    // The selection's elements become the host's selection (the list left first); false for a
    // selection that belongs to another drawing, without touching the host.
    virtual bool get_selection(Archi_select* selection);
    // Hands every element of the walk (from first()) to the selection, not selected in the
    // host; false when the walk finds nothing.
    virtual bool select_all(Archi_select& selection);
    virtual bool seek_guid(const Host_guid& guid, std::uint32_t type);
    // The drawing scale ('GSCL'); 0.0 when the host fails.
    virtual double get_scale();
    virtual bool set_scale(double scale);

    // ---- State.
    std::uint32_t get_value() const { return value; }
    bool is_empty_start() const { return empty_start; }
    const Element_record& get_current_record() const { return current; }
    std::int32_t get_current_index() const { return current_index; }
    std::uint32_t get_current_type() const { return current_type; }
    std::uint32_t get_type_filter() const { return type_filter; }
    bool is_list_mode() const { return list_mode; }
    const std::vector<Part_reference>& get_list() const { return list; }
    bool is_count_cached() const { return cached_count != 0; }
    const Screen_elem* get_screen_filter() const { return screen.get(); }
    // The factory of an element type; null for a type without one.
    static Element_factory factory_of(std::uint32_t type);
    // Gives the type its factory (null: none). The element classes register theirs when the
    // framework starts (Archi_element_factories, framework/elements/element_factories.h).
    static void register_factory(std::uint32_t type, Element_factory factory);
    // The element object of the record through its type's factory; null without one.
    std::unique_ptr<Archi_element> make_element(const Element_record& record,
                                                const Part_reference* part);

    // The teamwork questions of every element of the selection in one host call each (290,
    // 289 with the value); false for a selection without elements.
    bool exists_all(const Archi_select& selection);
    bool slot7_query_all(const Archi_select& selection, std::uint32_t value);
    // Appends a group object for every group that holds the element (every group of the
    // project for null); the list's size, or 0 when the host refuses.
    std::int32_t get_groups(std::vector<std::unique_ptr<Archi_element_group>>& groups,
                            const Archi_element* element);

    // ---- Deleting and memos.
    bool delete_element(const Element_header& header);
    bool delete_elements(const std::vector<Element_header>& headers);
    // The placed memo of the header's element: an empty memo without its has-memo flag, false
    // for an unplaced or untyped header.
    bool get_placed_memo(const Element_header& header, Memo_record& memo, std::uint32_t part_mask);
    bool store_defaults(const Element_record& record, const Memo_record* memo);
    // The parameters of a placed library-part element ('OPAR', 'GPAR', 'CPAR') into a zeroed
    // 32-byte record; the caller disposes its handle.
    bool get_element_parameters(const Element_header& header, void* parameter_record);

    // ---- Databases and windows.
    // The cut line of the section or elevation shown in the current window, or null. The path
    // belongs to the marker kept by the drawing until the next call.
    const Archi_path* get_window_cut_line();
    bool switch_to_plan();
    bool switch_window_to_plan();
    bool restore_database();
    bool get_database_info(Database_info& info);
    bool get_window_info(Database_info& info);
    bool set_database(const Database_info& info);
    bool set_database(std::uint32_t kind, std::uint64_t id);
    bool change_window(const Database_info& info);
    bool change_window(std::uint32_t kind, std::uint64_t id);
    // The database ids of a kind of database ('GD3D', 'GDDI', 'GEDI', 'GIED', 'GSDI', 'GLDI',
    // 'GMDI', 'GWDI'), appended in order.
    bool get_3d_databases(std::vector<std::uint64_t>& ids);
    bool get_detail_databases(std::vector<std::uint64_t>& ids);
    bool get_elevation_databases(std::vector<std::uint64_t>& ids);
    bool get_interior_elevation_databases(std::vector<std::uint64_t>& ids);
    bool get_section_databases(std::vector<std::uint64_t>& ids);
    bool get_layout_databases(std::vector<std::uint64_t>& ids);
    bool get_master_databases(std::vector<std::uint64_t>& ids);
    bool get_worksheet_databases(std::vector<std::uint64_t>& ids);

    // ---- Zoom, rebuilds.
    void get_zoom(Archi_box& box);
    bool set_zoom(const Archi_box& box);
    bool reset_zoom();
    // The host redraws the current database view ('RBDB'); the answer is not looked at.
    void rebuild_database();
    // The host rebuilds the model ('RBLD'); the answer is not looked at.
    void rebuild();
    bool run_doom();
    // Writes the project's second line type back unchanged through the project's attribute
    // specification; false at the first step that fails (no project context, no second line
    // type, a refused store).
    bool rewrite_second_line_type();

  private:
    // Creates the record's element through `create` (record, memo to send) and, for a placed
    // one, deletes the old element after; a failed delete takes the new one away again.
    template <class Create>
    bool replace_placed(Element_record& record, const Memo_record* memo, Create&& create);
    bool database_list(std::uint32_t code, std::vector<std::uint64_t>& ids);
    // The type argument of the getters: the argument, else the filter, else the current type.
    std::uint32_t type_or_walk(std::uint32_t type) const;
    const Part_reference* list_entry_for_current() const;

    std::uint32_t value;
    bool empty_start;
    Element_record current;
    Database_info saved_database;
    bool restore = false;
    std::int32_t current_index = 0;
    std::uint32_t cached_count = 0;
    std::uint32_t current_type = 1;
    std::uint32_t cached_type = 0;
    std::uint32_t type_filter = 0;
    std::uint32_t filter_flags = 0;
    std::uint32_t variation = 0;
    std::unique_ptr<Screen_elem> screen;
    bool list_mode = false;
    std::vector<Part_reference> list;
    std::unique_ptr<Archi_element> cut_line_marker;
};

} // namespace Archi_frame

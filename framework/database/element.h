#pragma once

// The base of every element wrapper. An element object holds a copy of the host's element
// header (type, GUID, database index, story, layer), knows the drawing through which it
// reaches the project, and offers the life cycle every element class shares: the host's
// defaults for a new element, reading a placed one, creating it, storing changes in place and
// deleting it. Each class keeps its own part of the element record beside the header and
// overrides the virtual operations below.
//
// An element is placed when its header's database index is not 0. Nothing here throws: a host
// refusal answers false.

#include "platform/api/element_records.h"
#include "platform/api/project_records.h"
#include "platform/api/records.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace Archi_frame
{

class Archi_3d_description;
class Archi_attribute;
class Archi_drawing;
class Archi_elem_cutter;
class Archi_box;
class Archi_path;
class Archi_point;
class Archi_poly_collection;

using Element_header = platform::api::Element_header;
using Element_record = platform::api::element::Element_record;
using Memo_record = platform::api::element::Memo_record;
using Part_reference = platform::api::project::Part_reference;
using Host_guid = platform::api::Host_guid;

class Archi_element
{
  public:
    // A zeroed header (type 0), no part reference, no drawing; modified.
    Archi_element();
    // An element read from the project: the header, the drawing (not owned) and a heap copy of
    // the part reference when one is given; not modified.
    Archi_element(const Element_header& header, Archi_drawing* drawing, const Part_reference* part);
    // A new element of the type; modified.
    explicit Archi_element(std::uint32_t type);
    Archi_element(const Archi_element& other);
    Archi_element& operator=(const Archi_element& other);
    virtual ~Archi_element();

    // ---- The life cycle each class implements with its record part (and memo).
    // Writes changes into the project: in place for a placed element, else a new one.
    virtual bool store() = 0;
    // Places the element as a new one (a placed one is replaced, with a new GUID).
    virtual bool create() = 0;
    // Reads the placed element by type and GUID; on success the record part and header follow.
    virtual bool read() = 0;
    // Takes only the database index from the project; true on success.
    virtual bool refresh();
    // Deletes a placed element (true at once for one that is not); index 0 and the null GUID
    // after a delete, so that a later store creates it anew.
    virtual bool remove();
    // The host's teamwork answers about the element (slots 290 and 289); 0 is yes.
    virtual bool exists();
    virtual bool slot7_query(std::uint32_t value);

    // ---- Attributes. uses_attribute and set_attribute dispatch by the attribute's type to the
    // uses_ and set_ operations below; null or a type outside 1 to 10 answer false or do
    // nothing.
    virtual bool uses_attribute(const Archi_attribute* attribute);
    virtual void set_attribute(const Archi_attribute* attribute);
    virtual void set_modified();
    virtual Archi_attribute* get_attribute(std::uint32_t which);
    virtual std::int16_t get_attribute_index(std::uint32_t which);
    // The line-type index of the drawing elements (lines, arcs, circles, splines, polylines);
    // 0 for every other element.
    virtual std::uint16_t get_line_type_index();

    // ---- Geometry queries; the base answers false.
    virtual bool get_polygons(Archi_poly_collection& polygons);
    virtual bool slot15_query();
    virtual bool get_width(double& width);
    virtual bool get_depth(double& depth);
    virtual bool get_height(double& height);
    virtual bool get_box(Archi_box& box);
    virtual bool get_centre(Archi_point& centre);
    virtual std::string get_id_string();
    virtual void set_id_string(const std::string& text);
    virtual void* slot23_query();
    virtual Archi_elem_cutter* make_cutter();
    // The header's layer becomes the layer attribute's signed index; modified.
    virtual void apply_layer(const Archi_attribute& layer);

    virtual bool uses_zone_cat(const Archi_attribute& attribute);
    virtual bool uses_pen(const Archi_attribute& attribute);
    virtual bool uses_material(const Archi_attribute& attribute);
    virtual bool uses_line_type(const Archi_attribute& attribute);
    virtual bool uses_layer_combo(const Archi_attribute& attribute);
    virtual bool uses_font(const Archi_attribute& attribute);
    virtual bool uses_fill(const Archi_attribute& attribute);
    virtual bool uses_comp_wall(const Archi_attribute& attribute);
    virtual bool uses_city(const Archi_attribute& attribute);
    // The header's layer equals the attribute's signed index.
    virtual bool uses_layer(const Archi_attribute& attribute);
    virtual void set_zone_cat(const Archi_attribute& attribute);
    virtual void set_pen(const Archi_attribute& attribute);
    virtual void set_material(const Archi_attribute& attribute);
    virtual void set_line_type(const Archi_attribute& attribute);
    virtual void set_layer_combo(const Archi_attribute& attribute);
    virtual void set_font(const Archi_attribute& attribute);
    virtual void set_fill(const Archi_attribute& attribute);
    virtual void set_comp_wall(const Archi_attribute& attribute);
    virtual void set_city(const Archi_attribute& attribute);
    // As apply_layer.
    virtual void set_layer_attribute(const Archi_attribute& attribute);

    // ---- The header.
    const Element_header& get_header() const { return header; }
    void get_header(Element_header& out) const { out = header; }
    void set_header(const Element_header& value) { header = value; }
    std::uint32_t get_type() const { return header.type; }
    std::uint32_t get_variation() const { return header.variation; }
    std::int32_t get_index() const { return header.index; }
    Host_guid get_guid() const { return header.guid; }
    std::int16_t get_story() const { return header.story; }
    std::int16_t get_layer() const { return header.layer; }
    // Stores the layer index; modified.
    void set_layer(std::int16_t layer);
    // Database index 0 and the null GUID: the next store creates a new element.
    void clear_guid();
    bool is_placed() const { return header.index != 0; }
    Archi_drawing* get_drawing() const { return drawing; }
    bool is_modified() const { return modified; }
    bool is_type(std::uint32_t type) const { return header.type == type; }
    bool is_type_named(const std::string& name) const;
    std::string type_name() const;
    const Part_reference* get_part_reference() const { return part.get(); }

    // ---- The type-name and part-reference tables.
    // The id of the first name equal to the text ignoring case; 0 for none.
    static std::uint32_t type_id_by_name(const std::string& name);
    // The name of the type; empty for an id without one (3, 33 among them).
    static std::string type_name_of(std::uint32_t type);
    // The part-reference kind of an element type; 0 for types without one.
    static std::uint32_t part_reference_kind(std::uint32_t type);
    // The element type of a part-reference kind through the host ('NTOE'); 0 when refused.
    static std::uint32_t type_of_part_reference(std::uint32_t kind);

    // ---- Project operations (the bodies each class's virtual operations call).
    // The host's defaults of the type into the record (the zeroed record holding only the type
    // when the host has none); on success the element adopts the record's header.
    Element_record& get_defaults(Element_record& record, std::uint32_t type);
    // The placed element by type and GUID into the record; clears the modified flag. The header
    // is left to the class.
    bool read(Element_record& record);
    // The placed element's memo, every part (an empty memo without the has-memo flag).
    bool get_memo(Memo_record& memo);
    // Places the record as a new element (a placed one is replaced).
    bool create(Element_record& record, const Memo_record* memo, Archi_drawing* drawing);
    // Changes a placed element in place (values: the record when null), else creates one.
    bool store(Element_record& record, const Element_record* values, const Memo_record* memo);
    // Changes every field of the placed element together with the memo.
    bool change_with_memo(Element_record& record, const Memo_record* memo, Archi_drawing* drawing);
    // Places the element with a marker object (and a second record over it).
    bool create_with_marker(Element_record& record, const Memo_record* memo, Archi_drawing* drawing,
                            const Element_record* marker_record, const Memo_record* marker_memo,
                            const Element_record* second_record, const Memo_record* second_memo);
    // Writes the record and memo as the host's defaults of the element's type.
    bool store_as_default(Element_record& record, const Memo_record* memo, Archi_drawing* drawing);
    // The element's own part reference with its GUID, else one made from its type.
    Part_reference& make_part_reference(Part_reference& out) const;

    // The bodies of the element's 3D model, read from the host while the description is not
    // loaded yet (a failed read is tried again at the next call). A copy or an assignment
    // starts without one.
    Archi_3d_description& get_3d_description();

  protected:
    // The drawing to write through: the argument when the element has none yet (it keeps it),
    // else its own; null without either.
    Archi_drawing* resolve_drawing(Archi_drawing* given);
    void clear_modified() { modified = false; }

    // Copies a class's record part out of and into a whole record.
    template <class Part> static void take_part(Part& part, const Element_record& record)
    {
        static_assert(sizeof(Part) <= sizeof(Element_record));
        std::memcpy(static_cast<void*>(&part), &record, sizeof(Part));
    }
    template <class Part> static void put_part(Element_record& record, const Part& part)
    {
        static_assert(sizeof(Part) <= sizeof(Element_record));
        record = Element_record{};
        std::memcpy(static_cast<void*>(&record), &part, sizeof(Part));
    }

  private:
    std::unique_ptr<Part_reference> part;
    std::unique_ptr<Archi_3d_description> description;
    Element_header header;
    Archi_drawing* drawing = nullptr;
    bool modified = true;
};

// GUIDs are equal when both 64-bit halves are.
inline bool guid_equal(const Host_guid& a, const Host_guid& b)
{
    return a.first == b.first && a.second == b.second;
}

} // namespace Archi_frame

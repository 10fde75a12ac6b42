#pragma once

// A terrain mesh (element type 10): an outline whose vertices carry heights, and level points
// grouped into level lines, both measured from the mesh's reference plane (the record's level
// above the level of its story). Outline and level lines share one loaded flag and are read
// from the project on first use; a mesh that is not placed is never read, so what a tool gave
// a new mesh stays until it is created.

#include "framework/database/attribute_fields.h"
#include "framework/database/element.h"
#include "framework/database/mesh_memo.h"
#include "framework/database/polygon_memo.h"
#include "platform/api/element_records.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Archi_frame
{

using Mesh_record = platform::api::element::Mesh_record;

// Pens: the five pen fields; materials top, bottom, side; the line type; the fill field, which
// holds a fill or a negated composite index and is the composite kind's field too.
struct Mesh_attribute_fields : Signed_index_value
{
    using R = Mesh_record;
    static constexpr std::int16_t R::*pens[] = {&R::pen, &R::pen2, &R::pen3, &R::pen4, &R::pen5};
    static constexpr std::int16_t R::*materials[] = {&R::material_top, &R::material_bottom,
                                                     &R::material_side};
    static constexpr std::int16_t R::*line_types[] = {&R::line_type};
    static constexpr std::int16_t R::*fills[] = {&R::fill};
    static constexpr Comp_wall_fields comp_wall = Comp_wall_fields::fills;
};

class Archi_mesh : public Archi_attribute_fields<Archi_mesh, Archi_element, Mesh_attribute_fields>,
                   public Archi_polygon_memo,
                   public Archi_mesh_memo
{
    using Parent = Archi_attribute_fields<Archi_mesh, Archi_element, Mesh_attribute_fields>;
    // The shared attribute operations reach the record.
    friend Parent;

  public:
    static constexpr std::uint32_t element_type = 10;
    // The identifier field holds at most this many characters and a terminating zero.
    static constexpr std::size_t id_text_length = 15;

    // A new mesh with the host's default settings of type 10; nothing loaded.
    Archi_mesh();
    // The wrapper of a placed mesh; outline and level lines are read on first use.
    Archi_mesh(const Element_record& record, Archi_drawing* drawing, const Part_reference* part);
    Archi_mesh(const Archi_mesh& other);
    Archi_mesh& operator=(const Archi_mesh& other);
    ~Archi_mesh() override;

    // The plan cursor's factory for type 10.
    static std::unique_ptr<Archi_element> make(const Element_record& record, Archi_drawing* drawing,
                                               const Part_reference* part);
    // The element as a mesh; null for null or an element that is no mesh.
    static Archi_mesh* cast(Archi_element* element);

    // ---- The memo: outline and level lines together.
    bool ensure_loaded() override;
    bool reload() override;
    // A placed mesh reads its memo; a failed read keeps outline and level lines as they were.
    bool load_from_host() override;
    // Level data first, then the outline with vertex ids and heights. On failure the record
    // holds no handles.
    bool export_memo(Memo_record& memo) override;

    // ---- The life cycle.
    // Writes the mesh into the project: a placed one changed in place (values: the whole record
    // when null), one that is not placed created. Without a memo the mesh's own is exported
    // (or, failing that, the placed one read); a given memo stays the caller's.
    bool store(const Element_record* values, const Memo_record* memo);
    bool store() override { return store(nullptr, nullptr); }
    // Places the mesh as a new element through the drawing (its own when null).
    bool create(Archi_drawing* drawing);
    bool create() override { return create(nullptr); }
    // create, letting go of the level lines as soon as the memo is written, so that a survey's
    // millions of level points are not held twice while the host takes them. Afterwards the
    // mesh holds no level lines; read() brings them back from the host.
    bool create_handing_over(Archi_drawing* drawing);
    // Reads the record again; outline and level lines are read anew on their next use.
    bool read() override;

    // ---- Attributes: the fill field holds a fill or a negated composite index.
    Archi_attribute* get_attribute(std::uint32_t which) override;
    std::int16_t get_attribute_index(std::uint32_t which) override;
    std::uint16_t get_line_type_index() override { return 0; }
    // One field each.
    void set_material_1(const Archi_attribute& attribute);
    void set_material_2(const Archi_attribute& attribute);
    void set_material_3(const Archi_attribute& attribute);
    void set_fill_1(const Archi_attribute& attribute);
    void set_fill_2(const Archi_attribute& attribute);
    void set_line_type_1(const Archi_attribute& attribute);
    void set_pen_1(const Archi_attribute& attribute);
    void set_pen_2(const Archi_attribute& attribute);
    void set_pen_3(const Archi_attribute& attribute);
    void set_pen_4(const Archi_attribute& attribute);
    void set_pen_5(const Archi_attribute& attribute);

    // ---- Geometry from the outline; false when it cannot be loaded.
    // Appends a copy of the outline when it loads; true in every case.
    bool get_polygons(Archi_poly_collection& polygons) override;
    bool get_width(double& width) override;
    bool get_depth(double& depth) override;
    bool get_centre(Archi_point& centre) override;

    // ---- The identifier text.
    std::string get_id_string() override { return get_id_text(record); }
    // The first 15 characters; modified.
    void set_id_string(const std::string& text) override;
    // The identifier field of a mesh record, or of any record with its identifier at the same
    // place (the roof's).
    static std::string get_id_text(const Mesh_record& record);
    static void set_id_text(Mesh_record& record, const std::string& text);
    static std::string get_id_text(const Element_record& record);
    static void set_id_text(Element_record& record, const std::string& text);

    // ---- The mesh record (the header inside it is the one last sent or read; the element's
    // own header is the one that counts). Callers that change fields call set_modified.
    const Mesh_record& get_record() const { return record; }
    Mesh_record& get_record() { return record; }
    Mesh_level_counts level_counts() const { return {record.level_points, record.level_lines}; }
    double get_level() const { return record.level; }
    // The reference plane above the story's level; modified.
    void set_level(double level);

  private:
    Mesh_record record;
    // The level lines go once the memo is written (create_handing_over).
    bool hand_over_levels = false;
};

} // namespace Archi_frame

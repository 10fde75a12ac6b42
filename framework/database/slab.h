#pragma once

// A slab (element type 8): its settings record and its plan outline, which lives in the
// element memo. A new slab counts as loaded once it has an outline; a placed one reads its
// outline from the project on first use and keeps it until it is reloaded.

#include "framework/database/attribute_fields.h"
#include "framework/database/element.h"
#include "framework/database/polygon_memo.h"
#include "framework/geometry/point.h"
#include "platform/api/element_records.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Archi_frame
{

using Slab_record = platform::api::element::Slab_record;

// Pens: the four pen fields; materials top, bottom, side; the line type; the fill field, which
// holds a fill or a negated composite index and is the composite kind's field too.
struct Slab_attribute_fields : Signed_index_value
{
    using R = Slab_record;
    static constexpr std::int16_t R::*pens[] = {&R::pen, &R::pen2, &R::pen3, &R::pen4};
    static constexpr std::int16_t R::*materials[] = {&R::material_top, &R::material_bottom,
                                                     &R::material_side};
    static constexpr std::int16_t R::*line_types[] = {&R::line_type};
    static constexpr std::int16_t R::*fills[] = {&R::fill};
    static constexpr Comp_wall_fields comp_wall = Comp_wall_fields::fills;
};

class Archi_slab : public Archi_attribute_fields<Archi_slab, Archi_element, Slab_attribute_fields>,
                   public Archi_polygon_memo
{
    using Parent = Archi_attribute_fields<Archi_slab, Archi_element, Slab_attribute_fields>;
    // The shared attribute operations reach the record.
    friend Parent;

  public:
    static constexpr std::uint32_t element_type = 8;
    static constexpr std::size_t id_text_length = 15;

    // A new slab with the host's default settings of type 8; nothing loaded.
    Archi_slab();
    // The wrapper of a placed slab; the outline is read on first use.
    Archi_slab(const Element_record& record, Archi_drawing* drawing, const Part_reference* part);
    // The same with the outline read at once from the memo (loaded when that read succeeds).
    Archi_slab(const Element_record& record, const Memo_record& memo, Archi_drawing* drawing);
    Archi_slab(const Archi_slab& other);
    Archi_slab& operator=(const Archi_slab& other);
    ~Archi_slab() override;

    // The plan cursor's factory for type 8.
    static std::unique_ptr<Archi_element> make(const Element_record& record, Archi_drawing* drawing,
                                               const Part_reference* part);
    // The element as a slab; null for null or an element that is no slab.
    static Archi_slab* cast(Archi_element* element);

    // ---- The memo: the outline.
    bool ensure_loaded() override;
    bool reload() override;
    bool load_from_host() override;
    // The outline without vertex ids or heights; the record's polygon counts follow.
    bool export_memo(Memo_record& memo) override;

    // ---- The life cycle.
    // Writes the slab into the project: a placed one changed in place (values: the whole record
    // when null), one that is not placed created. Without a memo the slab's own is exported
    // (or, failing that, the placed one read); a given memo stays the caller's.
    bool store(const Element_record* values, const Memo_record* memo);
    bool store() override { return store(nullptr, nullptr); }
    // Places the slab as a new element through the drawing (its own when null); a placed one is
    // replaced, unless its GUID was cleared first, which makes a further slab.
    bool create(Archi_drawing* drawing);
    bool create() override { return create(nullptr); }
    // Reads the record again; the outline stays as it is.
    bool read() override;

    // ---- Attributes: the fill field holds a fill or a negated composite index.
    Archi_attribute* get_attribute(std::uint32_t which) override;
    std::int16_t get_attribute_index(std::uint32_t which) override;
    // The name of get_attribute's attribute; empty without one.
    std::string get_fill_name();
    // One field each.
    void assign_fill(const Archi_attribute& attribute);
    void assign_composite(const Archi_attribute& attribute);
    void assign_line_type(const Archi_attribute& attribute);
    void assign_material_1(const Archi_attribute& attribute);
    void assign_material_2(const Archi_attribute& attribute);
    void assign_material_3(const Archi_attribute& attribute);
    void assign_pen_1(const Archi_attribute& attribute);
    void assign_pen_2(const Archi_attribute& attribute);
    void assign_pen_3(const Archi_attribute& attribute);
    void assign_pen_4(const Archi_attribute& attribute);

    // ---- Geometry.
    // Appends a copy of the outline when it loads; true in every case.
    bool get_polygons(Archi_poly_collection& polygons) override;
    // The outline's extents and centre; false when it cannot be loaded.
    bool get_width(double& width) override;
    bool get_depth(double& depth) override;
    bool get_centre(Archi_point& centre) override;
    // The thickness; true.
    bool get_height(double& height) override;
    // A unit vector in plan: (1, 0, 0) without the direction flag, else (-b, a, 0) normalised;
    // (1, 0, 0) also for a flag with a zero (a, b), which gives no direction.
    Archi_point get_direction() const;

    // ---- The identifier text (at most 15 characters).
    std::string get_id_string() override;
    void set_id_string(const std::string& text) override;

    // ---- The slab record (the header inside it is the one last sent or read; the element's
    // own header is the one that counts). Callers that change fields call set_modified.
    const Slab_record& get_record() const { return record; }
    Slab_record& get_record() { return record; }
    double get_thickness() const { return record.thickness; }
    void set_thickness(double thickness);

  private:
    Slab_record record;
};

} // namespace Archi_frame

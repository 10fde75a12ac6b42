#pragma once

// One object element of the host (type 6): an instance of a library part with a placement
// point, a rotation, A and B factors, attribute indices and a parameter list. The tools find
// their part with Archi_lib_part::create_from_name, keep the answer as a prototype, copy it for
// each new element, set parameters, placement and layer on the copy and create it; later
// changes are stored.
//
// The record copy (the first 328 bytes of the element record) is the single source of the
// object's placement and attributes; setters change only the copy and mark the element
// modified, and store or create writes it. store and create write twice: once to place the
// object, then again with the parameters the host holds for the placed object.

#include "framework/database/attribute_fields.h"
#include "framework/libpart/lib_part.h"

#include "framework/elements/dimension_point.h"
#include "framework/geometry/point.h"
#include "framework/geometry/segment.h"

#include "platform/api/element_records.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Archi_frame
{

class Archi_layer;

using Object_record = platform::api::element::Object_record;

// Pens 1 to 4, the material, the line type and the fill field (a fill, or minus a composite)
// are tested here; setting all pens writes them straight, the other kinds go through the
// object's own one-field setters.
struct Object_attribute_fields : Signed_index_value
{
    using R = platform::api::element::Object_record;
    static constexpr std::int16_t R::*pens[] = {&R::pen, &R::pen2, &R::pen3, &R::pen4};
    static constexpr std::int16_t R::*materials[] = {&R::material};
    static constexpr std::int16_t R::*line_types[] = {&R::line_type};
    static constexpr std::int16_t R::*fills[] = {&R::fill};
    static constexpr Comp_wall_fields comp_wall = Comp_wall_fields::fills;
};

class Archi_object
    : public Archi_attribute_fields<Archi_object, Archi_lib_part, Object_attribute_fields>
{
    using Parent = Archi_attribute_fields<Archi_object, Archi_lib_part, Object_attribute_fields>;
    // The shared attribute operations reach the record.
    friend Parent;

  public:
    static constexpr std::uint32_t element_type = 6;

    // A new object for the part at the record's index; a zeroed record copy but the index.
    explicit Archi_object(const Libpart_record& part);
    // An object read from the project: the record's first 328 bytes; parameters not loaded.
    Archi_object(const Element_record& record, Archi_drawing* drawing,
                 const Part_reference* part = nullptr);
    // The same with the parameters of its memo record (the loaded flag takes the read).
    Archi_object(const Element_record& record, const Memo_record& memo, Archi_drawing* drawing);
    // The parameters and index (not the gables), the record and the loaded flag.
    Archi_object(const Archi_object& other);
    Archi_object& operator=(const Archi_object& other);
    ~Archi_object() override;

    // ---- Factories.
    // The plan cursor's factory of type 6.
    static std::unique_ptr<Archi_element> make(const Element_record& record, Archi_drawing* drawing,
                                               const Part_reference* part);
    // The host's default object of the variation for the part (angle 0, not mirrored); its
    // parameters load from the part's defaults on first use. Null without defaults.
    static std::unique_ptr<Archi_object> make_from_part(const Libpart_record& part,
                                                        std::uint32_t variation);
    // The host's default object of the variation with the defaults' parameters; null without
    // defaults.
    static std::unique_ptr<Archi_object> make_default(std::uint32_t variation);
    // The object behind an element; null for any other class.
    static Archi_object* cast(Archi_element* element);
    static const Archi_object* cast(const Archi_element* element);

    // ---- The life cycle.
    // Writes the object, re-reads the parameters the host holds for it, writes again.
    bool store() override;
    // Creates the object in its drawing (else the project's plan), re-reads the parameters,
    // writes again.
    bool create() override;
    bool create(Archi_drawing* drawing);
    // Reloads the record and header from the project; the parameters are not re-read.
    bool read() override;
    // The first pass alone of store and create.
    bool store_once();
    bool create_once(Archi_drawing* drawing);
    // Every field together with the memo.
    bool change_all();
    // The object's settings as the host's default object settings.
    bool store_as_default(Archi_drawing* drawing);
    // The parameter list into the part, and with the flag as the part's default parameters
    // for new objects too.
    bool store_parameters_as_part_defaults(bool as_default_settings);
    // Moves the placed object by the host's drag edit; the placement follows on success.
    bool move_to(const Archi_point& target);

    // ---- Element queries.
    Archi_attribute* get_attribute(std::uint32_t which) override;
    std::int16_t get_attribute_index(std::uint32_t which) override;
    bool get_width(double& width) override;
    bool get_depth(double& depth) override;
    // The length parameter "zzyzx"; false without one.
    bool get_height(double& height) override;
    bool get_centre(Archi_point& centre) override;
    std::string get_id_string() override;
    // The first 15 characters.
    void set_id_string(const std::string& text) override;
    // Through put_material, put_line_type and put_fill_a (the composite kind too).
    void set_material(const Archi_attribute& attribute) override;
    void set_line_type(const Archi_attribute& attribute) override;
    void set_fill(const Archi_attribute& attribute) override;
    void set_comp_wall(const Archi_attribute& attribute) override;
    std::uint32_t* get_libpart_index_field() override { return &record.libpart_index; }
    virtual void put_material(const Archi_attribute& attribute);
    virtual void put_fill_a(const Archi_attribute& attribute);
    virtual void put_fill_b(const Archi_attribute& attribute);
    virtual void put_line_type(const Archi_attribute& attribute);
    virtual void put_pen_1(const Archi_attribute& attribute);
    virtual void put_pen_2(const Archi_attribute& attribute);
    virtual void put_pen_3(const Archi_attribute& attribute);
    virtual void put_pen_4(const Archi_attribute& attribute);

    // ---- Placement.
    // (x, y, level).
    Archi_point get_position() const;
    void set_position(const Archi_point& point);
    double get_angle() const { return record.angle; }
    void set_angle(double angle);
    bool is_mirrored() const { return record.mirrored != 0; }
    void set_mirrored(bool mirrored);
    double get_a_factor() const { return record.a; }
    void set_a_factor(double a);
    double get_b_factor() const { return record.b; }
    void set_b_factor(double b);
    // The level, plus the level of the element's story when asked.
    double get_level(bool with_story) const;
    void set_level(double level);
    // The end of the A side: A factor times the scale along the rotation (the other way when
    // mirrored). The scale is the part's default A, or 1.0 for a part of absolute size, one
    // without a definition or one that is not an object part.
    Archi_point get_a_end();
    double get_a_length();
    Archi_segment get_a_side();
    // Writes cell (0, 0) of the length parameter "zzyzx"; false without one.
    bool set_height(double height);

    // ---- Records.
    // The exported memo, else the placed one, else a zeroed record; the handles are the
    // caller's.
    void get_memo_record(Memo_record& memo);
    // Replaces the parameters once the memo loads.
    bool set_parameters(GSConstHandle parameters) override;
    const Object_record& get_record() const { return record; }
    // Adopts the record and its header.
    void set_record(const Object_record& value);

    // ---- Hotspots: the position of node `node` (1-based: 1 the placement point, 2 the A end)
    // as the host reports it; false when the host has none.
    bool get_hotspot(std::uint32_t node, Archi_dimension_point& point) const;

    // ---- Layers.
    // The layer of that name from the project's attributes, created when missing; the
    // caller's, or null.
    static Archi_layer* find_or_create_layer(const std::string& name);
    // The layer's index in the header; a null layer changes nothing.
    void set_layer_from(const Archi_layer* layer);

  protected:
    // For the lamp, which keeps the same record under its own type.
    Archi_object(std::uint32_t type, const Libpart_record& part);
    // The host's default settings of the type and variation into the record and memo (the
    // memo then the caller's to dispose); false without defaults.
    static bool read_defaults(std::uint32_t type, std::uint32_t variation, Element_record& out,
                              Memo_record& memo);
    // The record of a new element of a part's kind from those defaults: the has-memo flag set
    // and the part's index in it.
    static void mark_part(Element_record& defaults, const Libpart_record& part);

    void record_out(Element_record& out) const override;
    void record_in(const Element_record& in) override;

  private:
    Object_record record;
};

} // namespace Archi_frame

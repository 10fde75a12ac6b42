#pragma once

// What doors and windows share: the 360-byte opening record with its accessors and attribute
// fields, and the writes. store writes the opening, re-reads the parameters the host holds for
// it and writes again with the part's "A" and "B" (length parameters, cell (0, 0)) as its
// width and height; create places it and writes again, without taking "A" and "B". The two
// classes differ only in the signs of their placement box and in the memo state of a copy.

#include "framework/database/attribute_fields.h"
#include "framework/elements/joinery.h"
#include "framework/geometry/point.h"

#include "platform/api/opening_record.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Archi_frame
{

class Archi_wall;

using Opening_record = platform::api::element::Opening_record;

// Pens 1 to 4, the material, the line type and the fill field (a fill, or minus a composite)
// are tested here; setting all pens writes them straight, the other kinds go through the
// opening's own one-field setters.
struct Opening_attribute_fields : Signed_index_value
{
    using R = platform::api::element::Opening_record;
    static constexpr std::int16_t R::*pens[] = {&R::pen1, &R::pen2, &R::pen3, &R::pen4};
    static constexpr std::int16_t R::*materials[] = {&R::material};
    static constexpr std::int16_t R::*line_types[] = {&R::line_type};
    static constexpr std::int16_t R::*fills[] = {&R::fill};
    static constexpr Comp_wall_fields comp_wall = Comp_wall_fields::fills;
};

class Archi_opening
    : public Archi_attribute_fields<Archi_opening, Archi_joinery, Opening_attribute_fields>
{
    using Parent = Archi_attribute_fields<Archi_opening, Archi_joinery, Opening_attribute_fields>;
    // The shared attribute operations reach the record.
    friend Parent;

  public:
    // A new element of the type; the record holds only the type.
    explicit Archi_opening(std::uint32_t type);
    // An opening read from the project: its first 360 bytes, the part's index from @248.
    Archi_opening(const Element_record& record, Archi_drawing* drawing, const Part_reference* part);
    Archi_opening(const Archi_opening& other);
    ~Archi_opening() override;

    // ---- The life cycle.
    bool store() override { return store(nullptr, nullptr); }
    // Writes (mask and memo as the family's), takes the index when still missing, re-reads the
    // host's parameters, copies "A" and "B" into width and height and writes again. Stops at
    // the first failing step; a write before it stays in the project.
    bool store(const Element_record* mask, const Memo_record* memo);
    // Places the opening in its drawing (else the project's plan).
    bool create() override;
    // Places it in the drawing (null: its own), re-reads the host's parameters, writes again.
    bool create(Archi_drawing* drawing);
    // The record and header from the project; the memo keeps its loaded state.
    bool read() override;

    // ---- Element queries.
    bool get_width(double& out) override;
    bool get_height(double& out) override;
    // x and y become the reference point in plan, through the owner wall as the host holds
    // it; z stays. False, the point unchanged, when the wall cannot be read or has no length.
    bool get_centre(Archi_point& centre) override;
    std::string get_id_string() override;
    // The first 15 characters.
    void set_id_string(const std::string& text) override;
    // Through set_material_field, set_line_type_field and set_fill_field (the composite kind
    // too).
    void set_material(const Archi_attribute& attribute) override;
    void set_line_type(const Archi_attribute& attribute) override;
    void set_fill(const Archi_attribute& attribute) override;
    void set_comp_wall(const Archi_attribute& attribute) override;
    std::uint32_t* get_libpart_index_field() override { return &record.libpart_index; }
    std::uint32_t& lib_index_ref() { return record.libpart_index; }

    // ---- The joinery's operations.
    std::unique_ptr<Archi_joinery> place_copy(const Host_guid& wall) override;
    Host_guid get_owner_guid() const override { return record.owner; }
    double& bottom_level_ref(std::int32_t = 0) override { return record.bottom_level; }
    double width() const override { return record.width; }
    double height() const override { return record.height; }
    double position() const override { return record.position; }
    std::uint8_t get_flip_2() const override { return record.flip2; }
    bool get_placement(Archi_point& reference, double& angle, Archi_point& half_extents) override;
    void set_flip_2(std::uint8_t value) override;
    bool get_flip_1() const override { return record.flip1 != 0; }
    void set_flip_1(std::uint8_t value) override;
    void set_position(double value) override { record.position = value; }
    void set_bottom_level(double value) override { record.bottom_level = value; }
    double bottom_level() const override { return record.bottom_level; }
    double value_152() const override { return record.value_152; }
    bool is_flip_1() const override { return get_flip_1(); }
    double gated_value_160() const override { return gated(record.gated_160); }
    double gated_value_176() const override { return gated(record.gated_176); }
    double gated_value_184() const override { return gated(record.gated_184); }
    double gated_value_168() const override { return gated(record.gated_168); }

    // ---- Own setters: each writes the attribute's value into one field, then modified.
    virtual void set_fill_field(const Archi_attribute& attribute);
    virtual void set_fill_field_2(const Archi_attribute& attribute);
    virtual void set_line_type_field(const Archi_attribute& attribute);
    virtual void set_material_field(const Archi_attribute& attribute);
    virtual void set_pen_1(const Archi_attribute& attribute);
    virtual void set_pen_2(const Archi_attribute& attribute);
    virtual void set_pen_3(const Archi_attribute& attribute);
    virtual void set_pen_4(const Archi_attribute& attribute);

    // ---- Fields.
    const Opening_record& get_record() const { return record; }
    void set_width(double value);
    void set_height(double value);
    // The wall the opening stands in; not marked modified (as position and bottom level).
    void set_owner_guid(const Host_guid& wall) { record.owner = wall; }
    Host_guid get_second_guid() const { return record.second; }

  protected:
    // The half extents of the box of an opening of this width and height in a wall of thickness
    // t at the opening: the class's own signs.
    virtual Archi_point half_extents(double thickness) const = 0;

    void record_out(Element_record& out) const override;
    void record_in(const Element_record& in) override;

    Opening_record record;

  private:
    double gated(double value) const { return record.gate != 0 ? value : 0.0; }
    // The "A" or "B" length parameter's cell (0, 0) into the field; false leaves it.
    bool take_length(const char* name, double& field);
};

// The host's default settings of the type and variation with the part's index and the has-memo
// flag, for a new opening of the part; false without defaults (the memo is disposed either way).
bool opening_defaults(std::uint32_t type, std::uint32_t variation, const Libpart_record& part,
                      Element_record& out);

} // namespace Archi_frame

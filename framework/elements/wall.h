#pragma once

// Walls. Archi_wall wraps a straight or curved wall (type 1, wall kind 0): it keeps the first
// 408 bytes of the host's wall record, header included, beside the header of Archi_element, and
// its gables in the gable memo, read from the project on first use. It is the model of every
// element class with a memo:
//
// - the header of Archi_element is copied over the record's before every write, so changes made
//   through the element base (the layer) reach the host;
// - store and create send a memo record built from the gables (or, when they cannot be had,
//   the one the project holds), disposed after the call whatever its outcome;
// - read takes the record again and marks the memo not loaded, dropping memo changes.
//
// Along its reference line (begin to end, z = 0) the wall occupies a band from lo to hi along
// its oriented normal: lo = -offset for reference-line codes 0 and 2, -thickness / 2 for codes
// 1 and 3; hi = lo + thickness. Trapezoid and polygonal walls (kinds 1 and 2) are the classes
// at the end.

#include "framework/database/attribute_fields.h"
#include "framework/database/element.h"
#include "framework/database/gable_memo.h"
#include "framework/database/polygon_memo.h"
#include "framework/geometry/arc_edge.h"
#include "framework/geometry/box.h"
#include "framework/geometry/point.h"
#include "framework/geometry/polygon.h"
#include "framework/geometry/segment.h"
#include "platform/api/wall_record.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Archi_frame
{

class Archi_comp_wall;
class Archi_poly_collection;

// Pens 1 to 4, materials 1 to 3, the line type and the fill field (a fill, or minus a
// composite), the composite kind written straight into the fill field.
struct Wall_attribute_fields : Signed_index_value
{
    using R = platform::api::element::Wall_record;
    static constexpr std::int16_t R::*pens[] = {&R::pen1, &R::pen2, &R::pen3, &R::pen4};
    static constexpr std::int16_t R::*materials[] = {&R::material1, &R::material2, &R::material3};
    static constexpr std::int16_t R::*line_types[] = {&R::line_type};
    static constexpr std::int16_t R::*fills[] = {&R::fill};
    static constexpr Comp_wall_fields comp_wall = Comp_wall_fields::fills;
};

class Archi_wall : public Archi_attribute_fields<Archi_wall, Archi_element, Wall_attribute_fields>,
                   public Archi_gable_memo
{
    using Parent = Archi_attribute_fields<Archi_wall, Archi_element, Wall_attribute_fields>;
    // The shared attribute operations reach the record.
    friend Parent;

  public:
    using Wall_record = platform::api::element::Wall_record;
    static constexpr std::uint32_t element_type = 1;
    static constexpr std::size_t record_size = platform::api::element::wall_record_size;

    // A new wall with the host's default wall settings: not placed, memo not loaded.
    Archi_wall();
    // A wall read from the project (the factory's form): memo not loaded, read on first use.
    Archi_wall(const Element_record& record, Archi_drawing* drawing, const Part_reference* part);
    // The element and the record copied; the gables are not: the copy reads them again.
    Archi_wall(const Archi_wall& other);
    // The element of the type and a zeroed record holding only that type, nothing fetched.
    explicit Archi_wall(std::uint32_t type);
    Archi_wall& operator=(const Archi_wall& other) = delete;
    ~Archi_wall() override;

    // The plan cursor's factory of type 1: a wall for wall kind 0, null for another kind or
    // another type.
    static std::unique_ptr<Archi_element> make(const Element_record& record, Archi_drawing* drawing,
                                               const Part_reference* part);
    // The element as a wall; null for null or an element that is no wall.
    static Archi_wall* cast(Archi_element* element);

    // ---- The life cycle.
    bool store() override { return store(nullptr, nullptr); }
    // Changes a placed wall in place, creates one that is not; the mask defaults to the record
    // itself, the memo to the gables (else the project's memo; neither: false, nothing written).
    bool store(const Element_record* mask, const Memo_record* memo);
    bool create() override { return create(nullptr); }
    // Writes the wall as a new element into the drawing (null: its own), always with its memo.
    bool create(Archi_drawing* drawing);
    bool read() override;

    // ---- The memo: the gables.
    bool ensure_loaded() override;
    bool reload() override;
    bool load_from_host() override;
    bool export_memo(Memo_record& memo) override;

    // ---- Attributes. Fields hold index times sign: the fill field a fill, or minus a composite.
    // The cache's own fill or composite of the fill field (the caller never deletes it); null
    // without one.
    Archi_attribute* get_attribute(std::uint32_t which) override;
    std::int16_t get_attribute_index(std::uint32_t which) override;

    // ---- Geometry queries.
    // The outlines of the wall's 3D model in the vertical plane through begin and end.
    bool get_polygons(Archi_poly_collection& polygons) override;
    // The plan length of the reference line.
    bool get_width(double& width) override;
    bool get_depth(double& depth) override;
    bool get_height(double& height) override;
    // The box of the wall: its band at both ends (with an arc's bulge), from the base up by the
    // height.
    bool get_box(Archi_box& box) override;
    // x and y become the midpoint of begin and end; z stays as given.
    bool get_centre(Archi_point& centre) override;
    std::string get_id_string() override;
    // The first 15 characters.
    void set_id_string(const std::string& text) override;

    // A heap copy by the class's own copy constructor (a trapezoid or polygon wall stays one).
    virtual std::unique_ptr<Archi_wall> clone_wall() const;

    // ---- Own operations.
    // Places a copy of the wall moved so that its begin point lies at the point (whose z
    // becomes the copy's base), with copies of the wall's openings at their positions; the
    // caller owns the answer. Null, leaving nothing placed, when a step fails.
    virtual std::unique_ptr<Archi_wall> copy_to(const Archi_point& point);
    // The reference-line offset at the end point.
    virtual double get_end_offset();
    // Each writes the attribute's value into its one field, then marks the wall modified.
    virtual void set_structure_attribute(const Archi_attribute& attribute);
    virtual void set_fill_attribute(const Archi_attribute& attribute);
    virtual void set_line_type_attribute(const Archi_attribute& attribute);
    virtual void set_material_attribute_1(const Archi_attribute& attribute);
    virtual void set_material_attribute_2(const Archi_attribute& attribute);
    virtual void set_material_attribute_3(const Archi_attribute& attribute);
    virtual void set_pen_attribute_1(const Archi_attribute& attribute);
    virtual void set_pen_attribute_2(const Archi_attribute& attribute);
    virtual void set_pen_attribute_3(const Archi_attribute& attribute);
    virtual void set_pen_attribute_4(const Archi_attribute& attribute);

    // ---- Fields.
    const Wall_record& get_record() const { return record; }
    // The begin and end points: x and y of the record, z the base elevation.
    Archi_point get_begin() const;
    Archi_point get_end() const;
    // x and y into the coordinates, z into the base elevation; not marked modified.
    void set_begin(const Archi_point& point);
    void set_end(const Archi_point& point);
    bool set_height(double height);
    double get_wall_height() const { return record.height; }
    double get_thickness() const { return record.thickness; }
    double get_offset() const { return record.offset; }
    std::int32_t get_reference_code() const { return record.reference_code; }
    double get_arc_angle() const { return record.arc_angle; }
    void set_reference_code(std::int32_t code);
    // The wall kind (0 straight or curved, 1 trapezoid, 2 polygonal) and the trapezoid wall's
    // offset at the end point.
    std::uint32_t get_kind() const { return record.kind; }
    void set_kind(std::uint32_t kind);
    void set_end_offset(double offset);
    void set_arc_angle(double angle);
    void set_fill_index(std::int16_t index);
    void set_thickness(double thickness);
    void set_end_thickness(double thickness);
    void set_offset(double offset);
    void set_material_index_1(std::int16_t index);
    void set_material_index_2(std::int16_t index);
    void set_material_index_3(std::int16_t index);
    bool has_openings_1() const { return record.openings1 != 0; }
    bool has_openings_2() const { return record.openings2 != 0; }
    void set_openings_1(std::uint8_t value) { record.openings1 = value; }
    void set_openings_2(std::uint8_t value) { record.openings2 = value; }

    // ---- The reference line and the vectors across it.
    Archi_segment get_reference_line() const;
    Archi_arc_edge get_arc_edge() const;
    // 0 for a straight wall.
    double get_radius(bool absolute) const;
    Archi_point get_direction() const;
    // The direction angle, counterclockwise from +x; throws Bad_line when begin and end meet.
    double get_angle() const;
    // The direction turned a quarter turn clockwise.
    Archi_point get_normal() const;
    // The normal for codes 1 and 2, negated for 0 and 3: lo and hi are measured along it.
    Archi_point get_oriented_normal() const;
    Archi_point get_side_normal() const;
    Archi_point get_other_side_normal() const;
    // The composite's core thickness when the fill field names a composite, else the thickness.
    double get_core_thickness();
    std::string get_fill_name();

    // ---- Centre and outline.
    // From the reference line to the middle of the band (of the composite's core with
    // use_core). Throws Archi_missing_attribute when use_core is set and the fill field names
    // no composite.
    Archi_point centre_vector(bool use_core);
    // The centre line; false when the composite or the plan outline cannot be had.
    bool get_centre_line(Archi_segment& line, bool use_core);
    // The centre line as an arc edge; false when the composite cannot be had.
    bool get_centre_edge(Archi_arc_edge& edge, bool use_core);
    // The side of the plan outline across from the reference line, directed as it is; false
    // unless exactly two outline vertices lie off the reference line's ends.
    bool get_opposite_line(Archi_segment& line);
    // The plan outline from the host, every contour in one outer contour without repeats; null
    // when the host refuses or answers counts its handles cannot hold.
    std::unique_ptr<Archi_polygon> get_plan_polygon();
    // The plan outline of a host answer: contours 1 to the count, each from the point after
    // the previous contour's end up to its own end (closing point left out). Null when the
    // count or an end lies outside what the handles hold, or nothing is left.
    static std::unique_ptr<Archi_polygon> plan_polygon_of(std::int32_t contours,
                                                          const Memo_record& memo);
    // The wall's 3D model cut through the reference line (holes nested) and through the centre
    // line.
    bool cut_at_reference_line(Archi_poly_collection& polygons);
    bool cut_at_centre_line(Archi_poly_collection& polygons, bool use_core);
    // The point lies within dx of the reference line's ends along it and within dy across it.
    bool contains_point(const Archi_point& point, double dx, double dy);
    // A copy created in the project at the same place (its memo loaded first); the caller owns
    // the object. With openings, a copy of each of the wall's doors, then windows, in order, is
    // placed into the new wall; when the host cannot list them the new wall is removed again
    // and the answer is null. Without, the copy's opening bytes are cleared.
    std::unique_ptr<Archi_wall> copy_placed(bool with_openings);
    // Places a copy of the opening of that GUID and type (5 door, 4 window) in the wall of the
    // GUID; false when the GUID names no opening of that type or the copy fails.
    bool copy_opening(const Host_guid& wall, const Host_guid& opening, std::uint32_t type);
    // The first section outline of an opening-free copy of the wall, placed for a while on
    // layer 1; false when no copy or no outline can be had. The project ends as it began.
    bool get_elevation_outline(Archi_polygon& outline);
    // The GUIDs of an opening list the host answers: one per whole 16 bytes of the handle (a
    // trailing part is ignored); none for a null handle.
    static std::vector<Host_guid> opening_guids(GSConstHandle list);
    // The thickness at the end point: the end thickness of a trapezoid wall, else the thickness.
    double get_end_thickness() const;
    // The outline of the wall body in its centre plane: a temporary copy on layer 1 whose one
    // face in that plane carries the first material, its faces of that material joined and
    // flattened about the begin point at the story's level. The copy is gone from the project
    // before the result or an error leaves. Throws when the project has no fill or fewer than
    // two materials.
    Archi_poly_collection centre_plan(bool use_core, bool drop_openings);

  protected:
    // Moves what the wall keeps of its plan beyond begin and end (a polygon wall's polygon).
    virtual void move_plan(const Archi_point& offset);
    // Places copies of this wall's doors, then windows, into the placed wall; false when the
    // host cannot list them (the placed wall is then removed).
    bool copy_openings_into(Archi_wall& placed);

    // The record with the element's header over its own, in a zeroed whole record.
    void to_record(Element_record& out) const;
    void take_record(const Element_record& in);

    Wall_record record;

  private:
    // lo and hi of the band (of the composite's core when use_core and the fill field names
    // one); false when use_core wants a composite the project does not have.
    bool band(bool use_core, double& lo, double& hi);
    // The composite the fill field names, read from the project; null when there is none.
    std::unique_ptr<Archi_attribute> composite_of_fill();
    // The point moved across the reference line by the distance along the oriented normal; on a
    // curved wall along its radius, keeping it on the concentric arc.
    Archi_point across_point(const Archi_arc_edge& edge, const Archi_point& point,
                             double distance) const;
    bool write(bool as_new, const Element_record* mask, const Memo_record* memo,
               Archi_drawing* drawing);
};

// A wall whose thickness and reference-line offset change from the begin to the end point
// (kind 1): its depth is the thickness at the end, and its end offset the record's own.
class Archi_trapezoid_wall : public Archi_wall
{
  public:
    // A new element: a zeroed record holding only type 1 (not the kind), nothing fetched.
    Archi_trapezoid_wall();
    Archi_trapezoid_wall(const Element_record& record, Archi_drawing* drawing,
                         const Part_reference* part);
    Archi_trapezoid_wall(const Archi_trapezoid_wall& other);
    ~Archi_trapezoid_wall() override;

    std::unique_ptr<Archi_wall> clone_wall() const override;
    // The thickness at the end point.
    bool get_depth(double& depth) override;
    double get_end_offset() override;
};

// A wall whose plan is a free polygon kept in the element memo (kind 2). Gables and polygon
// share the one loaded flag: they load, export and reload as one unit. A new polygon wall
// becomes storable only once set_polygon has given it a polygon; a copy holds neither gables
// nor polygon and loads both on first use.
class Archi_polygon_wall : public Archi_wall, public Archi_polygon_memo
{
  public:
    // A new element: a zeroed record holding only type 1 (not the kind), nothing fetched.
    Archi_polygon_wall();
    Archi_polygon_wall(const Element_record& record, Archi_drawing* drawing,
                       const Part_reference* part);
    Archi_polygon_wall(const Archi_polygon_wall& other);
    ~Archi_polygon_wall() override;

    std::unique_ptr<Archi_wall> clone_wall() const override;

    bool ensure_loaded() override;
    bool reload() override;
    bool load_from_host() override;
    // The gables, then the polygon with the record's counts (@280).
    bool export_memo(Memo_record& memo) override;

    // Appends a copy of the polygon; true also when the memo cannot be loaded (nothing added).
    bool get_polygons(Archi_poly_collection& polygons) override;
    // The x and y sizes and the middle of the polygon's bounds; false when the memo cannot be
    // loaded.
    bool get_width(double& width) override;
    bool get_depth(double& depth) override;
    bool get_centre(Archi_point& centre) override;

  protected:
    void move_plan(const Archi_point& offset) override;

  private:
    bool defaults_loaded();
    Polygon_counts counts() const;
    bool polygon_bounds(Archi_box& box);
};

} // namespace Archi_frame

/*
 * Keeps a terrain mesh in step with the project: its own record, an outline and level lines, the
 * last two loaded on demand under one shared flag. Loading runs from ensure_loaded through reload
 * to load_from_host, which parses the host's memo into buffers and takes them over once both parts
 * have been read. Writing runs the other way: create and store pass the mesh to write_with_memo
 * both as element and as memo, and export_memo turns the members into handles and brings the
 * record's counts into line. After read() the flag is down, so the next use loads again.
 */
#include "framework/database/mesh.h"

#include "framework/database/attribute.h"
#include "framework/database/outline_element.h"

#include <utility>

namespace Archi_frame
{

namespace
{

// Buffers a load reads into, so that a failed load keeps what the mesh held. Both count as
// loaded: they are never read from the host themselves.
class Outline_buffer : public Archi_polygon_memo
{
  public:
    bool ensure_loaded() override { return true; }
    bool reload() override { return true; }
    bool load_from_host() override { return true; }
    bool export_memo(Memo_record&) override { return false; }
};

class Level_buffer : public Archi_mesh_memo
{
  public:
    bool ensure_loaded() override { return true; }
    bool reload() override { return true; }
    bool load_from_host() override { return true; }
    bool export_memo(Memo_record&) override { return false; }
};

} // namespace

Archi_mesh::Archi_mesh() : Parent(element_type)
{
    Element_record defaults;
    get_defaults(defaults, element_type);
    take_part(record, defaults);
}

Archi_mesh::Archi_mesh(const Element_record& given, Archi_drawing* drawing,
                       const Part_reference* part)
    : Parent(given.header, drawing, part)
{
    take_part(record, given);
}

// Archi_memo is a virtual base, so this constructor has to copy it itself: the mix-ins' own
// initialisers for it are ignored here, and without this one the copy would start as not loaded.
// hand_over_levels is not copied and starts false.
Archi_mesh::Archi_mesh(const Archi_mesh& other)
    : Archi_memo(other), Parent(other), Archi_polygon_memo(other), Archi_mesh_memo(other),
      record(other.record)
{
}

Archi_mesh& Archi_mesh::operator=(const Archi_mesh& other)
{
    if (this == &other)
        return *this;
    Archi_element::operator=(other);
    Archi_polygon_memo::operator=(other);
    // Brings the shared loaded flag along with the lines, so a copy of a mesh that was not loaded
    // yet still loads on first use.
    Archi_mesh_memo::operator=(other);
    record = other.record;
    return *this;
}

Archi_mesh::~Archi_mesh() = default;

std::unique_ptr<Archi_element> Archi_mesh::make(const Element_record& given, Archi_drawing* drawing,
                                                const Part_reference* part)
{
    return std::make_unique<Archi_mesh>(given, drawing, part);
}

Archi_mesh* Archi_mesh::cast(Archi_element* element)
{
    return dynamic_cast<Archi_mesh*>(element);
}

// ---- The memo.

bool Archi_mesh::ensure_loaded()
{
    if (is_loaded())
        return true;
    reload();
    return is_loaded();
}

bool Archi_mesh::reload()
{
    if (is_placed())
        return load_from_host();
    // Nothing is fetched for a mesh that is not placed: what it holds counts as loaded when each
    // path has a vertex. A new mesh without lines passes too, as an empty list is valid.
    set_loaded(level_lines_valid());
    return is_loaded();
}

bool Archi_mesh::load_from_host()
{
    // This cannot loop: for a mesh that is not placed, ensure_loaded ends in reload's other
    // branch, which does not come back here.
    if (!is_placed())
        return ensure_loaded();
    // Cleared first, so that the early returns below leave the mesh unloaded and the next use
    // tries again, although the old outline and lines are still held.
    set_loaded(false);
    Memo_record memo;
    if (!get_memo(memo))
    {
        host_dispose_memo(memo);
        return false;
    }
    // Read aside and taken over whole, so that a memo that does not hold what the record's
    // counts call for changes nothing.
    Level_buffer levels;
    Outline_buffer outline;
    const Mesh_level_counts counts = level_counts();
    const bool read =
        levels.read_level_lines(counts, memo) && read_outline(outline, counts, record.counts, memo);
    // Done before the result is looked at, so that the handles go on success and failure alike.
    host_dispose_memo(memo);
    if (!read)
        return false;
    // A record without level counts gives an empty buffer, and taking that over empties the mesh's
    // old lines as well.
    take_level_lines(levels);
    polygon = std::move(*outline.get_polygon());
    set_loaded(true);
    return true;
}

bool Archi_mesh::export_memo(Memo_record& memo)
{
    if (!ensure_loaded())
        return false;
    // Handles already in the memo would be lost here, so the caller passes a record that owns
    // none.
    memo = Memo_record{};
    Mesh_level_counts counts = level_counts();
    // This way out needs no disposal: write_level_lines stores its handles in the memo as its last
    // step, after everything that can fail.
    if (!write_level_lines(counts, memo))
        return false;
    // A copy is handed to the outline's write, so that a failure leaves the record's own counts as
    // they were.
    Polygon_counts outline_counts = record.counts;
    if (!write_memo(outline_counts, memo, true, true))
    {
        host_dispose_memo(memo);
        return false;
    }
    // Without level lines the memo holds no level data, so the record may not claim any (the
    // defaults' counts would describe points that are not sent).
    if (get_level_line_count() == 0)
        counts = Mesh_level_counts();
    record.level_points = counts.points;
    record.level_lines = counts.lines;
    record.counts = outline_counts;
    // The loaded flag stays set, so until read() clears it a further export would describe a mesh
    // with no level lines.
    if (hand_over_levels)
        clear_level_lines();
    return true;
}

// ---- The life cycle.

bool Archi_mesh::create(Archi_drawing* drawing)
{
    return write_with_memo(*this, *this, &record, sizeof record, true, drawing, nullptr, nullptr);
}

bool Archi_mesh::create_handing_over(Archi_drawing* drawing)
{
    // The choice travels in a member because export_memo, which acts on it, has its signature
    // fixed by the memo base.
    hand_over_levels = true;
    const bool created = create(drawing);
    hand_over_levels = false;
    return created;
}

bool Archi_mesh::store(const Element_record* values, const Memo_record* memo)
{
    return write_with_memo(*this, *this, &record, sizeof record, false, nullptr, values, memo);
}

bool Archi_mesh::read()
{
    // Read into a local record, so that a failed read leaves the mesh's record, header and loaded
    // flag alone.
    Element_record full;
    if (!Archi_element::read(full))
        return false;
    take_part(record, full);
    set_header(full.header);
    // The old outline and lines stay in memory until the next load replaces them.
    set_loaded(false);
    return true;
}

// ---- Attributes.

Archi_attribute* Archi_mesh::get_attribute(std::uint32_t)
{
    // The argument is ignored: whichever attribute is asked for, the fill field answers.
    return fill_attribute(get_drawing(), record.fill);
}

std::int16_t Archi_mesh::get_attribute_index(std::uint32_t)
{
    // The raw field value, so a composite comes back as a negative number.
    return record.fill;
}

void Archi_mesh::set_material_1(const Archi_attribute& attribute)
{
    put(&Mesh_record::material_top, attribute);
}

void Archi_mesh::set_material_2(const Archi_attribute& attribute)
{
    put(&Mesh_record::material_bottom, attribute);
}

void Archi_mesh::set_material_3(const Archi_attribute& attribute)
{
    put(&Mesh_record::material_side, attribute);
}

void Archi_mesh::set_fill_1(const Archi_attribute& attribute)
{
    put(&Mesh_record::fill, attribute);
}

void Archi_mesh::set_fill_2(const Archi_attribute& attribute)
{
    // The same field as in set_fill_1, so the later of the two calls wins.
    put(&Mesh_record::fill, attribute);
}

void Archi_mesh::set_line_type_1(const Archi_attribute& attribute)
{
    put(&Mesh_record::line_type, attribute);
}

void Archi_mesh::set_pen_1(const Archi_attribute& attribute)
{
    put(&Mesh_record::pen, attribute);
}

void Archi_mesh::set_pen_2(const Archi_attribute& attribute)
{
    put(&Mesh_record::pen2, attribute);
}

void Archi_mesh::set_pen_3(const Archi_attribute& attribute)
{
    put(&Mesh_record::pen3, attribute);
}

void Archi_mesh::set_pen_4(const Archi_attribute& attribute)
{
    put(&Mesh_record::pen4, attribute);
}

void Archi_mesh::set_pen_5(const Archi_attribute& attribute)
{
    put(&Mesh_record::pen5, attribute);
}

// ---- Geometry.

bool Archi_mesh::get_polygons(Archi_poly_collection& polygons)
{
    return append_outline(*this, polygons);
}

bool Archi_mesh::get_width(double& width)
{
    return outline_width(*this, width);
}

bool Archi_mesh::get_depth(double& depth)
{
    return outline_depth(*this, depth);
}

bool Archi_mesh::get_centre(Archi_point& centre)
{
    return outline_centre(*this, centre);
}

// ---- The identifier and the level.

void Archi_mesh::set_id_string(const std::string& text)
{
    set_id_text(record, text);
    // The static set_id_text changes just the record it is given; marking the element as modified
    // is left to its callers.
    set_modified();
}

std::string Archi_mesh::get_id_text(const Mesh_record& mesh)
{
    return read_id_text(mesh.identifier, sizeof mesh.identifier);
}

void Archi_mesh::set_id_text(Mesh_record& mesh, const std::string& text)
{
    write_id_text(mesh.identifier, sizeof mesh.identifier, text);
}

std::string Archi_mesh::get_id_text(const Element_record& full)
{
    // The offset is that of the mesh's identifier, whatever type the record has; a record that
    // keeps its identifier elsewhere would have other bytes read as text.
    return read_id_text(reinterpret_cast<const char*>(&full) + offsetof(Mesh_record, identifier),
                        sizeof(Mesh_record::identifier));
}

void Archi_mesh::set_id_text(Element_record& full, const std::string& text)
{
    // The same precondition weighs more here, since a record laid out differently would have other
    // fields overwritten.
    write_id_text(reinterpret_cast<char*>(&full) + offsetof(Mesh_record, identifier),
                  sizeof(Mesh_record::identifier), text);
}

void Archi_mesh::set_level(double level)
{
    // Heights of outline and level points are measured from this plane, so the whole mesh moves
    // and none of them needs changing.
    record.level = level;
    set_modified();
}

} // namespace Archi_frame

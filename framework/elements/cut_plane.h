#pragma once

// Section markers (cut planes, element type 25) and elevation markers (type 33). Each carries the
// cut line along which the model is cut in its memo and names the section or elevation window
// it opens (its linked database); when the direction flag is clear, the line runs against the
// window's direction.

#include "framework/database/memo.h"
#include "framework/database/window_marker.h"
#include "framework/elements/record_element.h"
#include "framework/geometry/path.h"

#include "platform/api/cut_plane_records.h"
#include "platform/api/environment_records.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Archi_frame
{

class Archi_object;

// The cut line: an open contour of plan points.
class Archi_cutplane_memo : public virtual Archi_memo
{
  public:
    // The most points the 16-bit count of the record can tell.
    static constexpr std::int32_t most_points = 32767;

    Archi_cutplane_memo() = default;
    // Copies the cut line and the loaded flag.
    Archi_cutplane_memo(const Archi_cutplane_memo& other);
    Archi_cutplane_memo& operator=(const Archi_cutplane_memo& other);

    // Loads the memo when needed; the cut line, or null when it cannot be loaded.
    Archi_path* get_path();
    // The line becomes a copy of the given one (false, nothing changed, for an empty one);
    // neither the loaded flag nor the element's modified flag is set.
    bool set_path(const Archi_path& path);
    bool is_valid() const { return cut_line.vertex_count() > 0; }
    // The points at the memo's plain pointer @192: `count` of them, but never more than the
    // handle @0 they lie in holds; false for a count below 1 (nothing changed) or no point read.
    bool read_cut_line(std::int32_t count, const Memo_record& memo);
    // The points into a fresh handle @0 and their number into `count`; false, nothing written,
    // for an empty line, one of more points than the count can tell, or no memory.
    bool write_cut_line(std::int16_t& count, Memo_record& memo);
    // Empties the line and marks the memo not loaded.
    void unload();

  protected:
    Archi_path cut_line{5};
};

class Archi_cut_plane : public Archi_record_element<platform::api::element::Cut_plane_record, 25>,
                        public Archi_cutplane_memo,
                        public Archi_window_marker
{
  public:
    using Record = platform::api::element::Cut_plane_record;
    using Database_info = platform::api::environment::Database_info;

    // A new cut plane with the host's default settings.
    Archi_cut_plane() : Archi_record_element(true) {}
    Archi_cut_plane(const Element_record& record, Archi_drawing* drawing,
                    const Part_reference* part)
        : Archi_record_element(record, drawing, part)
    {
    }
    // The copy starts without a cut line, not loaded; a placed one reads it again on first use.
    Archi_cut_plane(const Archi_cut_plane& other);
    ~Archi_cut_plane() override = default;

    static std::unique_ptr<Archi_element> make(const Element_record& record, Archi_drawing* drawing,
                                               const Part_reference* part)
    {
        return std::make_unique<Archi_cut_plane>(record, drawing, part);
    }
    static Archi_cut_plane* cast(Archi_element* element);

    bool store() override { return store(nullptr, nullptr); }
    bool store(const Element_record* mask, const Memo_record* memo);
    bool create() override { return create(nullptr); }
    bool create(Archi_drawing* drawing);
    // The record again; the cut line is read anew at the next use.
    bool read() override;

    // The fill at 1212 from the project's attribute cache; the argument plays no part.
    Archi_attribute* get_attribute(std::uint32_t which) override;
    std::int16_t get_attribute_index(std::uint32_t which) override;
    // Upper minus lower value when the height flag is set; otherwise false, `height` unchanged.
    bool get_height(double& height) override;
    bool uses_pen(const Archi_attribute& attribute) override;
    void set_pen(const Archi_attribute& attribute) override;
    bool uses_line_type(const Archi_attribute& attribute) override;
    void set_line_type(const Archi_attribute& attribute) override;
    virtual void set_third_pen(const Archi_attribute& attribute);
    virtual void set_fourth_pen(const Archi_attribute& attribute);
    virtual void set_plane_line_type(const Archi_attribute& attribute);
    virtual void set_first_pen(const Archi_attribute& attribute);
    virtual void set_second_pen(const Archi_attribute& attribute);

    // The library-part objects at the database indices 1248, 1252 and 1256 of the floor plan;
    // null when there is none there or the element there is no object.
    std::unique_ptr<Archi_object> get_first_marker() const;
    std::unique_ptr<Archi_object> get_second_marker() const;
    std::unique_ptr<Archi_object> get_third_marker() const;

    // The names at 176 and 688: cut to their first 255 units, never refused; the element is not
    // marked modified.
    void set_first_name(std::u16string name);
    void set_second_name(std::u16string name);
    // Up to the first zero, within the field's 256 units.
    std::u16string get_first_name() const;
    std::u16string get_second_name() const;

    // The window the marker opens: kind 10 for an elevation, 2 for a section, and the linked
    // database's 8 bytes at 8.
    Database_info get_database_info() const;
    // True when the info's 16-bit field at 10 and 32-bit field at 12 are the linked database's
    // (bytes 8 and 9 play no part).
    bool is_linked_to(const Database_info& info) const;
    bool keeps_line_direction() const { return record.direction != 0; }
    std::uint64_t get_linked_database() const;
    // The parts of the linked database that name the window, and the direction flag.
    std::int16_t get_linked_kind() const override { return field<std::int16_t>(1298); }
    std::uint32_t get_linked_id() const override { return field<std::uint32_t>(1300); }
    std::uint8_t get_direction_flag() const override { return record.direction; }
    Archi_path* get_cut_line() override { return get_path(); }

    bool ensure_loaded() override;
    bool reload() override;
    bool load_from_host() override;
    bool export_memo(Memo_record& memo) override;

  protected:
    // A new marker of the type; with `defaults` the host's default settings of that type.
    Archi_cut_plane(std::uint32_t type, bool defaults);

  private:
    // The count travels in the record, which is made before the memo is exported.
    void count_points();
    bool parse(const Memo_record& memo) { return read_cut_line(record.point_count, memo); }
};

class Archi_elevation : public Archi_cut_plane
{
  public:
    static constexpr std::uint32_t element_type = 33;

    // A new elevation marker with the host's default settings.
    Archi_elevation() : Archi_cut_plane(element_type, true) {}
    Archi_elevation(const Element_record& record, Archi_drawing* drawing,
                    const Part_reference* part)
        : Archi_cut_plane(record, drawing, part)
    {
    }
    Archi_elevation(const Archi_elevation& other) : Archi_memo(), Archi_cut_plane(other) {}
    ~Archi_elevation() override = default;

    static std::unique_ptr<Archi_element> make(const Element_record& record, Archi_drawing* drawing,
                                               const Part_reference* part)
    {
        return std::make_unique<Archi_elevation>(record, drawing, part);
    }
    static Archi_elevation* cast(Archi_element* element);
};

static_assert(Archi_cut_plane::element_type == Archi_window_marker::section_type);
static_assert(Archi_elevation::element_type == Archi_window_marker::elevation_type);

} // namespace Archi_frame

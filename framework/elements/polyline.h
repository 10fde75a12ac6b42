#pragma once

// Polylines (element type 20). The memo holds the polyline's parts in order, each one path
// (plan points with z, arc angles on the edges, a closed flag); the host keeps them in one
// coordinate list with a table of where each part ends. A polyline of one part is the usual
// case: get_path and set_path work on the first part.

#include "framework/database/memo.h"
#include "framework/elements/record_element.h"
#include "framework/geometry/path.h"

#include "platform/api/drawing_records.h"

#include <memory>
#include <string>
#include <vector>

namespace Archi_frame
{

class Archi_line_type;

class Archi_polyline_memo : public virtual Archi_memo
{
  public:
    using Counts = platform::api::element::Polyline_counts;

    Archi_polyline_memo();
    Archi_polyline_memo(const Archi_polyline_memo& other);
    // Copies the parts and the loaded flag.
    Archi_polyline_memo& operator=(const Archi_polyline_memo& other);

    // The first part, once the memo is loaded; null when it cannot be.
    const Archi_path* get_path();
    // Every part in order, once the memo is loaded; null when it cannot be.
    const std::vector<Archi_path>* get_parts();
    // Makes the path the only part, after loading the memo (whose result is not looked at);
    // false for a path without vertices. The element is not marked modified.
    bool set_path(const Archi_path& path);
    // Replaces the parts; false when any has no vertex.
    bool set_parts(const std::vector<Archi_path>& paths);
    // The first part has a vertex.
    bool is_valid() const;

    // The parts from the memo record by the counts; the counts' coordinate number is lowered
    // past trailing duplicates of the last part. False, with the parts unchanged, when the counts
    // and the memo's handles do not agree.
    bool read_polyline(Counts& counts, const Memo_record& memo);
    // The parts into fresh handles of the memo record and the counts; vertex ids and z values
    // only when asked for. False, writing nothing, without a vertex.
    bool write_polyline(Counts& counts, Memo_record& memo, bool write_ids, bool write_z) const;
    // The count block write_polyline gives for the parts held.
    Counts counts_of() const;

  protected:
    std::vector<Archi_path> parts;
};

class Archi_polyline : public Archi_record_element<platform::api::element::Polyline_record, 20>,
                       public Archi_polyline_memo
{
  public:
    // A new polyline with the host's default settings and no vertex.
    Archi_polyline();
    Archi_polyline(const Element_record& record, Archi_drawing* drawing, const Part_reference* part)
        : Archi_record_element(record, drawing, part)
    {
    }
    // Copies the parts; the copy's memo is not loaded.
    Archi_polyline(const Archi_polyline& other);
    ~Archi_polyline() override = default;

    static std::unique_ptr<Archi_element> make(const Element_record& record, Archi_drawing* drawing,
                                               const Part_reference* part)
    {
        return std::make_unique<Archi_polyline>(record, drawing, part);
    }

    bool store() override { return store(nullptr, nullptr); }
    // Sends the memo built from the parts, else the one the project holds.
    bool store(const Element_record* mask, const Memo_record* memo);
    bool create() override { return create(nullptr); }
    bool create(Archi_drawing* drawing);
    // The record again; the memo is marked not loaded.
    bool read() override;

    static Archi_polyline* cast(Archi_element* element);

    // The line-type field (106), as every drawing element answers it.
    std::uint16_t get_line_type_index() override
    {
        return static_cast<std::uint16_t>(record.line_type);
    }
    // The middle of the box around every part, arcs included; false, the point unchanged,
    // when the memo cannot be loaded.
    bool get_centre(Archi_point& centre) override;
    std::string get_id_string() override;
    void set_id_string(const std::string& text) override;
    // The project's cached line type of the index at 106 (read unsigned), or null.
    Archi_line_type* get_line_type();
    // Its name; empty without one.
    std::string get_line_type_name();

    bool ensure_loaded() override;
    bool reload() override;
    bool load_from_host() override;
    bool export_memo(Memo_record& memo) override;
};

} // namespace Archi_frame

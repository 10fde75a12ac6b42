#pragma once

// Section markers (cut planes) and elevation markers. Each names the section or elevation
// database it opens (its linked database reference) and carries its cut line in the memo,
// which Archi_cutplane_memo loads; when the direction flag is clear, the cut line is taken
// reversed.

#include "framework/database/memo.h"
#include "framework/elements/plain_element.h"
#include "framework/geometry/path.h"

#include <cstdint>

namespace Archi_frame
{

// The cut line of a marker, read from the memo's coordinates (0-based points, as many as the
// record's point count at 1288 says and the handle holds).
class Archi_cutplane_memo : public Archi_memo
{
  public:
    bool ensure_loaded() override;
    bool reload() override;
    bool load_from_host() override;
    bool export_memo(Memo_record& memo) override;

    // Loads the memo when needed; the cut line, or null when loading fails.
    Archi_path* get_path();

  protected:
    // The element the memo belongs to, and the number of cut-line points its record holds.
    virtual Archi_plain_element& memo_element() = 0;
    bool parse(const Memo_record& memo);

  private:
    Archi_path path;
};

class Archi_cut_plane : public Archi_plain_element, public Archi_cutplane_memo
{
  public:
    static constexpr std::uint32_t element_type = 25;

    Archi_cut_plane(const Element_record& record, Archi_drawing* drawing,
                    const Part_reference* part)
        : Archi_plain_element(record, drawing, part)
    {
    }
    explicit Archi_cut_plane(bool defaults = true) : Archi_plain_element(element_type, defaults) {}

    // The linked database reference: i16 at its byte 2 and u32 at its byte 4 name the database.
    std::int16_t get_linked_kind() const;
    std::uint32_t get_linked_id() const;
    // When clear, the cut line is taken reversed.
    std::uint8_t get_direction_flag() const;

  protected:
    Archi_cut_plane(std::uint32_t type, bool defaults) : Archi_plain_element(type, defaults) {}
    Archi_plain_element& memo_element() override { return *this; }
};

class Archi_elevation : public Archi_cut_plane
{
  public:
    static constexpr std::uint32_t element_type = 33;

    Archi_elevation(const Element_record& record, Archi_drawing* drawing,
                    const Part_reference* part)
        : Archi_cut_plane(record, drawing, part)
    {
    }
    explicit Archi_elevation(bool defaults = true) : Archi_cut_plane(element_type, defaults) {}
};

} // namespace Archi_frame

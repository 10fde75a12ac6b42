#pragma once

// A composite wall structure: its skins, read from the host's definition on first use, and the
// thickness of its core and of what lies before the core. Element records hold a composite as
// its negated index, so its index_sign is -1.

#include "framework/database/attribute_family.h"
#include "platform/api/attribute_records.h"

#include <cstdint>
#include <vector>

namespace Archi_frame
{

// One skin: the host's 24-byte record, carried unchanged.
class Archi_comp_wall_fill
{
  public:
    Archi_comp_wall_fill() = default;
    explicit Archi_comp_wall_fill(const platform::api::project::Skin_record& record)
        : record(record)
    {
    }
    Archi_comp_wall_fill(const Archi_comp_wall_fill& other) = default;
    Archi_comp_wall_fill& operator=(const Archi_comp_wall_fill& other) = default;
    virtual ~Archi_comp_wall_fill() = default;

    const platform::api::project::Skin_record& get_record() const { return record; }
    bool is_core() const { return (record.flags & platform::api::project::skin_core) != 0; }
    double get_thickness() const { return record.thickness; }

  private:
    platform::api::project::Skin_record record;
};

class Archi_comp_wall : public Archi_attribute_family<Archi_comp_wall, 5, 312>
{
  public:
    Archi_comp_wall() = default;
    Archi_comp_wall(const Attribute_record& record, Archi_database* owner);
    // A copy of a composite whose skins were read does not read them again.
    Archi_comp_wall(const Archi_comp_wall& other) = default;
    Archi_comp_wall& operator=(const Archi_comp_wall& other) = default;

    std::int32_t index_sign() const override;

    // Reads the skins once; throws Archi_exception "Error retrieving composite memo data." when
    // the definition cannot be read (the host refuses, gives no skins, or fewer than the type
    // record counts), keeping nothing, so that the next call tries again.
    bool load_skins();
    // The skin at the 0-based index; Archi_except_badindex ("Archi_comp_wall::fill") outside
    // the skins.
    const Archi_comp_wall_fill& fill(std::int32_t index);
    // The sum of the core skins; 0 without any.
    double core_thickness();
    // The sum of the skins before the first core skin; of all skins without one.
    double thickness_before_core();
    // The skin count of the type record.
    std::int16_t skin_count() const;

  private:
    std::vector<Archi_comp_wall_fill> skins;
};

} // namespace Archi_frame

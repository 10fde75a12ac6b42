#pragma once

// The simulated project's attributes, loaded library parts, stories, selection and the add-on
// data stored in it, as the project slots (slots_project.cpp) answer them. Tests fill it
// through project_store(host).

#include "host/environment_store.h"
#include "host/host.h"
#include "platform/api/attribute_records.h"
#include "platform/api/project_records.h"
#include "platform/io/location.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace host
{

struct Project_attribute
{
    std::string name;
    std::uint16_t flags = 0;
    platform::api::Host_guid guid;
    // The record's bytes from @280 on (Attribute_record::type_data); empty: all zero.
    std::vector<std::uint8_t> type_data;
    // A composite's skins and a combination's layer states: the host answers their counts in
    // the record and the entries through the definition (slot 79).
    std::vector<platform::api::project::Skin_record> skins;
    std::vector<platform::api::project::Layer_state_record> layer_states;
    // A material's texture, kept by the host for the project's life; its address goes into the
    // record @952. Null: no texture.
    std::shared_ptr<IO::Location> texture;
};

// One attribute change of the project with the attribute as it was before (none: it did not
// exist), for the undo step that made it (0: outside any step).
struct Attribute_change
{
    std::size_t step = 0;
    std::uint32_t type = 0;
    std::int16_t index = 0;
    std::optional<Project_attribute> before;
};

struct Project_section
{
    std::string data;
    std::optional<std::string> text;
};

// A hotspot of a part's objects in the object's own frame (before its rotation and mirror), as
// multiples of the object's sides: `a` along the A side, `b` along the B side. The A side runs
// the object's A factor when the part takes absolute sizes, else the A factor times the part's
// default A; the same for B.
struct Part_hotspot
{
    double a = 0.0;
    double b = 0.0;
};

struct Project_part
{
    std::uint32_t type = 4;
    std::u16string name;
    std::u16string file_name;
    std::string location; // the path of the part's file, in the host's form
    std::string own_id;
    std::string parent_id;
    std::map<std::pair<std::uint32_t, std::uint32_t>, Project_section> sections;
    // Where the part was written ("host/library/doors.lpt line 12"), for messages; empty for
    // parts made in code or given inline in a scenario.
    std::string source;
    // Details byte 0 (slot 104): the A factor of its objects is an absolute length.
    bool absolute_size = false;
    // Whether the part has its parameter section ('PARD' 0), which the host builds from the
    // part's current defaults whenever it is read, and which a written 'PARD' replaces.
    // Picture parts (type 11) never have one.
    bool parameter_section = true;
    // The hotspots of its objects ('NTOC' kind 13), 1-based in this order; empty: the two every
    // part has, the placement point {0, 0} and the A end {1, 0}.
    std::vector<Part_hotspot> hotspots;
    // The part's default sizes and parameter list as its file or scenario gives them; once the
    // part is loaded (add_library_part, host/library_parts.h) the host keeps them as the part's
    // live defaults in the environment store (slot 89, 'GPAR', 'CHGP', a written 'PARD').
    double default_a = 1.0;
    double default_b = 1.0;
    std::vector<Host_parameter> parameters;
};

struct Project_story
{
    std::int16_t index = 0;
    double level = 0.0;
    std::string name;
};

struct Stored_addon_data
{
    std::int32_t version = 0;
    std::uint16_t platform_sign = 0;
    std::string bytes;
};

class Project_store
{
  public:
    // ---- Attributes by type, 1-based; a deleted one leaves a hole.
    std::int16_t add_attribute(std::uint32_t type, const std::string& name,
                               std::uint16_t flags = 0);
    void delete_attribute(std::uint32_t type, std::int16_t index);
    Host_result attribute_count(std::uint32_t type, std::int16_t* count) const;
    Host_result attribute_get(platform::api::project::Attribute_record* record) const;
    // Slot 73: a new attribute of the record's type and name (index 0 going in; a name the
    // type holds, an empty name or a type outside 1-14 refused), with the skins or layer
    // states of the definition when one is given; the new index comes back @4, and the host
    // writes the whole definition record. Slot 74: the attribute of the record's type and
    // index changed in place (index 0, holes and a name another attribute of the type holds
    // refused); its skins, layer states and texture stay the host's. `step` is the undo step
    // the change belongs to (0: none).
    Host_result attribute_create(platform::api::project::Attribute_record* record,
                                 platform::api::project::Attribute_definition* definition,
                                 std::size_t step = 0);
    Host_result attribute_change(platform::api::project::Attribute_record* record,
                                 std::size_t step = 0);
    // Slot 79: the whole definition written, with a fresh handle of the skins (type 5) or the
    // layer states (type 8); other types and missing attributes are refused.
    Host_result read_definition(std::uint32_t type, std::int16_t index,
                                platform::api::project::Attribute_definition* definition) const;
    // Slot 308: kills the handles @88 and @104 and zeroes the record; harmless twice.
    static void dispose_definition(platform::api::project::Attribute_definition* definition);

    // Fixture setters of the type records; false for an attribute that is not there.
    bool set_attribute_bytes(std::uint32_t type, std::int16_t index, std::size_t record_offset,
                             const void* bytes, std::size_t size);
    bool set_material(std::int16_t index, const double (&colour)[3], const std::string& texture);
    bool set_fill_kind(std::int16_t index, std::uint32_t kind, const std::uint8_t (&pattern)[8]);
    bool set_zone_code(std::int16_t index, const std::string& code);
    bool set_skins(std::int16_t index, std::vector<platform::api::project::Skin_record> skins);
    bool set_layer_states(std::int16_t index,
                          std::vector<platform::api::project::Layer_state_record> states);
    // The attribute as the store holds it; null for a hole or an index past the table.
    const Project_attribute* attribute_at(std::uint32_t type, std::int16_t index) const;
    // The index of the type's attribute of that name (exact); 0 when there is none.
    std::int16_t attribute_index(std::uint32_t type, const std::string& name) const;

    // Every create and change, in order. Undoing a step puts its attributes back as they were
    // before it, the last change first, and drops its entries.
    const std::vector<Attribute_change>& attribute_journal() const { return journal; }
    void undo_attribute_changes(std::size_t step);

    // ---- Loaded library parts, 1-based.
    std::int32_t add_part(Project_part part);
    Host_result libpart_count(std::int32_t* count) const;
    Host_result libpart_search(platform::api::project::Libpart_record* record) const;
    Host_result libpart_get(platform::api::project::Libpart_record* record) const;
    Host_result read_section(std::uint32_t index,
                             const platform::api::project::Section_record* section, GSHandle* data,
                             GSHandle* text) const;
    // The part of that index, null outside 1 to the count.
    const Project_part* part_at(std::int32_t index) const;
    Project_part* part_at(std::int32_t index);
    // The index of the first part whose own id is `id`, 0 when there is none.
    std::int32_t part_with_id(const std::string& id) const;

    // ---- Stories, first to last with consecutive indices; `current` is the index of the
    // current story.
    void set_stories(std::vector<Project_story> stories, std::int16_t current);
    Host_result get_stories(platform::api::project::Story_info* info) const;

    // ---- The selection, as part references.
    std::vector<platform::api::project::Part_reference> selection;
    // What a successful selection read answers (0 or the host's other success code).
    Host_result selection_answer = 0;
    Host_result read_selection(platform::api::project::Selection_record* record,
                               GSHandle* references) const;

    // ---- The add-on data stored in the project, by name ("" is the add-on's own record).
    std::map<std::string, Stored_addon_data> addon_data;
    // The answer of the next stores (0: store as usual).
    Host_result addon_store_answer = 0;
    // The answer of the next loads (0: hand the stored bytes over as usual); a refused load
    // hands nothing over.
    Host_result addon_load_answer = 0;
    Host_result addon_data_get(platform::api::project::Addon_data_record* record,
                               const char* name) const;
    Host_result addon_data_load(platform::api::project::Addon_data_record* record,
                                const char* name) const;
    Host_result addon_data_store(const platform::api::project::Addon_data_record* record,
                                 const char* name);

    // ---- Rebuilds asked for.
    std::size_t rebuild_database_count = 0;
    std::size_t rebuild_model_count = 0;

  private:
    void fill_part(std::int32_t index, const Project_part& part,
                   platform::api::project::Libpart_record* record) const;

    Project_attribute* attribute_slot(std::uint32_t type, std::int16_t index);

    std::map<std::uint32_t, std::vector<std::optional<Project_attribute>>> attribute_tables;
    std::vector<Attribute_change> journal;
    std::vector<Project_part> part_list;
    std::vector<Project_story> story_list;
    std::int16_t current_story = 0;
};

// A fresh handle holding the bytes; null when memory runs out.
GSHandle bytes_handle(const std::string& bytes);

// The store of that host (made on first use, emptied when the host installs its slots).
Project_store& project_store(Host& host);
void reset_project_store(Host& host);

// The project slots and dispatcher codes ('GSTO', 'RBDB', 'RBLD') of a host.
void install_project_slots(Host& host);
// The attribute slots that write the project and its definitions: 73, 74, 79 and 308.
void install_attribute_slots(Host& host);

} // namespace host

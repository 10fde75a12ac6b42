#pragma once

// The simulated project's attributes, loaded library parts, stories, selection and the add-on
// data stored in it, as the project slots (slots_project.cpp) answer them. Tests fill it
// through project_store(host).

#include "host/host.h"
#include "platform/api/project_records.h"

#include <cstdint>
#include <map>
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
    std::vector<std::uint8_t> type_data; // the bytes after the common header
};

struct Project_section
{
    std::string data;
    std::optional<std::string> text;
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

    // ---- Loaded library parts, 1-based.
    std::int32_t add_part(Project_part part);
    Host_result libpart_count(std::int32_t* count) const;
    Host_result libpart_search(platform::api::project::Libpart_record* record) const;
    Host_result libpart_get(platform::api::project::Libpart_record* record) const;
    Host_result read_section(std::uint32_t index,
                             const platform::api::project::Section_record* section, GSHandle* data,
                             GSHandle* text) const;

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
    const Project_part* part_at(std::int32_t index) const;
    void fill_part(std::int32_t index, const Project_part& part,
                   platform::api::project::Libpart_record* record) const;

    std::map<std::uint32_t, std::vector<std::optional<Project_attribute>>> attribute_tables;
    std::vector<Project_part> part_list;
    std::vector<Project_story> story_list;
    std::int16_t current_story = 0;
};

// The store of that host (made on first use, emptied when the host installs its slots).
Project_store& project_store(Host& host);
void reset_project_store(Host& host);

// The project slots and dispatcher codes ('GSTO', 'RBDB', 'RBLD') of a host.
void install_project_slots(Host& host);

} // namespace host

#pragma once

// Lists the library-part files of one library-part type in the library folders the host has
// loaded for the project: for the chosen type it asks the host for its folders ('GLIB'),
// walks each folder tree with the file search and keeps, folder after folder in the order the
// walk visits them, the names of the files whose extension belongs to the type and whose name
// fits the browser's name pattern. An entry can then be looked up as a library part.
//
// Every type has the creator "GSAC" and an extension and file type of its own; the object and
// plan-sign types share theirs, so both list the same files. A file found in two folders is
// listed twice.

#include "framework/files/file_inspector.h"
#include "framework/files/file_search.h"
#include "platform/api/project_records.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Archi_frame
{

class Archi_library_browser : public Archi_file_search
{
  public:
    static constexpr const char* creator = "GSAC";

    // Fills the type tables on first use; an empty name pattern and an empty list of type 0.
    Archi_library_browser();
    ~Archi_library_browser();

    // Makes the list that of the type; the same type again leaves it (no host call). Type 0 and
    // a type without files (1, 11, ...) give the empty list without asking the host.
    void scan(std::uint32_t type);
    // Scans the current type anew with the pattern; true when the list is then not empty
    // (never with type 0).
    bool set_name_pattern(const std::u16string& name);
    // The file name at the 0-based index; throws Archi_except_badindex naming this class
    // outside the list.
    std::u16string name_at(std::int32_t index) const;
    // The entry at the index looked up as a library part of the current type, by its name;
    // false for a bad index, a refusal or a name the host has no part for.
    bool part_record(platform::api::project::Libpart_record& record, std::int32_t index) const;

    std::uint32_t get_type() const { return type; }
    const std::u16string& get_name_pattern() const { return name_pattern; }
    const std::vector<std::u16string>& get_list() const { return list; }
    std::int32_t size() const { return std::int32_t(list.size()); }

    // The type tables: extension and file type by library-part type code.
    static const std::map<std::uint32_t, std::string>& extensions();
    static const std::map<std::uint32_t, std::string>& file_types();

  private:
    static void fill_tables();
    // Searches the folder with a recorder on the list and the type's filter.
    void search_folder(const IO::Location& folder, const std::string& extension,
                       const std::string& file_type);

    std::uint32_t type = 0;
    std::u16string name_pattern;
    std::vector<std::u16string> list;
};

} // namespace Archi_frame

namespace Library
{

// The file visitor of the library scan: appends each file's name (with its extension) to the
// list it was given, passing over a file whose name cannot be had, and never ends the search.
class Record_libparts : public Archi_frame::Archi_file_inspector
{
  public:
    explicit Record_libparts(std::vector<std::u16string>* list) : list(list) {}
    ~Record_libparts() override;

    bool inspect(const Archi_frame::Archi_file& file) override;

  private:
    std::vector<std::u16string>* list; // not owned
};

} // namespace Library

#pragma once

// The cursor over the library parts the host has loaded for the project: it walks them by
// index in either direction, filtered by subtype, by the start of the part's name and by an
// optional predicate; finds a part's index by its name, file name or unique identifier; and
// makes a definition of a part, of the class its subtype asks for.

#include "framework/database/database.h"
#include "framework/libpart/libpart_definition.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Archi_frame
{

// A test a part must pass to be walked on: given a temporary definition of the part.
class Archi_library_predicate
{
  public:
    virtual ~Archi_library_predicate() = default;
    virtual bool accepts(Archi_libpart_definition& definition) = 0;
};

class Archi_library : public Archi_database
{
  public:
    // Without a project context: no filters, standing on nothing.
    Archi_library();
    // With no filters, standing on the first part the host lists (or on nothing).
    explicit Archi_library(Archi_project_services* owner);
    ~Archi_library() override;

    // The cursor: each answers whether it stands on a part afterwards; a failed move leaves
    // the cursor where the last successful one put it.
    bool first() override;
    bool last() override;
    bool next() override;
    bool previous() override;

    // A new definition of the part at the index (the caller owns it); null when the host has
    // none.
    virtual std::unique_ptr<Archi_libpart_definition> definition_at(std::int32_t index);
    virtual std::unique_ptr<Archi_libpart_definition> definition_by_id(const std::string& id);
    virtual std::unique_ptr<Archi_libpart_definition>
    definition_by_name(const std::u16string& name);
    // The same with the search restricted to the host's type code 11.
    virtual std::unique_ptr<Archi_libpart_definition>
    definition_by_name_11(const std::u16string& name);
    // The cached count when there is one, else the host's number of parts (indices 1 to the
    // count; 0 when the host refuses), which is not cached.
    virtual std::int32_t count() const;
    // Stores the filters (a subtype's type code, 0 for none; the predicate, which the library
    // owns from now on, or null; a name prefix, empty for none) and seeks the first part.
    virtual bool set_filter(std::uint32_t type, std::unique_ptr<Archi_library_predicate> predicate,
                            const std::u16string& prefix);
    virtual std::int32_t refresh_count();
    virtual void reset_count();

    // The index of the part of that name, with an optional type restriction (only 11 is
    // sent); a name holding "." is a file name, searched without a type. 0 when there is none,
    // and for names the host cannot hold (longer than 255 units, or holding a 0 unit).
    std::int32_t find_index(const std::u16string& name, std::uint32_t type = 0) const;
    // The index of the part of that own unique identifier (8-bit text); 0 when there is none.
    std::int32_t find_index_by_id(const std::string& id) const;

    // The current part (each seeks the first part when the cursor stands on nothing); null or
    // empty when there is none.
    std::unique_ptr<Archi_libpart_definition> current_definition();
    std::u16string current_name();
    std::u16string current_file_name();
    std::int32_t get_current_index() const { return current_index; }
    const Libpart_record& get_current_part() const { return current_part; }

    // Type codes as a ring 0 to 12.
    static std::uint32_t next_type(std::uint32_t type) { return type >= 12 ? 0 : type + 1; }
    static std::uint32_t previous_type(std::uint32_t type) { return type == 0 ? 12 : type - 1; }

    // The host's identifier of the subtype of a type code (the general object's for codes
    // without a subtype of their own).
    static const char* subtype_id(std::uint32_t type);
    // Whether the part of the record is of that type code's subtype ('COMP', then 'CLST').
    static bool matches_subtype(const Libpart_record& part, std::uint32_t type);
    // A definition of the class the part's subtype asks for (the object definition when none
    // matches), made from the record and details.
    static std::unique_ptr<Archi_libpart_definition>
    make_definition(const Libpart_record& part, const Libpart_details& details,
                    const IO::Location& location = {});

    std::uint32_t get_subtype_filter() const { return subtype_filter; }
    const std::u16string& get_name_filter() const { return name_filter; }
    bool has_predicate() const { return predicate != nullptr; }

  private:
    bool seek(std::int32_t start, bool forwards);
    bool passes(const Libpart_record& part);

    Libpart_record current_part;
    std::int32_t current_index = 0;
    std::int32_t cached_count = 0;
    std::unique_ptr<Archi_library_predicate> predicate;
    std::u16string name_filter;
    std::uint32_t subtype_filter = 0;
};

} // namespace Archi_frame

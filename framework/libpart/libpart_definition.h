#pragma once

// One library part of the project's loaded libraries, independent of any placed element: the
// host's record and details of the part, its default A and B sizes and its default parameter
// list (the memo's list), loaded from the host on first use. One class per kind of part; the
// library chooses the class by the part's subtype.

#include "framework/base/host_api_project.h"
#include "framework/libpart/parameter_memo.h"
#include "platform/io/location.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Archi_frame
{

using Libpart_record = platform::api::project::Libpart_record;
using Libpart_details = platform::api::project::Libpart_details;
using Section_record = platform::api::project::Section_record;

class Archi_libpart_definition : public Archi_parameter_memo
{
  public:
    // A definition that describes no part (index 0): no parameters, sizes 0, records zero.
    Archi_libpart_definition();
    // The part of that index (load_by_index).
    explicit Archi_libpart_definition(std::uint32_t index);
    // The part of that name (8-bit text) in the project's library; not found: both records
    // zero and the missing flag set.
    explicit Archi_libpart_definition(const std::string& name);
    // Copies of the host's record and details; the library's factories use this one.
    Archi_libpart_definition(const Libpart_record& record, const Libpart_details& details);
    Archi_libpart_definition(const Archi_libpart_definition& other);
    Archi_libpart_definition& operator=(const Archi_libpart_definition& other);
    ~Archi_libpart_definition() override;

    // A definition of the part at the index read from the host, null when the host has none
    // (the library's seek and look-ups want nothing for a missing part).
    static std::unique_ptr<Archi_libpart_definition> read_existing(std::int32_t index);

    virtual void slot0_noop() {}
    // The default sizes once the parameter list is loaded; 0.0 when it cannot be.
    virtual double get_default_a();
    virtual double get_default_b();
    virtual bool slot3_query() const { return false; }
    virtual std::unique_ptr<Archi_libpart_definition> clone() const;

    // The memo's protocol over the part's default list (slot 89). A definition without an
    // index counts as loaded when it holds parameters.
    bool ensure_loaded() override;
    bool reload() override;
    bool load_from_host() override;
    bool export_memo(Memo_record& memo) override;
    void set_owner_modified() override {}

    // Reads the record (slot 88; the missing flag set when that fails) and the details (104)
    // of the index; the parameter list is loaded later, on first use.
    void load_by_index(std::uint32_t index);
    void clear_records();
    // The list from a handle of records (count from its size); the loaded flag takes the
    // result. The handle stays the caller's.
    bool set_parameters(GSConstHandle parameters);

    std::int32_t get_index() const { return record.index; }
    // The library-part type (11 a picture file part).
    std::uint32_t get_type() const { return record.type; }
    bool is_missing() const { return record.missing != 0; }
    std::u16string get_name() const;
    std::u16string get_file_name() const;
    std::string get_own_id() const;
    std::string get_parent_id() const;
    const IO::Location& get_location() const { return location; }
    void set_location(const IO::Location& where) { location = where; }
    const Libpart_record& get_record() const { return record; }
    const Libpart_details& get_details() const { return details; }

    // The host's memory handle of that section of the part, which the caller owns; null when
    // the host answers an error.
    GSHandle get_section(std::uint32_t section_type, std::uint32_t sub_id) const;
    // Appends the part's section records (slot 103) and answers their number; 0, appending
    // nothing, on an error or a count the host's handle does not hold.
    std::uint32_t get_section_list(std::vector<Section_record>& sections) const;
    // Writes the section back as it is, without its text (slot 96); true when written.
    bool rewrite_section(std::uint32_t section_type, std::uint16_t sub_id) const;
    // Builds a parameter section from the memo's parameter handle and the part's default
    // sizes (slot 93) and writes it as the part's 'PARD' when the part has one to read (90,
    // 96). The sizes are loaded first: a section built from sizes never read would give the
    // part sizes of 0. True when every host call answered 0.
    virtual bool write_parameter_section(const Memo_record& memo);
    // The loaded list written into the part (export_memo, write_parameter_section); false when
    // not loaded or the export fails.
    bool write_parameters();
    // The memo's parameters as the host's default object settings of this part (slot 124:
    // type 6, the part's index, an all-zero mask); true when the host answers 0.
    bool set_default_parameters(const Memo_record& memo) const;

  protected:
    std::string part_name() const override;
    bool has_index() const { return record.index != 0; }
    // The default sizes as last answered by the host, loaded or not.
    double stored_a() const { return default_a; }
    double stored_b() const { return default_b; }

  private:
    double default_a = 0.0;
    double default_b = 0.0;
    Libpart_record record;
    Libpart_details details;
    IO::Location location;
};

// Parts whose A factor may be an absolute length: every definition but the joinery.
class Archi_object_definition : public Archi_libpart_definition
{
  public:
    using Archi_libpart_definition::Archi_libpart_definition;
    std::unique_ptr<Archi_libpart_definition> clone() const override;
    // The first byte of the details is not 0: the A factor is an absolute length.
    virtual bool is_absolute_size() const;
};

class Archi_plan_sign_definition : public Archi_object_definition
{
  public:
    using Archi_object_definition::Archi_object_definition;
    std::unique_ptr<Archi_libpart_definition> clone() const override;
};

// Macros are never loaded: their sizes are 0.0 and their lists cannot be exported or written;
// reload and load_from_host still read the list.
class Archi_macro_definition : public Archi_object_definition
{
  public:
    using Archi_object_definition::Archi_object_definition;
    std::unique_ptr<Archi_libpart_definition> clone() const override;
    double get_default_a() override { return 0.0; }
    double get_default_b() override { return 0.0; }
    bool ensure_loaded() override { return false; }
};

class Archi_property_definition : public Archi_object_definition
{
  public:
    using Archi_object_definition::Archi_object_definition;
    std::unique_ptr<Archi_libpart_definition> clone() const override;
};

class Archi_light_definition : public Archi_object_definition
{
  public:
    using Archi_object_definition::Archi_object_definition;
    std::unique_ptr<Archi_libpart_definition> clone() const override;
};

class Archi_label_definition : public Archi_object_definition
{
  public:
    using Archi_object_definition::Archi_object_definition;
    std::unique_ptr<Archi_libpart_definition> clone() const override;
};

class Archi_room_definition : public Archi_object_definition
{
  public:
    using Archi_object_definition::Archi_object_definition;
    std::unique_ptr<Archi_libpart_definition> clone() const override;
};

class Archi_joinery_definition : public Archi_libpart_definition
{
  public:
    using Archi_libpart_definition::Archi_libpart_definition;
    std::unique_ptr<Archi_libpart_definition> clone() const override;
};

class Archi_door_definition : public Archi_joinery_definition
{
  public:
    using Archi_joinery_definition::Archi_joinery_definition;
    std::unique_ptr<Archi_libpart_definition> clone() const override;
};

class Archi_window_definition : public Archi_joinery_definition
{
  public:
    using Archi_joinery_definition::Archi_joinery_definition;
    std::unique_ptr<Archi_libpart_definition> clone() const override;
};

} // namespace Archi_frame

#pragma once

// The parameter list of anything that carries library-part parameters (library-part elements
// and definitions, labels): the typed parameters in the order of the host's records, read from
// and written into a memo record or a bare handle of records, with typed access by name. A
// missing parameter, or one of another type than asked for, throws Archi_except_param.

#include "framework/base/exception.h"
#include "framework/database/memo.h"
#include "framework/libpart/parameter_types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Archi_frame
{

using Parameter_list = std::vector<std::unique_ptr<Archi_parameter>>;

class Archi_parameter_memo : public virtual Archi_memo
{
  public:
    Archi_parameter_memo();
    // Clones of the other's parameters; the other is not loaded first.
    Archi_parameter_memo(const Archi_parameter_memo& other);
    Archi_parameter_memo& operator=(const Archi_parameter_memo& other);
    ~Archi_parameter_memo() override;

    // The owner's set_modified; called after a successful typed change or resize.
    virtual void set_owner_modified() = 0;

    void clear();
    // A copy of the process-wide table of parameter classes by type code.
    static Archi_parameter::Factory_table factories();

    // Replaces the list from the memo record's parameter handle: `count` records, or as many
    // as the handle holds when it is 0. False with an empty list for a count beyond the handle
    // or a record that makes no parameter. Neither loads nor marks the memo loaded.
    bool read_memo(const Memo_record& memo, std::int32_t count = 0);
    // The same from a bare handle of records.
    bool set_from_handle(GSConstHandle handle);
    // Loads, then writes every parameter into a new handle of records at the memo record's
    // parameter handle (overwriting what was there). The handle and its arrays belong to the
    // memo record from then on. False, with nothing allocated left behind, when loading or an
    // allocation fails.
    bool write_memo(Memo_record& memo);

    // Whether the list holds parameters; does not load.
    bool has_parameters() const { return !list.empty(); }
    std::int32_t count();
    // The parameter at the index, owned by the memo; null when the index is outside the list.
    Archi_parameter* at(std::int32_t index);
    // The first parameter whose name equals `name` when both are lower-cased; null when none.
    Archi_parameter* find_parameter(const std::string& name);
    // The parameter's dimensions (1 for a scalar); 0 when there is none of that name.
    std::int32_t get_rows(const std::string& name);
    std::int32_t get_columns(const std::string& name);
    // The list as loaded (does not load).
    const Parameter_list& parameters() const { return list; }

    // Typed access by name: a cell that cannot be read gives 0 (false, the empty text); a
    // setter answers whether the cell was set.
    double get_angle(const std::string& name, std::int32_t row = 0, std::int32_t col = 0);
    bool get_bool(const std::string& name, std::int32_t row = 0, std::int32_t col = 0);
    double get_integer(const std::string& name, std::int32_t row = 0, std::int32_t col = 0);
    double get_length(const std::string& name, std::int32_t row = 0, std::int32_t col = 0);
    // The low 16 bits of the stored integer.
    std::int16_t get_line_type(const std::string& name, std::int32_t row = 0, std::int32_t col = 0);
    std::int16_t get_pen(const std::string& name, std::int32_t row = 0, std::int32_t col = 0);
    double get_real(const std::string& name, std::int32_t row = 0, std::int32_t col = 0);
    std::u16string get_string(const std::string& name, std::int32_t row = 0, std::int32_t col = 0);

    bool set_angle(const std::string& name, double value, std::int32_t row = 0,
                   std::int32_t col = 0, bool grow = false);
    bool set_bool(const std::string& name, bool value, std::int32_t row = 0, std::int32_t col = 0,
                  bool grow = false);
    bool set_integer(const std::string& name, std::int32_t value, std::int32_t row = 0,
                     std::int32_t col = 0, bool grow = false);
    bool set_length(const std::string& name, double value, std::int32_t row = 0,
                    std::int32_t col = 0, bool grow = false);
    // Truncated toward zero to a 32-bit integer (clamped, NaN as 0) before it is stored.
    bool set_line_type(const std::string& name, double value, std::int32_t row = 0,
                       std::int32_t col = 0, bool grow = false);
    bool set_pen(const std::string& name, double value, std::int32_t row = 0, std::int32_t col = 0,
                 bool grow = false);
    bool set_real(const std::string& name, double value, std::int32_t row = 0, std::int32_t col = 0,
                  bool grow = false);
    bool set_string(const std::string& name, const std::u16string& value, std::int32_t row = 0,
                    std::int32_t col = 0, bool grow = false);

    // The parameter's resize, then set_owner_modified; false (no exception) when missing.
    bool resize_parameter(const std::string& name, std::int32_t rows, std::int32_t columns);
    // Every cell to its type's default; throws when missing; the owner is not marked.
    bool reset_parameter(const std::string& name);
    // Same number of parameters, pairwise equal by position.
    bool equals(Archi_parameter_memo& other);
    // Each parameter here takes over the values of the first same-named (lower-cased)
    // parameter of the source; the owner is not marked. False, changing nothing, when a memo
    // cannot be loaded.
    bool copy_matching(Archi_parameter_memo& source, bool keep_shape);
    bool copy_matching(const Parameter_list& source, bool keep_shape);

  protected:
    // The library part's name for messages; empty for owners that are not library-part
    // elements.
    virtual std::string part_name() const;

  private:
    template <class Class> Class& typed(const std::string& name, const char* type_name);
    template <class Class>
    typename Class::value_type get_value(const std::string& name, std::int32_t row,
                                         std::int32_t col, const char* type_name);
    template <class Class>
    bool set_value(const std::string& name, const typename Class::value_type& value,
                   std::int32_t row, std::int32_t col, bool grow, const char* type_name);
    bool read_records(GSConstHandle handle, std::int32_t count);
    void copy_from(const Parameter_list& source, bool keep_shape);

    Parameter_list list;
};

} // namespace Archi_frame

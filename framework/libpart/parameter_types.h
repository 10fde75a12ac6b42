/*
 * Gives each host type code its own C++ class, in layers: a template base holds the cells of one
 * value type, a plain class fixes that type, and the classes below it differ only in their code.
 * Built from a record, a parameter copies the record and loads its cells; later edits touch the
 * cells, and store_values carries them back into the record's value area. Values pass between two
 * parameters only when both are of the same class, so a length refuses to be assigned from a real.
 * Separator and title sit on a branch of their own that has no cells.
 */
#pragma once

// The parameter class of each host type code. The derived classes add no data: each keeps its
// own class through clone, which the class tests of assign, equals and the parameter memo's
// typed access rely on; all value behaviour is their kind's (parameter_values.h).

#include "framework/libpart/parameter_values.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Archi_frame
{

// The host's type codes.
enum Parameter_type : std::uint32_t
{
    // The numbers are the host's, so entries may be reordered but not renumbered. The enum is
    // unscoped and 32 bits wide, so a code converts without a cast to the `type` argument of the
    // constructors below.
    parameter_type_integer = 1,
    parameter_type_length = 2,
    parameter_type_angle = 3,
    parameter_type_real = 4,
    parameter_type_switch = 5,
    parameter_type_colour = 6,
    parameter_type_intensity = 7,
    parameter_type_linetype = 8,
    parameter_type_material = 9,
    parameter_type_pattern = 10,
    parameter_type_pen = 11,
    parameter_type_string = 12,
    parameter_type_boolean = 13,
    parameter_type_separator = 14,
    parameter_type_title = 15,
};

// A boolean (type code 13).
class Archi_bool_parameter : public Archi_parameter_values<bool>
{
  public:
    // The values base creates no cells from a shape. Until some are added, get_cell and set_cell
    // return false, and store_values writes a default value for a scalar.
    explicit Archi_bool_parameter(std::int32_t rows = 1, std::int32_t columns = 1);
    // Loading in the values base reports no failure here: a record whose array handle is null, or
    // whose row count is negative, leaves a parameter without cells. Ask record_fits first when
    // the difference matters. The copied record keeps the source's handle address until
    // store_values puts a newly allocated handle there.
    explicit Archi_bool_parameter(const Parameter_record& record);
    Archi_bool_parameter(const Archi_bool_parameter& other) = default;
    ~Archi_bool_parameter() override;
    // Returns the base pointer type because unique_ptr results cannot be covariant. Each class
    // derived from this one needs its own override, or its clones would come back as plain
    // booleans and fail the class tests.
    std::unique_ptr<Archi_parameter> clone() const override;

  protected:
    // For derived classes that share the bool cells under another type code. It is protected so
    // that outside callers cannot pair this class with a foreign code.
    Archi_bool_parameter(std::uint32_t type, std::int32_t rows, std::int32_t columns);
};

// An on/off switch (5): a boolean.
class Archi_switch_parameter : public Archi_bool_parameter
{
  public:
    explicit Archi_switch_parameter(std::int32_t rows = 1, std::int32_t columns = 1);
    // The class is settled by which constructor is called, not by anything in the record, so the
    // caller picks the class that matches the record's type.
    explicit Archi_switch_parameter(const Parameter_record& record);
    Archi_switch_parameter(const Archi_switch_parameter& other) = default;
    ~Archi_switch_parameter() override;
    std::unique_ptr<Archi_parameter> clone() const override;
};

// A 32-bit integer (1).
class Archi_int_parameter : public Archi_parameter_values<std::int32_t>
{
  public:
    // Cells lie row by row, and resizing an array keeps each value at its row and column: 2 x 2
    // cells 1, 2, 3, 4 widened to 2 x 3 become 1, 2, 0, 3, 4, 0.
    explicit Archi_int_parameter(std::int32_t rows = 1, std::int32_t columns = 1);
    explicit Archi_int_parameter(const Parameter_record& record);
    Archi_int_parameter(const Archi_int_parameter& other) = default;
    ~Archi_int_parameter() override;
    std::unique_ptr<Archi_parameter> clone() const override;

  protected:
    Archi_int_parameter(std::uint32_t type, std::int32_t rows, std::int32_t columns);
};

// A colour index (6).
class Archi_colour_parameter : public Archi_int_parameter
{
  public:
    explicit Archi_colour_parameter(std::int32_t rows = 1, std::int32_t columns = 1);
    explicit Archi_colour_parameter(const Parameter_record& record);
    Archi_colour_parameter(const Archi_colour_parameter& other) = default;
    ~Archi_colour_parameter() override;
    std::unique_ptr<Archi_parameter> clone() const override;
};

// A line-type attribute index (8).
class Archi_linetype_parameter : public Archi_int_parameter
{
  public:
    explicit Archi_linetype_parameter(std::int32_t rows = 1, std::int32_t columns = 1);
    explicit Archi_linetype_parameter(const Parameter_record& record);
    Archi_linetype_parameter(const Archi_linetype_parameter& other) = default;
    ~Archi_linetype_parameter() override;
    std::unique_ptr<Archi_parameter> clone() const override;
};

// A material attribute index (9).
class Archi_material_parameter : public Archi_int_parameter
{
  public:
    // With keep_shape, assign overwrites only the cells a smaller source has: a 1 x 2 source 7, 8
    // put into a 2 x 2 array 1, 2, 3, 4 gives 7, 8, 3, 4. A source that is smaller in neither
    // direction replaces the record, shape and cells as a whole.
    explicit Archi_material_parameter(std::int32_t rows = 1, std::int32_t columns = 1);
    explicit Archi_material_parameter(const Parameter_record& record);
    Archi_material_parameter(const Archi_material_parameter& other) = default;
    ~Archi_material_parameter() override;
    std::unique_ptr<Archi_parameter> clone() const override;
};

// A fill pattern attribute index (10).
class Archi_pattern_parameter : public Archi_int_parameter
{
  public:
    // Narrowing cuts the end of each row, not the end of the list: 2 x 3 cells 1 to 6 brought to 2
    // x 2 leave 1, 2, 4, 5.
    explicit Archi_pattern_parameter(std::int32_t rows = 1, std::int32_t columns = 1);
    explicit Archi_pattern_parameter(const Parameter_record& record);
    Archi_pattern_parameter(const Archi_pattern_parameter& other) = default;
    ~Archi_pattern_parameter() override;
    std::unique_ptr<Archi_parameter> clone() const override;
};

// A pen index (11).
class Archi_pen_parameter : public Archi_int_parameter
{
  public:
    explicit Archi_pen_parameter(std::int32_t rows = 1, std::int32_t columns = 1);
    explicit Archi_pen_parameter(const Parameter_record& record);
    Archi_pen_parameter(const Archi_pen_parameter& other) = default;
    ~Archi_pen_parameter() override;
    std::unique_ptr<Archi_parameter> clone() const override;
};

// A real number (4).
class Archi_real_parameter : public Archi_parameter_values<double>
{
  public:
    // equals compares cells through Parameter_codec<double>::same, so a change there also alters
    // when lengths, angles and intensities count as equal.
    explicit Archi_real_parameter(std::int32_t rows = 1, std::int32_t columns = 1);
    explicit Archi_real_parameter(const Parameter_record& record);
    Archi_real_parameter(const Archi_real_parameter& other) = default;
    ~Archi_real_parameter() override;
    std::unique_ptr<Archi_parameter> clone() const override;

  protected:
    Archi_real_parameter(std::uint32_t type, std::int32_t rows, std::int32_t columns);
};

// A length in metres (2).
class Archi_length_parameter : public Archi_real_parameter
{
  public:
    explicit Archi_length_parameter(std::int32_t rows = 1, std::int32_t columns = 1);
    explicit Archi_length_parameter(const Parameter_record& record);
    Archi_length_parameter(const Archi_length_parameter& other) = default;
    ~Archi_length_parameter() override;
    std::unique_ptr<Archi_parameter> clone() const override;
};

// An angle (3).
class Archi_angle_parameter : public Archi_real_parameter
{
  public:
    explicit Archi_angle_parameter(std::int32_t rows = 1, std::int32_t columns = 1);
    explicit Archi_angle_parameter(const Parameter_record& record);
    Archi_angle_parameter(const Archi_angle_parameter& other) = default;
    ~Archi_angle_parameter() override;
    std::unique_ptr<Archi_parameter> clone() const override;
};

// A light intensity (7).
class Archi_intensity_parameter : public Archi_real_parameter
{
  public:
    explicit Archi_intensity_parameter(std::int32_t rows = 1, std::int32_t columns = 1);
    explicit Archi_intensity_parameter(const Parameter_record& record);
    Archi_intensity_parameter(const Archi_intensity_parameter& other) = default;
    ~Archi_intensity_parameter() override;
    std::unique_ptr<Archi_parameter> clone() const override;
};

// A UTF-16 text (12).
class Archi_string_parameter : public Archi_parameter_values<std::u16string>
{
  public:
    // Texts vary in length, so store_values has the codec work out the handle size from the cells
    // themselves, not from the cell count alone.
    explicit Archi_string_parameter(std::int32_t rows = 1, std::int32_t columns = 1);
    explicit Archi_string_parameter(const Parameter_record& record);
    Archi_string_parameter(const Archi_string_parameter& other) = default;
    ~Archi_string_parameter() override;
    std::unique_ptr<Archi_parameter> clone() const override;

  protected:
    Archi_string_parameter(std::uint32_t type, std::int32_t rows, std::int32_t columns);
};

// The parameters without values (a separator line and a title of the part's parameter list):
// their values do nothing, equals and assign look at the class only.
class Archi_valueless_parameter : public Archi_parameter
{
  public:
    bool store_values() override;
    bool load_values() override;
    ~Archi_valueless_parameter() override;
    bool assign(const Archi_parameter& other, bool keep_shape) override;
    bool reset_cell(std::int32_t row, std::int32_t col) override;
    bool equals(const Archi_parameter& other) const override;
    bool resize(std::int32_t rows, std::int32_t columns) override;

  protected:
    using Archi_parameter::Archi_parameter;
    // Protected, so outside code cannot slice a separator or title into a bare valueless object;
    // the derived classes' public copy constructors still reach it.
    Archi_valueless_parameter(const Archi_valueless_parameter& other) = default;
};

// A separator (14).
class Archi_separator_parameter : public Archi_valueless_parameter
{
  public:
    // Takes no shape, since there are no cells to lay out.
    Archi_separator_parameter();
    explicit Archi_separator_parameter(const Parameter_record& record);
    Archi_separator_parameter(const Archi_separator_parameter& other) = default;
    ~Archi_separator_parameter() override;
    std::unique_ptr<Archi_parameter> clone() const override;
};

// A title (15).
class Archi_title_parameter : public Archi_valueless_parameter
{
  public:
    Archi_title_parameter();
    explicit Archi_title_parameter(const Parameter_record& record);
    Archi_title_parameter(const Archi_title_parameter& other) = default;
    ~Archi_title_parameter() override;
    std::unique_ptr<Archi_parameter> clone() const override;
};

} // namespace Archi_frame

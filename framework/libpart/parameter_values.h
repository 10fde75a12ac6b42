#pragma once

// The behaviour the four valued kinds of parameter share: booleans, 32-bit integers, reals and
// UTF-16 texts, one value per cell in row-major order. Each kind reads and writes the record
// and its array handle in its own format (parameter_codec.cpp).

#include "framework/libpart/parameter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Archi_frame
{

template <class Value> class Archi_parameter_values : public Archi_parameter
{
  public:
    using value_type = Value;

    // Copies the record and loads its values (none when they do not fit its shape).
    explicit Archi_parameter_values(const Parameter_record& record);
    Archi_parameter_values(const Archi_parameter_values& other) = default;
    ~Archi_parameter_values() override;

    bool store_values() override;
    bool load_values() override;
    bool assign(const Archi_parameter& other, bool keep_shape) override;
    bool reset_cell(std::int32_t row, std::int32_t col) override;
    bool equals(const Archi_parameter& other) const override;
    bool resize(std::int32_t rows, std::int32_t columns) override;

    // False (out untouched) when the cell does not exist or lies beyond the values.
    virtual bool get_cell(Value& out, std::int32_t row, std::int32_t col) const;
    // False (nothing changed) likewise; with `grow` an array first grows to hold the cell.
    // The record copy is brought up to date only by store_values.
    virtual bool set_cell(const Value& value, std::int32_t row, std::int32_t col, bool grow);

    // When rows x columns is at least 2, brings the values to that many (new ones holding
    // `value`, a longer list cut); otherwise nothing. The record is not changed.
    void fill_values(const Value& value, std::int32_t rows, std::int32_t columns);

    const std::vector<Value>& values() const { return cells; }

    // Whether a record's value area holds the values its shape asks for.
    static bool record_fits(const Parameter_record& record);

  protected:
    Archi_parameter_values(std::uint32_t type, std::int32_t rows, std::int32_t columns);

  private:
    std::vector<Value> cells;
};

extern template class Archi_parameter_values<bool>;
extern template class Archi_parameter_values<std::int32_t>;
extern template class Archi_parameter_values<double>;
extern template class Archi_parameter_values<std::u16string>;

} // namespace Archi_frame

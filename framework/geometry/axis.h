#pragma once

// The code of a coordinate axis: 0 x, 1 y, 2 z. Operations that take an axis code treat 0 as x,
// 1 as y and any other value as z unless they say otherwise. Stepping wraps within 0 ... 2.

#include <cstdint>

namespace Archi_frame
{

class Archi_axis
{
  public:
    Archi_axis(std::uint32_t code = 0) : code(code) {}

    operator std::uint32_t() const { return code; }

    // 2 becomes 0; any other value v becomes v + 1.
    Archi_axis& operator++();
    Archi_axis operator++(int);
    // 0 becomes 2; any other value v becomes v - 1.
    Archi_axis& operator--();
    Archi_axis operator--(int);

  private:
    std::uint32_t code;
};

// The code of the same axis once y and z trade places: 0 stays 0, 2 becomes 1, anything else 2.
std::uint32_t swap_yz_axis(std::uint32_t code);

} // namespace Archi_frame

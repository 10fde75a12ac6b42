#pragma once

// One vertex of a contour: a point, the central angle of the edge that starts at it (0 for a
// straight edge; the sign gives the sweep as for Archi_arc_edge), and the identifier the vertex
// had in the host element it was read from (0 for vertices the system makes itself).
//
// The angle is always stored reduced modulo a full turn (the sign kept). The vertex id survives
// copies and the in-place operators; every new path point made by an arithmetic operator or
// assigned from a plain point has id 0 and angle 0. No operator changes the arc angle.

#include <cstddef>
#include <cstdint>

#include "framework/geometry/point.h"

namespace Archi_frame
{

class Archi_matrix;
class Archi_polar;

class Archi_path_point : public Archi_point
{
  public:
    Archi_path_point() = default;
    Archi_path_point(const Archi_point& point, double angle, std::uint32_t vertex_id);
    Archi_path_point(double x, double y, double z, double angle);
    Archi_path_point(const Archi_path_point& other) = default;
    ~Archi_path_point() override = default;

    // A path owns each of its vertices, and long paths make and drop them by the hundred
    // thousand: single vertices come from blocks kept for reuse instead of one heap allocation
    // each (path_point.cpp).
    static void* operator new(std::size_t size);
    static void operator delete(void* memory, std::size_t size) noexcept;

    Archi_path_point& operator=(const Archi_path_point& other) = default;
    // The point part as Archi_point's assignments; angle and vertex id become 0.
    Archi_path_point& operator=(const Archi_point& point);
    Archi_path_point& operator=(const Archi_polar& polar);

    // Stores fmod(angle, 2*pi).
    void set_angle(double value);
    double get_angle() const { return angle; }
    std::uint32_t get_vertex_id() const { return vertex_id; }
    void set_vertex_id(std::uint32_t id) { vertex_id = id; }

    // Angles equal at 6 decimals and points equal (x, y, z at 6 decimals).
    bool operator==(const Archi_path_point& other) const;
    bool operator!=(const Archi_path_point& other) const { return !(*this == other); }
    // Against a plain point only the points are compared.
    using Archi_point::operator==;
    using Archi_point::operator!=;

    Archi_path_point operator+(const Archi_point& offset) const;
    Archi_path_point operator+(const Archi_polar& offset) const;
    Archi_path_point operator-(const Archi_point& offset) const;
    Archi_path_point operator*(const Archi_matrix& matrix) const;
    Archi_path_point operator*(double factor) const;
    Archi_path_point operator/(double divisor) const;
    Archi_path_point& operator+=(const Archi_point& offset);
    Archi_path_point& operator-=(const Archi_point& offset);
    Archi_path_point& operator*=(const Archi_matrix& matrix);
    Archi_path_point& operator*=(double factor);
    Archi_path_point& operator/=(double divisor);

  private:
    double angle = 0.0;
    std::uint32_t vertex_id = 0;
};

} // namespace Archi_frame

// Editing, reversal, comparison and transformation of paths.

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "framework/base/exception.h"
#include "framework/geometry/matrix.h"
#include "framework/geometry/path.h"
#include "framework/geometry/rounding.h"

namespace Archi_frame
{

namespace
{

// Equal as points are (to 6 decimals), where two values that are not numbers count as the
// same: a vertex whose height is not a number is still the vertex the next piece starts from,
// and keeping both would repeat it on every cut of a path built piece by piece.
bool same_value(double a, double b)
{
    return equal_to_places(a, b, 6) || (std::isnan(a) && std::isnan(b));
}

bool same_point(const Archi_point& a, const Archi_point& b)
{
    return same_value(a.get_x(), b.get_x()) && same_value(a.get_y(), b.get_y()) &&
           same_value(a.get_z(), b.get_z());
}

} // namespace

bool Archi_path::add_vertex(const Archi_path_point& vertex, std::int32_t index, bool unique)
{
    const std::int32_t count = vertex_count();
    if (index != -1 && (index < 0 || index > count))
    {
        throw Archi_except_badindex("Archi_path::add_vertex");
    }
    if (unique && find_vertex(vertex) != -1)
    {
        return false;
    }
    auto copy = std::make_unique<Archi_path_point>(vertex);
    if (index == -1)
    {
        vertices.push_back(std::move(copy));
    }
    else
    {
        vertices.insert(vertices.begin() + index, std::move(copy));
    }
    return true;
}

bool Archi_path::add_point(const Archi_point& point, std::int32_t index, bool unique)
{
    return add_vertex(Archi_path_point(point, 0.0, 0), index, unique);
}

void Archi_path::remove_vertices(std::int32_t index, std::int32_t count)
{
    const std::int32_t size = vertex_count();
    if (index < 0 || index >= size || count <= 0)
    {
        return;
    }
    const std::int32_t removed = std::min(count, size - index);
    vertices.erase(vertices.begin() + index, vertices.begin() + index + removed);
}

void Archi_path::clear()
{
    vertices.clear();
    closed = false;
}

void Archi_path::flatten()
{
    for (auto& vertex : vertices)
    {
        vertex->set_z(0.0);
    }
}

void Archi_path::round(std::int32_t places)
{
    for (auto& vertex : vertices)
    {
        vertex->round(places);
    }
}

void Archi_path::reverse()
{
    std::reverse(vertices.begin(), vertices.end());
    const std::size_t count = vertices.size();
    if (count == 0)
    {
        return;
    }
    // After the reversal vertex k starts the edge that vertex k + 1 started before, so the
    // angles move down by one place (the first one goes to the end) and change sign.
    for (std::size_t k = 0; k + 1 < count; ++k)
    {
        const double here = vertices[k]->get_angle();
        vertices[k]->set_angle(vertices[k + 1]->get_angle());
        vertices[k + 1]->set_angle(here);
    }
    for (auto& vertex : vertices)
    {
        vertex->set_angle(-vertex->get_angle());
    }
}

void Archi_path::set_first_vertex(std::int32_t index)
{
    if (vertices.empty())
    {
        return;
    }
    std::rotate(vertices.begin(), vertices.begin() + wrap_index(index), vertices.end());
}

bool Archi_path::operator==(const Archi_path& other) const
{
    const std::int32_t count = vertex_count();
    if (count != other.vertex_count())
    {
        return false;
    }
    if (count == 0)
    {
        return true;
    }
    const std::int32_t k = find_vertex(other.get_vertex(0));
    if (k == -1)
    {
        return false;
    }
    if (k != 0 && !closed && !other.closed)
    {
        return false;
    }
    for (std::int32_t i = 0; i < count; ++i)
    {
        if (get_vertex(k + i) != other.get_vertex(i))
        {
            return false;
        }
    }
    return true;
}

Archi_path& Archi_path::operator+=(const Archi_point& offset)
{
    for (auto& vertex : vertices)
    {
        *vertex += offset;
    }
    return *this;
}

Archi_path& Archi_path::operator-=(const Archi_point& offset)
{
    for (auto& vertex : vertices)
    {
        *vertex -= offset;
    }
    return *this;
}

Archi_path& Archi_path::operator*=(const Archi_matrix& matrix)
{
    for (auto& vertex : vertices)
    {
        *vertex *= matrix;
    }
    return *this;
}

Archi_path Archi_path::operator+(const Archi_point& offset) const
{
    Archi_path result = *this;
    result += offset;
    return result;
}

Archi_path Archi_path::operator-(const Archi_point& offset) const
{
    Archi_path result = *this;
    result -= offset;
    return result;
}

Archi_path Archi_path::operator*(const Archi_matrix& matrix) const
{
    Archi_path result = *this;
    result *= matrix;
    return result;
}

Archi_path& Archi_path::operator+=(const Archi_path& other)
{
    if (this == &other)
    {
        const Archi_path copy = other;
        return *this += copy;
    }
    if (!vertices.empty() && !other.vertices.empty() &&
        same_point(*vertices.back(), *other.vertices.front()))
    {
        vertices.pop_back();
    }
    // Grown as push_back would grow it: paths are built by many small appends, and an exact
    // reserve on each would copy the whole list every time.
    const std::size_t needed = vertices.size() + other.vertices.size();
    if (needed > vertices.capacity())
    {
        vertices.reserve(std::max(needed, 2 * vertices.capacity()));
    }
    for (const auto& vertex : other.vertices)
    {
        vertices.push_back(std::make_unique<Archi_path_point>(*vertex));
    }
    return *this;
}

Archi_path Archi_path::operator+(const Archi_path& other) const
{
    Archi_path result = *this;
    result += other;
    return result;
}

Archi_path Archi_path::rotated(const Archi_point& centre, double angle) const
{
    Archi_path result = *this;
    const Archi_matrix turn = Archi_matrix::rotation(-angle);
    for (auto& vertex : result.vertices)
    {
        *vertex -= centre;
        *vertex *= turn;
        *vertex += centre;
    }
    return result;
}

} // namespace Archi_frame

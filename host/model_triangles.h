#pragma once

// The host's 3D model of the whole project as plain triangles, for pictures and model files:
// every body of every element the stand-in models, each face cut into triangles (its vertices
// in the body's order, so a triangle keeps its face's side out).

#include "host/host.h"

#include <array>
#include <string>
#include <vector>

namespace host
{

struct Model_triangle
{
    std::string guid; // the element's, as the result document writes it
    std::array<std::array<double, 3>, 3> corners{};
};

// The triangles of every element's model, in the store's type and index order.
std::vector<Model_triangle> model_triangles(Host& host);

// A face's loops (the first the outer one, the others holes; each once round) cut into
// triangles of indexes into the loops' points taken in order (first loop's points first).
// Loops of fewer than three points and faces with no area give none.
std::vector<std::array<std::size_t, 3>>
face_triangles(const std::vector<std::vector<std::array<double, 3>>>& loops);

} // namespace host

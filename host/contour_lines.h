#pragma once

// Contour lines of a triangulated surface: where each level cuts each triangle, as plan
// segments, at levels a round step apart.

#include <array>
#include <vector>

namespace host
{

struct Contour_segment
{
    double level = 0.0;
    std::array<double, 2> a{};
    std::array<double, 2> b{};
};

// The heights a surface's colours and contour lines spread over: the 2nd to the 98th
// percentile of the corners of its triangles that face up (counter-clockwise from above), so
// that a narrow steep rim, such as an outline held at another height than the survey's points,
// does not take the whole range. Corners beyond `limit` in magnitude are left out; {0, 0} when
// none is left.
std::array<double, 2>
surface_height_range(const std::vector<std::array<std::array<double, 3>, 3>>& triangles,
                     double limit);

// A round step (1, 2 or 5 times a power of ten) giving about `lines` levels over the range;
// 0 for an empty or non-finite range.
double contour_step(double low, double high, int lines);

// The segments of every multiple of `step` strictly inside each triangle's height range (a
// level through a corner cuts once). Triangles with a non-finite corner give none.
std::vector<Contour_segment>
contour_segments(const std::vector<std::array<std::array<double, 3>, 3>>& triangles, double step);

} // namespace host

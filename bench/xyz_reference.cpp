// The reference pipeline of an XYZ survey import as a whole process, for timing side by side with
// the stand-in host playing the import (bench/xyz_end_to_end): reads the survey (one header
// line, then "x,y,z" lines), outlines it by its convex hull and triangulates it, and prints the
// number of points and faces.

#include "bench/xyz_reference.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: xyz_reference survey.xyz\n");
        return 2;
    }
    const auto points = xyz_reference::parse_reference(argv[1]);
    if (points.size() < 3)
    {
        std::fprintf(stderr, "xyz_reference: fewer than 3 points in %s\n", argv[1]);
        return 1;
    }
    const auto hull = xyz_reference::hull_reference(points);
    const std::size_t faces = xyz_reference::mesh_reference(points, hull);
    std::printf("%zu points, %zu faces\n", points.size(), faces);
    return 0;
}

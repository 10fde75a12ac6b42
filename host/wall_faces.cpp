// A wall face turned by its outward normal.

#include "host/wall_faces.h"

#include <algorithm>

namespace host
{

void add_wall_face(Body_builder& builder, std::vector<std::vector<std::int32_t>> loops, double nx,
                   double ny, double nz, std::int16_t material)
{
    const std::vector<platform::api::Coord_3d>& v = builder.vertices();
    for (std::size_t c = 0; c < loops.size(); ++c)
    {
        // The loop's normal by Newell's sums, compared with the one given.
        double sx = 0.0, sy = 0.0, sz = 0.0;
        const auto& loop = loops[c];
        for (std::size_t k = 0; k < loop.size(); ++k)
        {
            const platform::api::Coord_3d& a = v[std::size_t(loop[k] - 1)];
            const platform::api::Coord_3d& b = v[std::size_t(loop[(k + 1) % loop.size()] - 1)];
            sx += (a.y - b.y) * (a.z + b.z);
            sy += (a.z - b.z) * (a.x + b.x);
            sz += (a.x - b.x) * (a.y + b.y);
        }
        const bool along = sx * nx + sy * ny + sz * nz > 0.0;
        if (along != (c == 0))
            std::reverse(loops[c].begin(), loops[c].end());
    }
    builder.face(loops, builder.vector(nx, ny, nz), material);
}

} // namespace host

#include "framework/database/outline_element.h"

#include "framework/app/application.h"
#include "framework/app/project_context.h"
#include "framework/database/drawing.h"
#include "framework/database/spec_cache.h"
#include "framework/geometry/box.h"
#include "framework/geometry/poly_collection.h"

#include <algorithm>
#include <cstring>

namespace Archi_frame
{

bool outline_width(Archi_polygon_memo& memo, double& width)
{
    const Archi_polygon* outline = memo.get_polygon();
    if (outline == nullptr)
        return false;
    width = outline->get_bounds().get_size(0);
    return true;
}

bool outline_depth(Archi_polygon_memo& memo, double& depth)
{
    const Archi_polygon* outline = memo.get_polygon();
    if (outline == nullptr)
        return false;
    depth = outline->get_bounds().get_size(1);
    return true;
}

bool outline_centre(Archi_polygon_memo& memo, Archi_point& centre)
{
    const Archi_polygon* outline = memo.get_polygon();
    if (outline == nullptr)
        return false;
    centre = outline->get_bounds().get_centre();
    return true;
}

bool append_outline(Archi_polygon_memo& memo, Archi_poly_collection& polygons)
{
    if (const Archi_polygon* outline = memo.get_polygon())
        polygons.add_polygon(*outline);
    return true;
}

std::string read_id_text(const char* field, std::size_t size)
{
    return std::string(field, strnlen(field, size));
}

void write_id_text(char* field, std::size_t size, const std::string& text)
{
    if (size == 0)
        return;
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), std::min(text.size(), size - 1));
}

Archi_attribute* fill_attribute(Archi_drawing* drawing, std::int16_t fill)
{
    Archi_project_context* context = drawing != nullptr ? drawing->get_owner() : nullptr;
    if (context == nullptr)
        context = Archi_application::instance().get_context();
    Archi_spec_cache* cache = context != nullptr ? context->get_spec_cache() : nullptr;
    if (cache == nullptr)
        return nullptr;
    if (fill < 0)
        return cache->get_cached(std::int16_t(-fill), 5);
    return cache->get_cached(fill, 4);
}

} // namespace Archi_frame

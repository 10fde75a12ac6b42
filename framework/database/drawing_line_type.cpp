// The plan cursor's re-write of the project's second line type.

#include "framework/base/project_services.h"
#include "framework/database/attribute.h"
#include "framework/database/drawing.h"
#include "framework/database/specification.h"

#include <memory>

namespace Archi_frame
{

// The order matters: set_type puts the specification on the line types before next() advances it.
// A missing owner, specification or entry answers false with nothing stored.
bool Archi_drawing::rewrite_second_line_type()
{
    Archi_project_services* context = get_owner();
    Archi_specification* attributes = context == nullptr ? nullptr : context->get_specification();
    if (attributes == nullptr ||
        !attributes->set_type(platform::api::project::attribute_type_line_type) ||
        !attributes->next())
        return false;
    // The attribute is owned here and is deleted after store() has run.
    std::unique_ptr<Archi_attribute> line_type(attributes->make_attribute());
    return line_type != nullptr && line_type->store(attributes);
}

} // namespace Archi_frame

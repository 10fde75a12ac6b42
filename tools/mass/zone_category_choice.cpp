/*
 * Turns a category code into the attribute index a pop-up needs, by walking the project's zone
 * categories and stopping at the first match. Every way out without a match leaves the dialog
 * untouched.
 */
#include "tools/mass/zone_category_choice.h"

#include "framework/app/application.h"
#include "framework/app/project_context.h"
#include "framework/base/text_convert.h"
#include "framework/database/attribute_classes.h"
#include "framework/database/specification.h"

#include <memory>

void select_zone_category_by_code(Archi_frame::Archi_dialog& dialog, std::int16_t item,
                                  const std::string& code)
{
    using namespace Archi_frame;
    Archi_project_context* context = Archi_application::instance().get_context();
    Archi_specification* specification =
        context == nullptr ? nullptr : context->get_specification();
    if (specification == nullptr)
        return;
    // Lowered once here and compared with each lowered category code, so "SITE" finds "Site".
    const std::string wanted = lower_copy(code);
    if (!specification->set_type(Archi_zone_cat::attribute_type))
        return;
    while (true)
    {
        // The current attribute is looked at before next moves on, so the first category is
        // compared too; each one is freed at the end of its pass.
        const std::unique_ptr<Archi_attribute> attribute(specification->make_attribute());
        if (!attribute)
            return;
        const auto* category = dynamic_cast<const Archi_zone_cat*>(attribute.get());
        if (category != nullptr && lower_copy(category->get_code()) == wanted)
        {
            dialog.set_item_long(item, category->get_index());
            return;
        }
        if (!specification->next())
            return;
    }
}

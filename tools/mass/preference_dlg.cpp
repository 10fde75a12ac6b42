/*
 * Lets the user assign zone categories to four roles through pop-ups and keeps the choices in the
 * configuration file. The pop-ups work with attribute indexes and the file with category codes, so
 * opening turns codes into indexes and confirming turns indexes back into codes. Opening also
 * remembers each pop-up's value, and confirming compares against it, so initialising has to run
 * before closing. The notification goes out only after the file has been written.
 */
#include "tools/mass/preference_dlg.h"

#include "framework/app/application.h"
#include "framework/app/project_context.h"
#include "framework/base/alert.h"
#include "framework/base/event.h"
#include "framework/base/host_api.h"
#include "framework/base/text_convert.h"
#include "framework/base/undo_scope.h"
#include "framework/database/attribute_classes.h"
#include "framework/database/specification.h"
#include "framework/files/addon_folders.h"
#include "framework/files/config_file.h"
#include "tools/mass/tool_dialog_items.h"
#include "tools/mass/zone_category_choice.h"
#include "tools/tool_menu.h"

#include <memory>

namespace
{

struct Role
{
    std::int16_t item;
    const char16_t* key;
    const char* fallback;
};

// The position in this table is also the position in shown, whose size is fixed at four, so a new
// role needs a larger array as well. With nothing stored for FloorSpaceRatio, its pop-up looks for
// the code "Site", the same fallback as the Site role.
constexpr Role roles[] = {
    {4, u"Site", "Site"},
    {6, u"Building", "Building"},
    {8, u"Impermeable", "Impermeable"},
    {10, u"FloorSpaceRatio", "Site"},
};

} // namespace

preference_dlg::preference_dlg() : Archi_dialog(dialog_resource, false) {}

preference_dlg::~preference_dlg() = default;

std::string preference_dlg::name() const
{
    return "Preference Dialog";
}

bool preference_dlg::menu_command(Archi_frame::Archi_menu_event& event)
{
    if (event.get_menu_id() != tool_menu_id || event.get_menu_item() != tool_item::preferences)
        return false;
    run_modal();
    return true;
}

std::string preference_dlg::stored_code(const Archi_frame::Archi_config_file& config,
                                        const std::u16string& key, const std::string& fallback)
{
    std::string code;
    return config.get_zone_category(key, code) ? code : fallback;
}

std::string preference_dlg::category_code(std::int32_t index)
{
    using namespace Archi_frame;
    Archi_project_context* context = Archi_application::instance().get_context();
    Archi_specification* specification =
        context == nullptr ? nullptr : context->get_specification();
    // The range is tested before the narrowing cast below: 32768 does not fit 16 bits and could
    // otherwise wrap to the index of another attribute.
    if (specification == nullptr || index < INT16_MIN || index > INT16_MAX)
        return {};
    // The attribute made here belongs to this function; the unique_ptr frees it on return, after
    // the code has been copied out.
    const std::unique_ptr<Archi_attribute> attribute(specification->get_attribute(
        static_cast<std::int16_t>(index), Archi_zone_cat::attribute_type));
    const auto* category = dynamic_cast<const Archi_zone_cat*>(attribute.get());
    return category == nullptr ? std::string() : category->get_code();
}

std::int16_t preference_dlg::item_clicked(std::int16_t item, std::int64_t data)
{
    return tool_dialog_item_clicked(*this, item, data);
}

void preference_dlg::initialising(std::int64_t)
{
    for (const Role& role : roles)
        set_zone_category_control(role.item);
    Archi_frame::Archi_config_file config;
    // A file that does not read has been reported; every role then shows its fallback.
    config.read(true);
    for (std::size_t i = 0; i < std::size(roles); ++i)
    {
        select_zone_category_by_code(*this, roles[i].item,
                                     stored_code(config, roles[i].key, roles[i].fallback));
        // Read back from the pop-up instead of taken from the code, because a code that matches no
        // category leaves the pop-up's value as it was. If it shows 5 here and still 5 on OK,
        // nothing is stored; if it shows 7, the code of attribute 7 is.
        shown[i] = get_item_long(roles[i].item);
    }
    set_size(315, 158, 1);
}

void preference_dlg::closing(std::int16_t item)
{
    using namespace Archi_frame;
    if (item != tool_dialog_items::ok_item)
        return;
    // Read again rather than kept from initialising, so the roles left alone are written back as
    // the file holds them at this moment.
    Archi_config_file config;
    if (!config.read(true))
    {
        // Nothing could be stored over a file that did not read; say so once more.
        Archi_notify::alert(alert_error, addon_display_name(),
                            "The configuration settings have not been saved.", "OK", "", "");
        return;
    }
    for (std::size_t i = 0; i < std::size(roles); ++i)
    {
        const std::int32_t value = get_item_long(roles[i].item);
        if (value != shown[i])
            config.set_zone_category(roles[i].key, to_wstring(category_code(value)));
    }
    if (!config.write(true))
        return;
    Archi_undo_scope step(name());
    Archi_frame::Notification_record record;
    record.code = 1;
    Archi_application::instance().post_notification(&record);
    step.close();
}

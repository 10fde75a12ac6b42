/*
 * Turns a failure's message into a modal dialog. The reporter registered here builds one dialog
 * per failure, and the dialog appends its own items while initialising, starting folded with only
 * the message and two buttons in view. Clicks come in through item_clicked, which either returns
 * the close button's number or switches the height and the button caption together. The item
 * numbers stored during initialising are what later clicks are compared with, so items must be
 * appended first.
 */
#include "framework/ui/exception_dlg.h"

#include "framework/base/failure_reporter.h"
#include "framework/base/host_api.h"

#include <utility>

namespace Archi_frame
{

namespace
{

constexpr std::int16_t size_type_client = 1;

constexpr const char* message_text =
    "An internal error has occurred in the current tool.  Please record this error including "
    "information shown by the details button, and forward this fault to Vellacor Solutions "
    "Ltd.";

constexpr const char* show_details_text = "Details >>";
constexpr const char* hide_details_text = "Details <<";

// The dialog shown for each failure; a failure of the dialog itself is dropped, as there is no
// one left to tell.
class Internal_error_reporter : public Archi_failure_reporter
{
  public:
    void show(const std::string& details) noexcept override
    {
        // show is noexcept, so an exception escaping it would end the program; the try therefore
        // covers building the dialog as well as running it.
        try
        {
            Archi_exception_dlg dialog(details);
            dialog.run_modal();
        }
        catch (...)
        {
        }
    }

    std::exception_ptr take_pending() noexcept override
    {
        return Archi_dialog::take_pending_failure();
    }
};

std::string addon_name()
{
    char buffer[256] = {};
    const Resource_module_scope module;
    host_localised_string(buffer, 32000, 1);
    return buffer;
}

} // namespace

Archi_exception_dlg::Archi_exception_dlg() : Archi_dialog(0, false) {}

// Inside the initialiser's parentheses the name means the parameter, not the member, so the
// caller's string is moved into the field.
Archi_exception_dlg::Archi_exception_dlg(std::string details)
    : Archi_dialog(0, false), details(std::move(details))
{
}

Archi_exception_dlg::~Archi_exception_dlg() = default;

std::string Archi_exception_dlg::name() const
{
    return "Exception Dialog";
}

void Archi_exception_dlg::initialising(std::int64_t)
{
    // The client height hides or reveals the details field: it starts at y 71, just under the
    // folded 70, and its 139 rows end at 210, the unfolded height.
    set_size(width, folded_height, size_type_client);
    set_title(addon_name() + " - Internal Error");

    icon_item = append_item(DG_item_icon, 0, 0, 17, 10, 32, 32);
    close_item = append_item(DG_item_button, 1, 0, 420, 10, 70, 20);
    details_button_item = append_item(DG_item_button, 1, 0, 420, 40, 70, 20);
    message_item = append_item(DG_item_static_text, 0, 0, 64, 10, 342, 50);
    // Below the folded dialog: it shows once the dialog unfolds to its full height.
    details_field_item = append_item(DG_item_text_edit, 10, 0, 0, 71, 500, 139);

    set_item_image_id(static_cast<std::int16_t>(icon_item), 0);
    set_item_text(static_cast<std::int16_t>(close_item), "Close");
    set_item_text(static_cast<std::int16_t>(details_field_item), details);
    set_item_text(static_cast<std::int16_t>(message_item), message_text);

    for (std::int32_t item :
         {icon_item, close_item, details_button_item, message_item, details_field_item})
        show_item(static_cast<std::int16_t>(item));

    // The caption follows the height the dialog really has, not the one requested above. At 70 the
    // test 70 > 70 is false and the button offers to unfold; anything taller counts as unfolded.
    std::int16_t present_width = 0;
    std::int16_t present_height = 0;
    get_size(present_width, present_height, size_type_client);
    details_shown = present_height > folded_height;
    set_item_text(static_cast<std::int16_t>(details_button_item),
                  details_shown ? hide_details_text : show_details_text);
}

std::int16_t Archi_exception_dlg::item_clicked(std::int16_t item, std::int64_t data)
{
    // Item numbers are 0 until the items are appended, so the test against 0 keeps a click on item
    // 0 from matching a button that does not exist yet.
    if (close_item != 0 && item == close_item)
        return static_cast<std::int16_t>(close_item);
    if (details_button_item != 0 && item == details_button_item)
    {
        toggle_details();
        return Archi_dialog::item_clicked(item, data);
    }
    return Archi_dialog::item_clicked(item, data);
}

void Archi_exception_dlg::toggle_details()
{
    const std::int16_t details_item = static_cast<std::int16_t>(details_button_item);
    if (details_shown)
    {
        set_item_text(details_item, show_details_text);
        set_size(width, folded_height, size_type_client);
    }
    else
    {
        set_item_text(details_item, hide_details_text);
        set_size(width, unfolded_height, size_type_client);
    }
    details_shown = !details_shown;
}

void install_internal_error_reporter()
{
    // The static object outlives this call, so the registered pointer stays valid, and a repeated
    // call registers the same address.
    static Internal_error_reporter reporter;
    set_failure_reporter(&reporter);
}

} // namespace Archi_frame

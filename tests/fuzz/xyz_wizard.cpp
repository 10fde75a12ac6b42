// The XYZ import wizard as a whole on a survey file of the fuzzer's bytes, played by a scripted
// user: the first bytes choose the user's moves (delimiter, merging, start row, multiplier,
// column pop-ups, perimeter, the offset button) and a place where the user cancels the progress
// window, the rest is the file; the user then presses Import, and Cancel should the wizard stay
// open. Whatever the file: the wizard ends by one of its two buttons, an Import that closes it
// made exactly one mesh of finite level points without an alert, one that fails made nothing
// and left the wizard's items enabled, the progress window is closed, every alert is the
// wizard's and short, and the undoable step is closed.

#include "framework/app/application.h"
#include "framework/base/event.h"
#include "framework/base/host_api.h"
#include "fuzz/support/fuzz_support.h"
#include "host/dialog_user.h"
#include "host/element_store.h"
#include "host/environment_store.h"
#include "host/host.h"
#include "host/project_store.h"
#include "platform/api/element_records.h"
#include "platform/dg/dg.h"
#include "platform/gsroot/resources.h"
#include "platform/io/location.h"
#include "tools/boundary/mesh_import_dlg.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace
{

using Action = DG_user_action;
using W = mesh_import_dlg;

// One move of the user's, by its code.
Action move(fuzz::Byte_reader& reader)
{
    switch (reader.take_below(8))
    {
    case 0:
        return Action::click_on(std::int16_t(W::item_tab + reader.take_below(4)));
    case 1:
        return Action::click_on(W::item_merge);
    case 2:
        return Action::set_value_of(W::item_start_row, double(reader.take_below(4)));
    case 3:
    {
        const double multipliers[] = {1.0, 0.001, 1000.0, 1e10, -2.0, 0.0};
        return Action::set_value_of(W::item_multiplier, multipliers[reader.take_below(6)]);
    }
    case 4:
        return Action::set_value_of(std::int16_t(W::item_first_popup + reader.take_below(6)),
                                    double(1 + reader.take_below(4)));
    case 5:
        return Action::set_value_of(W::item_perimeter, double(1 + reader.take_below(2)));
    case 6:
        return Action::set_value_of(W::item_offset_x,
                                    double(std::int32_t(reader.take<std::int16_t>())));
    default:
        return Action::click_on(W::item_offset_button);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzz::Host_environment environment(true);
    environment.fresh_host();
    RSSetActiveModule(Archi_frame::host_resource_module());
    host::project_store(environment.host()).add_attribute(2, "Site");
    {
        fuzz::No_leak no_leak;
        fuzz::Byte_reader reader(data, size);
        std::vector<Action> actions;
        const std::uint32_t moves = reader.take_below(7);
        for (std::uint32_t i = 0; i < moves; ++i)
            actions.push_back(move(reader));
        // 100 and above: the user lets the progress window run.
        const std::uint32_t cancel_at = reader.take_below(128);
        host::Progress_window& progress = host::environment_store(environment.host()).progress;
        if (cancel_at < 100)
            progress.cancel_at = cancel_at;
        environment.write_posix("survey.xyz", reader.rest());

        bool idle = true;
        actions.push_back(Action::click_on(W::item_import));
        actions.push_back(Action::look(
            [&idle](std::int16_t dialog)
            {
                for (const std::int16_t item : {3, 4, 5, 6, 7, 9, 31, 34, 37, 39, 40, 43, 45, 50})
                    idle = idle && DGIsItemEnabled(dialog, item);
            }));
        actions.push_back(Action::click_on(W::item_cancel));

        host::Dialog_user user;
        user.install();
        user.expect(W::wizard_resource, actions);
        {
            mesh_import_dlg wizard;
            const IO::Location location("C:\\survey.xyz");
            platform::api::Import_record record;
            record.file_type_reference = 1;
            record.location = &location;
            Archi_frame::Archi_import_event event(&record);
            FUZZ_CHECK(!wizard.import_file(event));
        }
        user.uninstall();
        FUZZ_CHECK(user.runs().size() == 1);
        const std::int16_t result = user.runs().back().result;
        FUZZ_CHECK(result == W::item_import || result == W::item_cancel);

        std::vector<const host::Stored_element*> meshes;
        for (const host::Stored_element* element : host::element_store(environment.host()).all())
            if (element->record.header.type == 10)
                meshes.push_back(element);
        const auto& alerts = environment.host().alerts();
        for (const host::Alert_seen& seen : alerts)
        {
            FUZZ_CHECK(seen.alert.title == "Import XYZ File");
            // The line data an alert quotes is cut short.
            FUZZ_CHECK(seen.alert.message.size() < 1200);
        }
        if (result == W::item_import)
        {
            FUZZ_CHECK(meshes.size() == 1);
            const std::optional<std::string>& levels = meshes[0]->memo.fields[8];
            FUZZ_CHECK(levels &&
                       levels->size() >= 3 * sizeof(platform::api::element::Mesh_level_point));
            std::vector<platform::api::element::Mesh_level_point> points(
                levels->size() / sizeof(platform::api::element::Mesh_level_point));
            std::memcpy(static_cast<void*>(points.data()), levels->data(),
                        points.size() * sizeof(platform::api::element::Mesh_level_point));
            for (const auto& point : points)
                FUZZ_CHECK(std::isfinite(point.x) && std::isfinite(point.y) &&
                           std::isfinite(point.z));
        }
        else
        {
            FUZZ_CHECK(meshes.empty());
            FUZZ_CHECK(idle);
        }
        FUZZ_CHECK(!progress.open);
        FUZZ_CHECK(environment.host().undo_steps().size() == 1 &&
                   environment.host().undo_steps()[0].closed);
        Archi_frame::Archi_application::instance().drop_context();
    }
    return 0;
}

/*
 * Runs one scripted import at a time and lets a test compare what the dialog showed with what
 * reached the project. A call to import writes the survey file, queues the user's actions, sends
 * an import event to the wizard and returns the item that closed the dialog. Snapshots of the
 * dialog are taken by actions inside that run, since its items can be read only while it is open.
 * Alerts and meshes are read from the host afterwards and pile up over several imports in one
 * test. Unit settings and injected file faults outlive a dialog, so TearDown resets them.
 */
#pragma once

// The XYZ import wizard in the in-process host, as the import tests drive it: a file written to
// the sandbox, a user who plays the wizard's items, and what the user saw, the alerts and the
// meshes made.

#include "framework/base/event.h"
#include "framework/base/host_api.h"
#include "host/dialog_user.h"
#include "host/element_store.h"
#include "host/project_store.h"
#include "platform/api/element_records.h"
#include "platform/api/slots.h"
#include "platform/dg/dg.h"
#include "platform/dg/dg_lists.h"
#include "platform/io/sandbox.h"
#include "resources/embedded.h"
#include "support/host_fixture.h"
#include "support/io_sandbox.h"
#include "tools/boundary/mesh_import_dlg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace mesh_import_fixture
{

using Action = DG_user_action;
namespace el = platform::api::element;
using W = mesh_import_dlg;

// The alert texts are compared letter for letter, so they must match the wizard's wording exactly.
const char* const insufficient =
    "There are insufficent points in the import file to create a valid mesh.";
const char* const no_area =
    "The points in the import file do not span an area, so no mesh can be created.";
const char* const refused = "The mesh could not be created from the imported points.";
const char* const no_x = "A column hasn't been specified for the X coordinate.";

// What the user saw of the wizard at one moment.
struct Seen
{
    std::vector<std::vector<std::string>> table; // rows of cells, header first
    std::vector<bool> popups_visible;            // items 11-30
    std::vector<bool> busy_enabled;              // the items a pass disables
    std::vector<bool> progress_visible;          // items 46-49
    double offset_x = 0.0;
    double offset_y = 0.0;
    std::uint32_t unit_mode = 0;
    // The item number of the checked radio button, to be compared with constants such as
    // W::item_comma.
    std::int32_t checked_delimiter = 0;
};

// Copies the dialog's state into plain values that can be checked after it has closed. It must run
// from a look action, while the dialog exists.
inline Seen look_at(std::int16_t dialog)
{
    Seen seen;
    // Rows and fields count from 1. An empty preview has no rows, not even the header, and so
    // gives an empty table.
    const std::int16_t rows = DGListGetItemCount(dialog, W::item_preview);
    const std::int16_t fields = DGListGetTabFieldCount(dialog, W::item_preview);
    for (std::int16_t r = 1; r <= rows; ++r)
    {
        auto& row = seen.table.emplace_back();
        for (std::int16_t f = 1; f <= fields; ++f)
        {
            // Cleared for each cell, so no text carries over from the cell before.
            char buffer[256] = {};
            DGListGetTabItemText(dialog, W::item_preview, r, f, buffer, sizeof buffer);
            row.emplace_back(buffer);
        }
    }
    for (std::int16_t i = 0; i < W::popup_count; ++i)
        seen.popups_visible.push_back(DGIsItemVisible(dialog, std::int16_t(11 + i)));
    for (std::int16_t item : {3, 4, 5, 6, 7, 9, 31, 34, 37, 39, 40, 43, 45, 50, 51})
        seen.busy_enabled.push_back(DGIsItemEnabled(dialog, item));
    for (std::int16_t item = 46; item <= 49; ++item)
        seen.progress_visible.push_back(DGIsItemVisible(dialog, item));
    seen.offset_x = DGGetItemValDouble(dialog, W::item_offset_x);
    seen.offset_y = DGGetItemValDouble(dialog, W::item_offset_y);
    DG_unit_record unit;
    DGGetUnit(&unit);
    seen.unit_mode = unit.fields[5];
    seen.checked_delimiter = DGGetCheckedRadio(dialog, 1);
    return seen;
}

class MeshImport : public Host_fixture
{
  protected:
    void SetUp() override
    {
        Host_fixture::SetUp();
        sandbox = std::make_unique<Temporary_sandbox>();
        sandbox->make_posix_folder("App/Add-Ons/VellacorTools");
        // The module is attached anew with a path inside the folder just made and with the
        // embedded resources, so the sandbox must exist before this.
        Archi_frame::host_detach_module();
        Archi_frame::host_attach_module(nullptr,
                                        "C:\\App\\Add-Ons\\VellacorTools\\Vellacor Landovar.apx",
                                        landovar_embedded_resources());
        activate_addon_module();
        host::project_store(host()).add_attribute(2, "Site");
        user.install();
        // Saved before a test changes the settings, and put back in TearDown.
        DGGetUnit(&unit_before);
    }
    void TearDown() override
    {
        DGSetUnit(&unit_before);
        user.uninstall();
        // A fault that was injected but not used up would otherwise hit the next test's files.
        IO::Faults::Clear();
        sandbox.reset();
        Host_fixture::TearDown();
    }

    // Imports the file with the content; the user plays the actions, then presses Import (or
    // the item given) and, should the wizard stay open, Cancel. Answers the dialog's result.
    std::int16_t import(const std::string& content, std::vector<Action> actions,
                        std::int16_t close = W::item_import)
    {
        sandbox->write_posix("survey.xyz", content);
        // The closing click comes after the test's own actions. The look and the Cancel behind it
        // are reached only if the wizard stayed open, so after is refreshed only by such a run,
        // and a result of item_cancel following an Import click means the import was turned down.
        actions.push_back(Action::click_on(close));
        actions.push_back(Action::look([this](std::int16_t dialog) { after = look_at(dialog); }));
        actions.push_back(Action::click_on(W::item_cancel));
        user.expect(W::wizard_resource, actions);
        const IO::Location location("C:\\survey.xyz");
        platform::api::Import_record record;
        record.file_type_reference = 1;
        // The record holds only a pointer, so location must outlive the event.
        record.location = &location;
        Archi_frame::Archi_import_event event(&record);
        const std::size_t runs = user.runs().size();
        // The call answers false for a successful and a failed import alike; the dialog's result
        // tells them apart.
        EXPECT_FALSE(wizard.import_file(event));
        EXPECT_EQ(user.runs().size(), runs + 1);
        return user.runs().empty() ? 0 : user.runs().back().result;
    }
    // The action keeps a reference, so the Seen passed in must live until import returns.
    Action peek(Seen& into)
    {
        return Action::look([&into](std::int16_t dialog) { into = look_at(dialog); });
    }
    // Lists the alerts since the last clear_alerts, oldest first, and checks the type and title of
    // each on the way. A test with several imports clears them in between.
    std::vector<std::string> alert_messages() const
    {
        std::vector<std::string> messages;
        for (const host::Alert_seen& seen : host().alerts())
        {
            EXPECT_EQ(seen.alert.type, -1);
            EXPECT_EQ(seen.alert.title, "Import XYZ File");
            messages.push_back(seen.alert.message);
        }
        return messages;
    }
    // Gives the const helpers below and above access to the base fixture's non-const host.
    host::Host& host() const { return const_cast<MeshImport*>(this)->Host_fixture::host(); }
    std::vector<const host::Stored_element*> meshes() const
    {
        std::vector<const host::Stored_element*> found;
        for (const host::Stored_element* element : host::element_store(host()).all())
            if (element->record.header.type == 10)
                found.push_back(element);
        return found;
    }
    // Reads the leading bytes of the general element record as a mesh record, so it has meaning
    // only for elements that meshes() returned.
    static el::Mesh_record mesh_record(const host::Stored_element& element)
    {
        el::Mesh_record record;
        std::memcpy(static_cast<void*>(&record), &element.record, sizeof record);
        return record;
    }
    // Unpacks a memo field into items of type T. A missing field gives an empty list, and bytes
    // left over after the last whole item are dropped.
    template <class T> static std::vector<T> items_of(const std::optional<std::string>& bytes)
    {
        std::vector<T> out;
        if (bytes)
        {
            out.resize(bytes->size() / sizeof(T));
            std::memcpy(out.data(), bytes->data(), out.size() * sizeof(T));
        }
        return out;
    }

    std::unique_ptr<Temporary_sandbox> sandbox;
    host::Dialog_user user;
    mesh_import_dlg wizard;
    Seen after;
    DG_unit_record unit_before;
};

// Every item enabled and every progress text hidden, as the wizard must be left after a pass.
inline void expect_idle(const Seen& seen)
{
    for (const bool enabled : seen.busy_enabled)
        EXPECT_TRUE(enabled);
    for (const bool visible : seen.progress_visible)
        EXPECT_FALSE(visible);
    // This also catches a Seen that was never filled: its empty lists pass both loops, but its
    // unit mode is 0.
    EXPECT_EQ(seen.unit_mode, 4u) << "the wizard's unit mode while it is open";
}

} // namespace mesh_import_fixture

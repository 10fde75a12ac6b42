#pragma once

// The scripted user in front of the add-on's dialogs. A scenario queues one script per modal
// run it expects: which dialog (by resource id, or whichever comes next) and the actions the
// user takes in it, in order. When a modal dialog starts, the user takes up the first queued
// script meant for it; nested runs (a dialog opened from inside another) each play their own
// script. A run whose script runs out, or that has none, is cancelled by the dialog manager.
// Modeless dialogs and palettes stay open between callbacks; act() plays an action on one.

#include "platform/dg/dialog_user.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace host
{

struct Dialog_run_record
{
    std::int16_t dialog_id = 0;
    std::int16_t resource_id = 0;
    std::string title;
    // A script was found for the run.
    bool scripted = false;
    std::size_t actions_played = 0;
    // Its actions were all played before the dialog ended (or it had none).
    bool ran_out = false;
    std::int16_t result = 0;
};

class Dialog_user : public DG_dialog_user
{
  public:
    // A script for whichever modal dialog starts next.
    static constexpr std::int16_t any_dialog = -1;

    Dialog_user() = default;
    Dialog_user(const Dialog_user&) = delete;
    Dialog_user& operator=(const Dialog_user&) = delete;
    // Uninstalls itself when installed.
    ~Dialog_user() override;

    // Becomes the dialog manager's user; uninstall puts back the one installed before.
    void install();
    void uninstall();
    bool is_installed() const { return installed; }

    // Queues the script of a later modal run of the dialog.
    Dialog_user& expect(std::int16_t resource_id, std::vector<DG_user_action> actions);
    std::size_t pending_scripts() const { return scripts.size(); }
    // Forgets the queued scripts and the records (not the runs in progress).
    void clear();

    // Plays an action on an open dialog (a modeless dialog or palette) and answers the
    // callback's answer.
    std::int16_t act(std::int16_t dialog_id, const DG_user_action& action);

    // Every modal run seen, in the order they started.
    const std::vector<Dialog_run_record>& runs() const { return records; }

    void modal_started(const DG_dialog_info& dialog) override;
    bool next_action(const DG_dialog_info& dialog, DG_user_action& action) override;
    void modal_ended(const DG_dialog_info& dialog, std::int16_t result) override;

  private:
    struct Script
    {
        std::int16_t resource_id = any_dialog;
        std::vector<DG_user_action> actions;
    };
    struct Active_run
    {
        std::int16_t dialog_id = 0;
        std::deque<DG_user_action> actions;
        std::size_t record = 0;
    };

    Active_run* find_run(std::int16_t dialog_id);

    std::deque<Script> scripts;
    std::vector<Active_run> active;
    std::vector<Dialog_run_record> records;
    DG_dialog_user* previous = nullptr;
    bool installed = false;
};

} // namespace host

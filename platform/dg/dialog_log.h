#pragma once

// What the dialog manager did, for tests: every dialog shown (with its items as they were when
// it closed), every message sent to a callback with its answer, every action of the user, and
// every DG function called. The logs grow until DG_reset.

#include "platform/dg/dialog_user.h"

#include <cstdint>
#include <string>
#include <vector>

struct DG_item_snapshot
{
    std::int16_t id = 0;
    std::int16_t type = 0;
    std::int16_t subtype = 0;
    std::string text;
    double value = 0.0;
    bool enabled = true;
    bool visible = true;
    std::int16_t left = 0;
    std::int16_t top = 0;
    std::int16_t right = 0;
    std::int16_t bottom = 0;
    std::int32_t font = 0;
    std::int32_t image_id = 0;
    std::int16_t radio_group = 0;
};

struct DG_dialog_record
{
    std::int16_t dialog_id = 0;
    std::int16_t resource_id = 0;
    DG_dialog_kind kind = DG_dialog_kind::modal;
    // The title and client size when it was made ...
    std::string title;
    std::int16_t width = 0;
    std::int16_t height = 0;
    // ... and when it closed (equal to the above while it is open).
    bool closed = false;
    std::string final_title;
    std::int16_t final_width = 0;
    std::int16_t final_height = 0;
    std::vector<DG_item_snapshot> final_items;
    // A modal dialog's result; 0 for the others.
    std::int16_t result = 0;
    // The script of a modal run ran out and the dialog was cancelled.
    bool cancelled = false;
};

struct DG_message_record
{
    std::int16_t dialog_id = 0;
    std::int16_t resource_id = 0;
    std::int16_t message = 0;
    std::int16_t item = 0;
    DGMessageData data = 0;
    std::int16_t answer = 0;
    // False when the callback threw instead of answering.
    bool answered = false;
};

struct DG_action_record
{
    std::int16_t dialog_id = 0;
    std::string action; // DG_user_action::describe()
    bool applied = false;
    std::string refusal; // why it was not applied
};

struct DG_call_record
{
    std::string function; // "DGMoveItem"
    std::int16_t dialog_id = 0;
    std::vector<std::int64_t> arguments; // the integer arguments after the dialog id
};

const std::vector<DG_dialog_record>& DG_dialog_log();
const std::vector<DG_message_record>& DG_message_log();
const std::vector<DG_action_record>& DG_action_log();
const std::vector<DG_call_record>& DG_call_log();
void DG_clear_logs();

// Why the last dialog resource could not be read ("" after one that could).
std::string DG_resource_error();

// Monitors of the stand-in, as (left, top, right, bottom); one 1920 x 1080 monitor at first.
struct DG_monitor
{
    std::int16_t left = 0;
    std::int16_t top = 0;
    std::int16_t right = 0;
    std::int16_t bottom = 0;
};
void DG_set_monitors(const std::vector<DG_monitor>& monitors);

// Number of dialogs open now (tab pages not counted).
std::int32_t DG_open_dialog_count();

// Back to the start: destroys every open dialog without messages, clears the logs, the unit
// settings, the monitors and the mouse position. The installed user stays.
void DG_reset();

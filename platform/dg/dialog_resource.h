#pragma once

// The dialog resources of a module: the `dialog` blocks of the resource text (the form is in
// resources/README.md), read into templates from which the dialog manager makes its dialogs.

#include "platform/gsroot/resources.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct DG_item_template
{
    std::int16_t id = 0;
    std::int16_t type = 0;
    std::int16_t subtype = 0;
    std::string text;
    // x, y, width, height as written.
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t width = 0;
    std::int16_t height = 0;
    bool has_value = false;
    double value = 0.0;
    bool has_min = false;
    double min = 0.0;
    bool has_max = false;
    double max = 0.0;
    std::int16_t radio_group = 0;
    std::int32_t image_id = 0;
    std::int32_t font = 0;
    bool hidden = false;
    bool disabled = false;
    // Pop-up entries and list rows written in the resource.
    std::vector<std::string> entries;
    // A tab control's pages: the resource ids of the page dialogs, in tab order.
    std::vector<std::int16_t> pages;
};

struct DG_dialog_template
{
    std::int16_t resource_id = 0;
    std::string title;
    std::int16_t width = 0;
    std::int16_t height = 0;
    bool has_position = false;
    std::int16_t x = 0;
    std::int16_t y = 0;
    // The item the user's cancel clicks; 0 when the resource names none.
    std::int16_t cancel_item = 0;
    // In the order written; ids are unique and positive.
    std::vector<DG_item_template> items;
};

// The item type of a resource type word ("button", "realedit", ...); 0 for an unknown word.
std::int16_t DG_item_type_of(std::string_view word);

// Reads one `dialog` block given as its header (the words after the id) and its lines. False,
// with a message naming the line, for a malformed block.
bool DG_parse_dialog(std::int16_t resource_id, std::string_view header,
                     const std::vector<std::string>& lines, DG_dialog_template& dialog,
                     std::string& error);

// Reads dialog `resource_id` of the module (rs_active_module: the active one). Resource id 0 is
// the empty dialog, which every module has. False, with a message, when the module has no such
// block or the block is malformed.
bool DG_load_dialog(GSResModule module, std::int16_t resource_id, DG_dialog_template& dialog,
                    std::string& error);

#pragma once

// The host's dialog manager as the add-on sees it: dialogs made from the dialog resources of
// the active resource module (the `dialog` blocks of resources/README.md), their items and the
// messages their callbacks receive.
//
// A dialog is identified by its DG id (1 upwards while it is open; 0 is never an open dialog).
// Every item function takes the dialog's id and the item's id first; a call for a dialog or an
// item that does not exist changes nothing and answers 0 (false, an empty text).
//
// The callback receives (message, dialog id, item, user data, message data) and answers a
// 16-bit word: 1 initialise (carries the DG id), 3 close (the item that ended the dialog), 4
// click (a non-zero answer ends a modal dialog and becomes its result), 6 change (after the user
// changed an item's value or text), 16383 a user message; the other codes are passed as the user
// sends them. What the user does comes from the scripted user (platform/dg/dialog_user.h).
//
// Texts are code-page (Windows-1252) byte strings. Text reads follow one convention: a length
// query (null buffer or size 0) answers the length in bytes including the terminating 0; a fill
// call copies at most size - 1 bytes and a 0 and answers the number of bytes copied without the
// 0. An empty text answers 1 to the query and reads back empty.

#include "platform/gsroot/guid.h"

#include <cstdint>

using DGUserData = std::intptr_t;
using DGMessageData = std::intptr_t;
using DGDialCallBack = std::int16_t (*)(std::int16_t message, std::int16_t dialog_id,
                                        std::int16_t item, DGUserData user_data,
                                        DGMessageData message_data);
using DGPicture = void*;

// Message codes.
inline constexpr std::int16_t DG_msg_null = 0;
inline constexpr std::int16_t DG_msg_init = 1;
inline constexpr std::int16_t DG_msg_close = 3;
inline constexpr std::int16_t DG_msg_click = 4;
inline constexpr std::int16_t DG_msg_change = 6;
inline constexpr std::int16_t DG_msg_user = 16383;

// The pseudo-item of a dialog's close box: the user closing the window clicks it.
inline constexpr std::int16_t DG_close_box = -1;

// Item types (the DGAppendDialogItem type codes and the type words of the resource form).
inline constexpr std::int16_t DG_item_button = 1;        // "button"; subtype 1 a push button
inline constexpr std::int16_t DG_item_check_box = 2;     // "checkbox": value 0 or 1
inline constexpr std::int16_t DG_item_radio = 3;         // "radio": value 0 or 1, one per group
inline constexpr std::int16_t DG_item_list_box = 4;      // "listbox"; subtype 2 single selection
inline constexpr std::int16_t DG_item_popup = 5;         // "popup"
inline constexpr std::int16_t DG_item_list_view = 6;     // "listview"
inline constexpr std::int16_t DG_item_tree_view = 7;     // "treeview"
inline constexpr std::int16_t DG_item_group_box = 8;     // "groupbox"
inline constexpr std::int16_t DG_item_separator = 9;     // "separator"
inline constexpr std::int16_t DG_item_picture = 10;      // "picture": image id = picture resource
inline constexpr std::int16_t DG_item_user_control = 11; // "usercontrol": value = index
inline constexpr std::int16_t DG_item_text_edit = 12;    // "edit"; subtype 10 multi-line
inline constexpr std::int16_t DG_item_static_text = 13;  // "text"
inline constexpr std::int16_t DG_item_tab_control = 14;  // "tabcontrol": pages are dialogs
inline constexpr std::int16_t DG_item_integer_edit = 15; // "intedit"
inline constexpr std::int16_t DG_item_icon = 16;         // "icon": image id = icon resource
inline constexpr std::int16_t DG_item_real_edit = 17;    // "realedit"
inline constexpr std::int16_t DG_item_length_edit = 18;  // "lengthedit": metres

// True for the edit types whose text is their value written as a number.
bool DG_is_number_item(std::int16_t type);

// The unit settings of the host's dialogs: fourteen 32-bit fields; the third (fields[2]) is
// the length unit: 1 metre, 2 centimetre, 3 millimetre, 4 kilometre, 5 and 7 inch, 6, 8 and 9
// foot (any other code is taken as metre).
struct DG_unit_record
{
    std::uint32_t fields[14] = {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
};
static_assert(sizeof(DG_unit_record) == 56);

// Where the mouse is: the dialog and the item under the position (0 when none), and the
// position in the dialog's client coordinates.
struct DG_mouse_position
{
    std::int16_t dialog_id = 0;
    std::int16_t item = 0;
    std::int16_t h = 0;
    std::int16_t v = 0;
    std::int32_t modifiers = 0;
};

// ---------------------------------------------------------------------------------------------
// Dialogs.

// Makes the dialog of the resource (0: an empty dialog without items, sized 0 x 0, whose items
// the caller appends), sends initialise, plays the scripted user's actions for this run until
// a click is answered non-zero (the result), DGAbortModalDialog is called (result 0) or the
// script runs out (the dialog is cancelled: its cancel item is clicked, then its close box,
// then it is aborted), sends close and destroys the dialog. 0 without a dialog when the
// resource cannot be read (DG_resource_error tells why). Re-entrant: a callback may run
// another modal dialog. An exception thrown by the callback passes out after the dialog has
// been destroyed.
std::int16_t DGModalDialog(std::int16_t resource_id, DGDialCallBack callback, DGUserData user_data);
// Makes the dialog, shown when show is 1, sends initialise and answers the DG id (0 when the
// resource cannot be read or the callback closed the dialog during initialise).
std::int16_t DGModelessInit(std::int16_t resource_id, DGDialCallBack callback, DGUserData user_data,
                            std::int16_t show);
// A modeless dialog that docks: made hidden, initialised, and answered as DGModelessInit does;
// 0 for a null GUID.
std::int16_t DGCreateDockablePalette(std::int16_t resource_id, DGDialCallBack callback,
                                     DGUserData user_data, const GS::Guid& guid);
void DGBeginProcessEvents(std::int16_t dialog_id);
// Shows a modeless dialog or palette; `placement` is the host's placement word, kept.
void DGShowModelessDialog(std::int16_t dialog_id, std::int32_t placement);
void DGHideModelessDialog(std::int16_t dialog_id);
// Sends close (item 0) and destroys a modeless dialog or palette; does nothing for a modal
// dialog, a tab page or a dialog that is already closing.
void DGModelessClose(std::int16_t dialog_id);
void DGActivateModelessDialog(std::int16_t dialog_id);
// Ends a running modal dialog with result 0 once the message being handled is answered.
void DGAbortModalDialog(std::int16_t dialog_id);
void DGSetModelessDialogStatus(std::int16_t dialog_id, std::int32_t status);
std::int32_t DGGetModelessDialogStatus(std::int16_t dialog_id);
// The id when the dialog is open, else 0.
std::int16_t DGIsDialogOpen(std::int16_t dialog_id);
// 1 when visible, 0 when hidden or not open.
std::int32_t DGIsModelessDialogVisible(std::int16_t dialog_id);

void DGSetDialogTitle(std::int16_t dialog_id, const char* title);
// The text-length convention above.
std::int32_t DGGetDialogTitle(std::int16_t dialog_id, char* buffer, std::int32_t size);

// Size types: odd (1, 3) the client area, even (0, 2) the whole frame, which adds
// DG_frame_width to the width and DG_frame_height to the height. Types 2 and 3 ask for
// unscaled units, which the stand-in (drawing at 100 %) answers as 0 and 1.
inline constexpr std::int16_t DG_frame_width = 8;
inline constexpr std::int16_t DG_frame_height = 30;
// The anchor (1 to 9, rows of three from the top left) is the point of the frame that stays
// where it is; a size below the minimum size is raised to it.
void DGSetDialogSize(std::int16_t dialog_id, std::int16_t size_type, std::int16_t width,
                     std::int16_t height, std::int16_t anchor, bool redraw);
void DGGetDialogSize(std::int16_t dialog_id, std::int16_t size_type, std::int16_t* width,
                     std::int16_t* height);
void DGSetDialogMinSize(std::int16_t dialog_id, std::int16_t size_type, std::int16_t width,
                        std::int16_t height);
// Position types: 1 the client area's top left, 0 the frame's (DG_frame_width / 2 left of it
// and DG_frame_height - DG_frame_width / 2 above it). Units 0 and 1 are both pixels here.
void DGSetDialogPosition(std::int16_t dialog_id, std::int16_t position_type, std::int16_t unit,
                         std::int16_t h, std::int16_t v);
void DGGetDialogPosition(std::int16_t dialog_id, std::int16_t position_type, std::int16_t unit,
                         std::int16_t* h, std::int16_t* v);
void DGMoveDialog(std::int16_t dialog_id, std::int16_t dh, std::int16_t dv);
// Centres the frame on the monitor that holds the dialog.
void DGCenterDialog(std::int16_t dialog_id);

void DGGetUnit(DG_unit_record* unit);
void DGSetUnit(const DG_unit_record* unit);
// Format 6: a length in metres written in the record's length unit (metre 3 decimals,
// centimetre 1, millimetre 0, kilometre 6, inch 2, foot 3); any other format: "%.6g". The
// buffer must hold 255 bytes; at most 254 and a 0 are written.
void DGDoubleToStringUnit(double value, std::int32_t format, const DG_unit_record* unit,
                          char* buffer);

// Given a rectangle, answers the edges of the monitor that holds its centre (the first monitor
// when none does).
void DGGetMonitorRectFromRect(std::int16_t* left, std::int16_t* top, std::int16_t* right,
                              std::int16_t* bottom);

// The DG id of the page at the 1-based index of a tab control item; 0 when there is none.
std::int16_t DGTabControlGetTabPageId(std::int16_t dialog_id, std::int16_t tab_control,
                                      std::int16_t tab_index);
// For a tab page's DG id: the tab control's rectangle in the parent dialog; 0s otherwise.
void DGGetTabPageRect(std::int16_t dialog_id, std::int16_t* left, std::int16_t* top,
                      std::int16_t* right, std::int16_t* bottom);

// ---------------------------------------------------------------------------------------------
// Items.

// Values. Setting a value keeps it within the item's limits; a check box or radio button holds
// 0 or 1 (selecting a radio button clears the others of its group); a number edit's text
// follows its value. Long reads round to the nearest integer.
double DGGetItemValDouble(std::int16_t dialog_id, std::int16_t item);
void DGSetItemValDouble(std::int16_t dialog_id, std::int16_t item, double value);
void DGSetItemMinDouble(std::int16_t dialog_id, std::int16_t item, double value);
void DGSetItemMaxDouble(std::int16_t dialog_id, std::int16_t item, double value);
std::int32_t DGGetItemValLong(std::int16_t dialog_id, std::int16_t item);
void DGSetItemValLong(std::int16_t dialog_id, std::int16_t item, std::int32_t value);
void DGSetItemMinLong(std::int16_t dialog_id, std::int16_t item, std::int32_t value);
void DGSetItemMaxLong(std::int16_t dialog_id, std::int16_t item, std::int32_t value);
// The checked radio button of the group; 0 when none is checked, -1 when the dialog has no
// radio button in that group.
std::int16_t DGGetCheckedRadio(std::int16_t dialog_id, std::int16_t group);
void DGSelectRadio(std::int16_t dialog_id, std::int16_t item);

// The text-length convention above. Setting a number edit's text sets its value when the text
// reads as a number (kept within the limits).
std::int32_t DGGetItemText(std::int16_t dialog_id, std::int16_t item, char* buffer,
                           std::int32_t size);
void DGSetItemText(std::int16_t dialog_id, std::int16_t item, const char* text);
void DGSetItemFont(std::int16_t dialog_id, std::int16_t item, std::int32_t font);
std::int32_t DGGetItemFont(std::int16_t dialog_id, std::int16_t item);

void DGEnableItem(std::int16_t dialog_id, std::int16_t item);
void DGDisableItem(std::int16_t dialog_id, std::int16_t item);
bool DGIsItemEnabled(std::int16_t dialog_id, std::int16_t item);
void DGShowItem(std::int16_t dialog_id, std::int16_t item);
void DGHideItem(std::int16_t dialog_id, std::int16_t item);
// 1 when visible, 0 when hidden or absent.
std::int32_t DGIsItemVisible(std::int16_t dialog_id, std::int16_t item);
void DGRedrawItem(std::int16_t dialog_id, std::int16_t item);
void DGSetFocus(std::int16_t dialog_id, std::int16_t item);
std::int16_t DGGetFocus(std::int16_t dialog_id);
// Keeps the host's flag for an optional message of the item.
void DGEnableMessage(std::int16_t dialog_id, std::int16_t item, std::int16_t message, bool flag);
bool DGGetMessageFlag(std::int16_t dialog_id, std::int16_t item, std::int16_t message);
// The position the scripted user last moved the mouse to (DG_set_mouse_position) in the
// dialog, and the topmost visible item under it.
void DGGetMousePosition(std::int16_t dialog_id, DG_mouse_position* position);

// Rectangles are (left, top, right, bottom) in the dialog's client coordinates.
bool DGGetItemRect(std::int16_t dialog_id, std::int16_t item, std::int16_t* left, std::int16_t* top,
                   std::int16_t* right, std::int16_t* bottom);
void DGMoveItem(std::int16_t dialog_id, std::int16_t item, std::int16_t dh, std::int16_t dv);
void DGGrowItem(std::int16_t dialog_id, std::int16_t item, std::int16_t dwidth,
                std::int16_t dheight);
void DGMoveGrowItem(std::int16_t dialog_id, std::int16_t item, std::int16_t dh, std::int16_t dv,
                    std::int16_t dwidth, std::int16_t dheight);
// Brackets a series of moves; they nest.
void DGBeginMoveGrowItems(std::int16_t dialog_id);
void DGEndMoveGrowItems(std::int16_t dialog_id);

void DGSetItemImageId(std::int16_t dialog_id, std::int16_t item, std::int32_t image_id);
std::int32_t DGGetItemImageId(std::int16_t dialog_id, std::int16_t item);
// The picture handle is the caller's; the item only refers to it.
void DGSetItemImage(std::int16_t dialog_id, std::int16_t item, DGPicture picture);
DGPicture DGGetItemImage(std::int16_t dialog_id, std::int16_t item);

// Appends an item (visible, enabled, empty text) after the dialog's last one and answers its
// id; 0 when the dialog does not exist or the type is not one of the types above (a tab
// control, whose pages are resources, cannot be appended).
std::int16_t DGAppendDialogItem(std::int16_t dialog_id, std::int16_t type, std::int16_t subtype,
                                std::int16_t value, std::int16_t left, std::int16_t top,
                                std::int16_t width, std::int16_t height);

// List views, pop-ups, tree views, list boxes, pickers and owner-drawn items.
#include "platform/dg/dg_lists.h"

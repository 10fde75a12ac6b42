#pragma once

// The dialog manager's items with rows: list views, pop-ups and push menus, tree views and list
// boxes; user items turned into the host's attribute pickers; and what owner-drawn items get.
//
// Every function takes the dialog's id and the item's id first. A call for an item that does
// not exist or is of another type changes nothing and answers 0 (false, -1 where -1 means
// none, an empty text). Texts follow the text-length convention of dg.h: a length query (null
// buffer or size 0) answers the length including the terminating 0; a fill copies at most
// size - 1 bytes and a 0 and answers the bytes copied.
//
// Rows and entries are numbered from 1. In insertions, deletions and the setters a position of
// -1 (DG_bottom) is the last row (inserting there appends); in the text and user-data reads of
// list views and pop-ups -1 (DG_selected) is the selected row or entry. The items of a
// resource's `entries` attribute are the first rows of a list box or list view and the first
// entries of a pop-up.

#include "platform/dg/dg.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr std::int16_t DG_bottom = -1;
inline constexpr std::int16_t DG_selected = -1;
inline constexpr std::int16_t DG_all_rows = 0;

// ---------------------------------------------------------------------------------------------
// List views (type 6). Rows carry a text, a user data word, an image (see below), a style, a
// colour and a selected flag; one item size holds for every row.

std::int16_t DGListViewGetItemCount(std::int16_t dialog_id, std::int16_t item);
// Drawing off and on nest; the rows change either way.
void DGListViewDisableDraw(std::int16_t dialog_id, std::int16_t item);
void DGListViewEnableDraw(std::int16_t dialog_id, std::int16_t item);
// A new empty row before `row` (1..count); any other position appends. True when inserted.
bool DGListViewInsertItem(std::int16_t dialog_id, std::int16_t item, std::int16_t row);
// Row 0 deletes every row, -1 the last.
void DGListViewDeleteItem(std::int16_t dialog_id, std::int16_t item, std::int16_t row);
void DGListViewSetItemText(std::int16_t dialog_id, std::int16_t item, std::int16_t row,
                           const char* text);
// Row -1: the first selected row.
std::int32_t DGListViewGetItemText(std::int16_t dialog_id, std::int16_t item, std::int16_t row,
                                   char* buffer, std::int32_t size);
// The first selected row at or after `start` (below 1: from the first); 0 when none.
std::int16_t DGListViewGetSelected(std::int16_t dialog_id, std::int16_t item, std::int16_t start);
// A list view of subtype 1 keeps several rows selected; any other one row, so selecting a row
// deselects the others. Row -1 is the last row; 0 selects every row of a multiple list and no
// row of a single one.
void DGListViewSelectItem(std::int16_t dialog_id, std::int16_t item, std::int16_t row);
// Row 0: every row.
void DGListViewDeselectItem(std::int16_t dialog_id, std::int16_t item, std::int16_t row);
std::int16_t DGListViewGetSelCount(std::int16_t dialog_id, std::int16_t item);
void DGListViewSetItemUserData(std::int16_t dialog_id, std::int16_t item, std::int16_t row,
                               DGUserData value);
DGUserData DGListViewGetItemUserData(std::int16_t dialog_id, std::int16_t item, std::int16_t row);

// The list view's own image strip: a picture kind, a picture value and two layout numbers
// (the number of images in the strip and the number of rows it is laid out in).
void DGListViewSetImage(std::int16_t dialog_id, std::int16_t item, std::int16_t type,
                        DGUserData value, std::int16_t image_count, std::int16_t row_count);
// The strip's picture value; 0 when it has none.
DGUserData DGListViewGetImage(std::int16_t dialog_id, std::int16_t item);
void DGListViewGetImageLayout(std::int16_t dialog_id, std::int16_t item, std::int16_t* image_count,
                              std::int16_t* row_count);

// A row's image, in one of four forms: a picture of a kind (-1 to 2) with its value, an image
// id of a kind (3 or 4), an index into the strip, or owner drawn. Setting one form clears the
// others.
enum class DG_row_image_form
{
    none,
    picture,
    image_id,
    strip_index,
    owner_drawn,
};
void DGListViewSetItemImage(std::int16_t dialog_id, std::int16_t item, std::int16_t row,
                            std::int16_t type, DGUserData value);
void DGListViewSetItemImageId(std::int16_t dialog_id, std::int16_t item, std::int16_t row,
                              std::int16_t type, std::int16_t image_id);
void DGListViewSetItemImageIndex(std::int16_t dialog_id, std::int16_t item, std::int16_t row,
                                 std::int16_t index);
void DGListViewSetItemOwnerDrawFlag(std::int16_t dialog_id, std::int16_t item, std::int16_t row);
// The image id (form image_id) or strip index (form strip_index); 0 otherwise.
std::int16_t DGListViewGetItemImageId(std::int16_t dialog_id, std::int16_t item, std::int16_t row);
// The picture value (form picture); 0 otherwise.
DGUserData DGListViewGetItemImage(std::int16_t dialog_id, std::int16_t item, std::int16_t row);
// For tests: the row's image as it was set.
struct DG_row_image
{
    DG_row_image_form form = DG_row_image_form::none;
    std::int16_t type = 0;
    DGUserData value = 0;
};
bool DG_list_view_row_image(std::int16_t dialog_id, std::int16_t item, std::int16_t row,
                            DG_row_image* image);

void DGListViewSetItemStyle(std::int16_t dialog_id, std::int16_t item, std::int16_t row,
                            std::int16_t style);
std::int16_t DGListViewGetItemStyle(std::int16_t dialog_id, std::int16_t item, std::int16_t row);
void DGListViewSetItemColor(std::int16_t dialog_id, std::int16_t item, std::int16_t row,
                            std::uint16_t red, std::uint16_t green, std::uint16_t blue);
bool DGListViewGetItemColor(std::int16_t dialog_id, std::int16_t item, std::int16_t row,
                            std::uint16_t* red, std::uint16_t* green, std::uint16_t* blue);
void DGListViewSetItemSize(std::int16_t dialog_id, std::int16_t item, std::int16_t width,
                           std::int16_t height);
void DGListViewGetItemSize(std::int16_t dialog_id, std::int16_t item, std::int16_t* width,
                           std::int16_t* height);

// ---------------------------------------------------------------------------------------------
// Pop-ups (type 5) and push menus (the same entries, on a pop-up item). Entries carry a text, a
// 64-bit user data word and an icon id. The selected entry is the item's value (DGGetItemValLong
// reads it, DGSetItemValLong sets it): 1 when the first entry is added to an empty pop-up, kept
// on the same entry by insertions and deletions before it, the last remaining entry when the
// selected one is deleted, 0 when the pop-up is empty.

std::int16_t DGPopUpGetItemCount(std::int16_t dialog_id, std::int16_t item);
std::int16_t DGPopUpGetSelected(std::int16_t dialog_id, std::int16_t item);
// Entries outside 1..count are refused.
void DGPopUpSelectItem(std::int16_t dialog_id, std::int16_t item, std::int16_t entry);
// Entry -1: the selected entry.
std::int32_t DGPopUpGetItemText(std::int16_t dialog_id, std::int16_t item, std::int16_t entry,
                                char* buffer, std::int32_t size);
// Entry -1: the last entry.
void DGPopUpSetItemText(std::int16_t dialog_id, std::int16_t item, std::int16_t entry,
                        const char* text);
void DGPopUpSetItemUserData(std::int16_t dialog_id, std::int16_t item, std::int16_t entry,
                            std::int64_t value);
// Entry -1: the selected entry.
std::int64_t DGPopUpGetItemUserData(std::int16_t dialog_id, std::int16_t item, std::int16_t entry);
// A new empty entry before `entry` (1..count); any other position appends.
bool DGPopUpInsertItem(std::int16_t dialog_id, std::int16_t item, std::int16_t entry);
// Entry -1: the last; 0: every entry.
void DGPopUpDeleteItem(std::int16_t dialog_id, std::int16_t item, std::int16_t entry);
void DGPopUpSetItemIconId(std::int16_t dialog_id, std::int16_t item, std::int16_t entry,
                          std::int32_t icon);
std::int32_t DGPopUpGetItemIconId(std::int16_t dialog_id, std::int16_t item, std::int16_t entry);

std::int16_t DGPushMenuGetItemCount(std::int16_t dialog_id, std::int16_t item);
void DGPushMenuSelectItem(std::int16_t dialog_id, std::int16_t item, std::int16_t entry);
std::int16_t DGPushMenuGetSelected(std::int16_t dialog_id, std::int16_t item);

// ---------------------------------------------------------------------------------------------
// Tree views (type 7). Tree items are ids from 1 upwards, unique while the dialog is open; 0 is
// the invisible root, -1 none.

inline constexpr std::int32_t DG_tree_root = 0;
inline constexpr std::int32_t DG_tree_none = -1;
inline constexpr std::int32_t DG_tree_first = -65535;
inline constexpr std::int32_t DG_tree_last = -65534;
// Relations of DGTreeViewGetItem.
inline constexpr std::int16_t DG_tree_next = 1;
inline constexpr std::int16_t DG_tree_previous = 2;
inline constexpr std::int16_t DG_tree_parent = 3;
inline constexpr std::int16_t DG_tree_first_child = 4;
inline constexpr std::int16_t DG_tree_last_child = 5;

// The item in that relation to `tree_item` (0: the root, whose parent is none); -1 when there
// is none or the relation is unknown.
std::int32_t DGTreeViewGetItem(std::int16_t dialog_id, std::int16_t item, std::int32_t tree_item,
                               std::int16_t relation);
// Under `parent` (0: the top level): first (-65535), last (-65534) or after the sibling given.
// The new item's id; 0 when the parent or the sibling does not exist.
std::int32_t DGTreeViewInsertItem(std::int16_t dialog_id, std::int16_t item, std::int32_t parent,
                                  std::int32_t position);
// The item with all below it; 0 empties the tree.
void DGTreeViewDeleteItem(std::int16_t dialog_id, std::int16_t item, std::int32_t tree_item);
void DGTreeViewSetItemText(std::int16_t dialog_id, std::int16_t item, std::int32_t tree_item,
                           const char* text);
std::int32_t DGTreeViewGetItemText(std::int16_t dialog_id, std::int16_t item,
                                   std::int32_t tree_item, char* buffer, std::int32_t size);
// Icons by icon type (0 the normal icon; other types are kept apart).
void DGTreeViewSetItemIconId(std::int16_t dialog_id, std::int16_t item, std::int32_t tree_item,
                             std::int16_t icon_type, std::int32_t icon);
std::int16_t DGTreeViewGetItemIconId(std::int16_t dialog_id, std::int16_t item,
                                     std::int32_t tree_item, std::int16_t icon_type);
void DGTreeViewSetItemUserData(std::int16_t dialog_id, std::int16_t item, std::int32_t tree_item,
                               DGUserData value);
DGUserData DGTreeViewGetItemUserData(std::int16_t dialog_id, std::int16_t item,
                                     std::int32_t tree_item);
void DGTreeViewSetItemColor(std::int16_t dialog_id, std::int16_t item, std::int32_t tree_item,
                            std::uint16_t red, std::uint16_t green, std::uint16_t blue);
bool DGTreeViewGetItemColor(std::int16_t dialog_id, std::int16_t item, std::int32_t tree_item,
                            std::uint16_t* red, std::uint16_t* green, std::uint16_t* blue);
// A tree view of subtype 1 keeps several items selected; any other one.
void DGTreeViewSelectItem(std::int16_t dialog_id, std::int16_t item, std::int32_t tree_item);
void DGTreeViewDeselectItem(std::int16_t dialog_id, std::int16_t item, std::int32_t tree_item);
std::int32_t DGTreeViewGetSelCount(std::int16_t dialog_id, std::int16_t item);
// Up to `count` selected items in tree order (each before its children, siblings in order);
// answers how many were written.
std::int32_t DGTreeViewGetSelItems(std::int16_t dialog_id, std::int16_t item, std::int32_t* buffer,
                                   std::int32_t count);
void DGTreeViewExpandItem(std::int16_t dialog_id, std::int16_t item, std::int32_t tree_item);
void DGTreeViewCollapseItem(std::int16_t dialog_id, std::int16_t item, std::int32_t tree_item);
bool DGTreeViewIsItemExpanded(std::int16_t dialog_id, std::int16_t item, std::int32_t tree_item);
void DGTreeViewDisableDraw(std::int16_t dialog_id, std::int16_t item);
void DGTreeViewEnableDraw(std::int16_t dialog_id, std::int16_t item);
// Items in the tree, the root not counted.
std::int32_t DGTreeViewGetItemCount(std::int16_t dialog_id, std::int16_t item);

// ---------------------------------------------------------------------------------------------
// List boxes (type 4). Rows of cells, one per tab field; the tab fields are laid out with
// DGListSetTabData. Subtype 2 keeps one row selected, any other subtype several.

// DG's list tab record, 10 bytes as DGListSetTabData reads it.
struct DG_list_tab_data
{
    std::int16_t begin = 0;
    std::int16_t end = 0;
    std::uint16_t justification = 0;
    std::uint16_t truncation = 0;
    std::uint8_t has_separator = 0;
    std::uint8_t disabled = 0;
};
static_assert(sizeof(DG_list_tab_data) == 10);

// The width of the list's area for its tab fields: the item's width.
std::int16_t DGListGetItemWidth(std::int16_t dialog_id, std::int16_t item);
// Keeps the first `count` tab fields (new ones empty); at least one.
void DGListSetTabFieldCount(std::int16_t dialog_id, std::int16_t item, std::int16_t count);
std::int16_t DGListGetTabFieldCount(std::int16_t dialog_id, std::int16_t item);
// Copies `count` records from `tabs` (a refused call for a null block or a count below 1) and
// sets the field count to it.
void DGListSetTabData(std::int16_t dialog_id, std::int16_t item, std::int16_t count,
                      const DG_list_tab_data* tabs);
// Copies up to `count` records; answers how many.
std::int16_t DGListGetTabData(std::int16_t dialog_id, std::int16_t item, std::int16_t count,
                              DG_list_tab_data* tabs);
// How many times the tab data was applied (for tests).
std::int32_t DG_list_tab_data_count(std::int16_t dialog_id, std::int16_t item);
// A dialog item shown over a tab field (0 takes it away).
void DGListSetDialItemOnTabField(std::int16_t dialog_id, std::int16_t item, std::int16_t tab_field,
                                 std::int16_t dial_item);
std::int16_t DGListGetDialItemOnTabField(std::int16_t dialog_id, std::int16_t item,
                                         std::int16_t tab_field);
std::int16_t DGListGetItemCount(std::int16_t dialog_id, std::int16_t item);
// A new empty row before `row` (1..count); any other position appends.
bool DGListInsertItem(std::int16_t dialog_id, std::int16_t item, std::int16_t row);
// Row 0 deletes every row, -1 the last.
void DGListDeleteItem(std::int16_t dialog_id, std::int16_t item, std::int16_t row);
// Cells of rows 1..count and tab fields 1..field count (a row without fields has one cell).
void DGListSetTabItemText(std::int16_t dialog_id, std::int16_t item, std::int16_t row,
                          std::int16_t field, const char* text);
std::int32_t DGListGetTabItemText(std::int16_t dialog_id, std::int16_t item, std::int16_t row,
                                  std::int16_t field, char* buffer, std::int32_t size);
void DGListSetTabItemIconId(std::int16_t dialog_id, std::int16_t item, std::int16_t row,
                            std::int16_t field, std::int32_t icon);
std::int32_t DGListGetTabItemIconId(std::int16_t dialog_id, std::int16_t item, std::int16_t row,
                                    std::int16_t field);
// The first selected row at or after `start` (below 1: from the first); 0 when none.
std::int16_t DGListGetSelected(std::int16_t dialog_id, std::int16_t item, std::int16_t start);
// Row -1: the last; 0 every row of a multiple list, no row of a single one.
void DGListSelectItem(std::int16_t dialog_id, std::int16_t item, std::int16_t row);
// Row 0: every row.
void DGListDeselectItem(std::int16_t dialog_id, std::int16_t item, std::int16_t row);
std::int16_t DGListGetSelCount(std::int16_t dialog_id, std::int16_t item);
void DGListSetItemStatus(std::int16_t dialog_id, std::int16_t item, std::int16_t row,
                         std::int16_t status);
std::int16_t DGListGetItemStatus(std::int16_t dialog_id, std::int16_t item, std::int16_t row);
void DGListSetItemUserData(std::int16_t dialog_id, std::int16_t item, std::int16_t row,
                           DGUserData value);
DGUserData DGListGetItemUserData(std::int16_t dialog_id, std::int16_t item, std::int16_t row);
void DGListSetItemBackgroundColor(std::int16_t dialog_id, std::int16_t item, std::int16_t row,
                                  std::uint16_t red, std::uint16_t green, std::uint16_t blue);
bool DGListGetItemBackgroundColor(std::int16_t dialog_id, std::int16_t item, std::int16_t row,
                                  std::uint16_t* red, std::uint16_t* green, std::uint16_t* blue);
void DGListSetItemStyle(std::int16_t dialog_id, std::int16_t item, std::int16_t row,
                        std::int16_t style);
std::int16_t DGListGetItemStyle(std::int16_t dialog_id, std::int16_t item, std::int16_t row);
void DGListDisableDraw(std::int16_t dialog_id, std::int16_t item);
void DGListEnableDraw(std::int16_t dialog_id, std::int16_t item);

// ---------------------------------------------------------------------------------------------
// User items as the host's pickers. The host's interface function that sets a user item up as a
// picker (layer, material, zone category, ...) marks the item with the picker's control type;
// the item's value is then the index of the attribute shown.

// `choices` are the attribute indices the picker offers (empty: the picker does not say); when
// the item's value is not among them it becomes the first. False when there is no such user
// item (type 11).
bool DG_set_user_control(std::int16_t dialog_id, std::int16_t item, std::uint32_t control_type,
                         const std::vector<std::int32_t>& choices = {});
// The indices offered when the item was set up.
std::vector<std::int32_t> DG_user_control_choices(std::int16_t dialog_id, std::int16_t item);
// The control type set up; -1 when the item was never set up (or is no user item).
std::int64_t DG_user_control_type(std::int16_t dialog_id, std::int16_t item);

// ---------------------------------------------------------------------------------------------
// Owner-drawn items: what the dialog manager hands the dialog when an item is to be painted,
// and its fonts.

struct DG_item_draw_record
{
    void* dc = nullptr; // the Windows device context (HDC of platform/win/gdi.h)
    std::int16_t dialog_id = 0;
    std::int16_t item = 0;
    std::uint8_t pad_12[6] = {};
    std::int16_t left = 0;
    std::int16_t top = 0;
    std::int16_t right = 0;
    std::int16_t bottom = 0;
    std::uint8_t pad_26[6] = {};
};
static_assert(sizeof(DG_item_draw_record) == 32);
static_assert(offsetof(DG_item_draw_record, left) == 18);
static_assert(offsetof(DG_item_draw_record, right) == 22);

// The Windows font (HFONT) of one of the dialog manager's font types; one font per type, owned
// by the dialog manager.
void* DGGetFont(std::int16_t font_type);

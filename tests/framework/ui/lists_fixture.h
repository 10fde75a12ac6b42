#pragma once

// A dialog with one item of each multi-row kind (list view, pop-ups, tree views, list box,
// user item), opened modeless in the in-process host so that a test can drive the dialog's
// list operations and read the dialog manager's state back.

#include "ui_fixture.h"

#include "platform/dg/dg.h"
#include "platform/dg/dialog_log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace lists_test
{

inline constexpr const char* list_dialogs = R"(
dialog 300 "Lists" 420 320
item 1 button "OK" 340 290 60 20
item 2 button "Cancel" 270 290 60 20
item 3 listview "" 10 10 200 100
item 4 popup "" 10 120 150 20
item 5 treeview "" 220 10 190 150
item 6 listbox "" 10 150 300 100
item 7 usercontrol "" 10 260 150 20
item 8 popup "" 170 120 40 20 entries "Alpha" "Beta" "Gamma"
item 9 treeview "" 220 170 190 100 subtype 1
item 10 listview "" 10 10 200 100 subtype 1
item 11 text "Label" 320 150 80 14
item 12 usercontrol "" 170 260 150 20
end
)";

inline constexpr std::int16_t ok_item = 1;
inline constexpr std::int16_t list_view = 3;
inline constexpr std::int16_t popup = 4;
inline constexpr std::int16_t tree = 5;
inline constexpr std::int16_t list_box = 6;
inline constexpr std::int16_t user_item = 7;
inline constexpr std::int16_t seeded_popup = 8;
inline constexpr std::int16_t multi_tree = 9;
inline constexpr std::int16_t multi_list_view = 10;
inline constexpr std::int16_t static_text = 11;
inline constexpr std::int16_t second_user_item = 12;

class Lists_dialog : public Archi_frame::Archi_dialog
{
  public:
    Lists_dialog() : Archi_dialog(300, false) {}
    std::string name() const override { return "Lists Dialog"; }
};

class Lists_fixture : public ui_test::UiFixture
{
  protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        ui_module = Archi_frame::host_resource_module();
        lists_module = RSAddModule(list_dialogs);
        ASSERT_NE(lists_module, rs_no_module);
        Archi_frame::host_set_resource_module(lists_module);
        ASSERT_TRUE(dialog.open_modeless(true));
        id = dialog.get_id();
        DG_clear_logs();
    }
    void TearDown() override
    {
        dialog.close_modeless();
        Archi_frame::host_set_resource_module(ui_module);
        RSRemoveModule(lists_module);
        UiFixture::TearDown();
    }

    // The DG calls of one function name since the logs were last cleared, as their integer
    // arguments after the dialog id.
    static std::vector<std::vector<std::int64_t>> calls_of(const std::string& function)
    {
        std::vector<std::vector<std::int64_t>> calls;
        for (const DG_call_record& call : DG_call_log())
        {
            if (call.function == function)
                calls.push_back(call.arguments);
        }
        return calls;
    }

    // The texts of a list view's rows, as the dialog manager holds them.
    std::vector<std::string> list_view_texts(std::int16_t item) const
    {
        std::vector<std::string> texts;
        for (std::int16_t row = 1; row <= DGListViewGetItemCount(id, item); ++row)
        {
            char buffer[512] = {};
            DGListViewGetItemText(id, item, row, buffer, sizeof buffer);
            texts.push_back(buffer);
        }
        return texts;
    }

    std::vector<std::string> popup_texts(std::int16_t item) const
    {
        std::vector<std::string> texts;
        for (std::int16_t entry = 1; entry <= DGPopUpGetItemCount(id, item); ++entry)
        {
            char buffer[512] = {};
            DGPopUpGetItemText(id, item, entry, buffer, sizeof buffer);
            texts.push_back(buffer);
        }
        return texts;
    }

    // A tree's items as "text" lines indented by two spaces a level, depth first.
    std::vector<std::string> tree_lines(std::int16_t item, std::int32_t parent = 0,
                                        std::string indent = {}) const
    {
        std::vector<std::string> lines;
        for (std::int32_t child = DGTreeViewGetItem(id, item, parent, 4); child != -1;
             child = DGTreeViewGetItem(id, item, child, 1))
        {
            char buffer[512] = {};
            DGTreeViewGetItemText(id, item, child, buffer, sizeof buffer);
            lines.push_back(indent + buffer);
            for (const std::string& line : tree_lines(item, child, indent + "  "))
                lines.push_back(line);
        }
        return lines;
    }

    GSResModule ui_module = rs_no_module;
    GSResModule lists_module = rs_no_module;
    Lists_dialog dialog;
    std::int16_t id = 0;
};

} // namespace lists_test

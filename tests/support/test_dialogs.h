#pragma once

// The dialog resources that the dialog manager's tests and the framework's dialog tests both
// open, besides a probe dialog 100 of their own: 101 a dialog without a cancel item, 102 a tab
// control over the pages 110 and 111.

#include <string>

namespace dialog_test
{

inline constexpr const char* common_dialogs = R"(
dialog 101 "No cancel" 100 50
item 1 button "Go" 10 10 50 20
end
dialog 102 "Tabs" 300 200
item 1 button "OK" 10 170 60 20
item 2 tabcontrol "" 10 10 280 150 pages 110 111
end
dialog 110 "Page one" 280 150
item 1 checkbox "One" 10 10 80 14
end
dialog 111 "Page two" 280 150
item 1 realedit "" 10 10 80 20
end
)";

// A fixture's resource text: its own dialogs and the common ones.
inline std::string with_common_dialogs(const char* own)
{
    return std::string(own) + common_dialogs;
}

} // namespace dialog_test

#pragma once

// The debug output channel (OutputDebugString): texts written to it are kept, in order, so a
// test can see what the add-on wrote.

#include <string>
#include <vector>

void OutputDebugStringA(const char* text);
// Everything written so far, one entry per call.
const std::vector<std::string>& win_debug_output();
void win_clear_debug_output();

#pragma once

#include <string_view>

// The text of every resource file of the add-on, concatenated in name order.
std::string_view landovar_embedded_resources();

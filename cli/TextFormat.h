// How the tool lays text out on a terminal: its width, and lists wrapped to it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// The columns UTF-8 text takes on a terminal: two for each East Asian wide character (Chinese,
// full-width forms), one for any other.
std::size_t DisplayWidth(std::string_view text);

// The items after the lead, as many to a line as fit in 80 columns; further lines indented
// like the first. "(none)" for no items.
std::string WrappedList(std::string_view lead, const std::vector<std::string>& items,
                        std::string_view separator = " ");

}  // namespace cli

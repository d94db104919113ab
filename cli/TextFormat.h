// How the tool lays text out on a terminal: its width, and lists and sentences wrapped to it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// The width the tool's text is laid out to.
inline constexpr std::size_t kLineColumns = 80;

// The columns UTF-8 text takes on a terminal: as the system's locale says where it knows the
// character, otherwise two for each East Asian wide character (Chinese, full-width forms) and
// one for any other.
std::size_t DisplayWidth(std::string_view text);

// The items after the lead, as many to a line as fit in 80 columns with the separator's mark
// that ends a broken line; further lines indented like the first. "(none)" for no items.
std::string WrappedList(std::string_view lead, const std::vector<std::string>& items,
                        std::string_view separator = " ");

// A sentence in lines of at most 80 columns, ending with a newline, as even in length as the
// fewest lines allow. English breaks at blanks; Chinese also between two characters, but not
// inside a term of the catalogues ("处理器", "虚拟机监控程序"), and never so that a line begins
// with closing punctuation (，。：）」 ...) or ends with opening punctuation (（「 ...). A line
// break that a translator wrote is a blank between two English words and nothing between
// Chinese ones.
std::string WrappedSentence(std::string_view sentence);

}  // namespace cli

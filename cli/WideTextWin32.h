// UTF-16, the system's own text, to the tool's UTF-8 and back.
#pragma once

#include <string>
#include <string_view>

namespace cli {

// A lone surrogate, which only UTF-16 can hold, becomes U+FFFD.
std::string Utf8FromWide(std::wstring_view text);
// Bytes that are not UTF-8 become U+FFFD.
std::wstring WideFromUtf8(std::string_view text);

}  // namespace cli

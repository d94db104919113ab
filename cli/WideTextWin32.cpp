/*
 * Converts between UTF-16 and UTF-8 with the Win32 calls, each in two passes: the first measures
 * the result, the second fills a string of exactly that size.
 */
#include "cli/WideTextWin32.h"

#include <windows.h>

namespace cli {

std::string Utf8FromWide(std::wstring_view text) {
    if (text.empty()) return {};
    // The first call measures; 0 from either means the text cannot be converted at all.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    if (size <= 0) return {};
    // The measure counts no terminator, so the string holds only the converted text.
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                        nullptr, nullptr);
    return out;
}

std::wstring WideFromUtf8(std::string_view text) {
    if (text.empty()) return {};
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    // As in Utf8FromWide, a failed measure gives empty text, the same as empty input.
    if (size <= 0) return {};
    std::wstring out(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
    return out;
}

}  // namespace cli

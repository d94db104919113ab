// Where the tool meets the system: the text inside is UTF-8, whatever the system's own code
// page, locale charset or console wants.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace cli {

// An argument as the system handed it over, in UTF-8. On Windows the entry point already has
// UTF-8; on Linux the bytes are in the locale's charset (GBK, Big5, ...), and a byte that is
// not text there is kept so that OpenForReading finds the same file (JSON shows it as U+FFFD).
std::string TextOfArgument(std::string_view argument);

// Opens the file named by path (UTF-8, as TextOfArgument gives it) for reading bytes; nullptr
// with errno set on failure.
std::FILE* OpenForReading(const std::string& path);

// Writes UTF-8 text for people to standard output or standard error, in the form the receiver
// reads: in the locale's charset on Linux, characters to a Windows console, UTF-8 bytes to a
// Windows pipe or file. A character the charset lacks becomes "?".
void WriteOutput(std::string_view text);
void WriteError(std::string_view text);

// Whether text (UTF-8) can be written for people without a "?": every character of it is in
// the locale's charset on Linux; always on Windows, whose console and files take any.
bool LocaleCharsetEncodes(std::string_view text);

// Writes JSON to standard output: UTF-8 bytes in every locale (characters to a console).
void WriteJsonOutput(std::string_view json);

// False when anything written to standard output was lost.
bool FlushOutput();

// The columns the terminal gives one character where the system knows better than Unicode's
// table (a legacy Chinese charset makes “ and … two columns wide); -1 where it does not.
int SystemCharacterWidth(char32_t character);

}  // namespace cli

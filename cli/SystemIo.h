// Where the tool meets the system: the text inside is UTF-8, whatever the system's own code
// page or console wants.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace cli {

// Opens the file named by path (UTF-8) for reading bytes; nullptr with errno set on failure.
std::FILE* OpenForReading(const std::string& path);

// Writes UTF-8 text to standard output or standard error, in the form the receiver reads:
// UTF-8 bytes to a pipe or a file, characters to a console.
void WriteOutput(std::string_view text);
void WriteError(std::string_view text);

// False when anything written to standard output was lost.
bool FlushOutput();

}  // namespace cli

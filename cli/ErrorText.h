// What a failed system call's error number means, for people, in the messages' language.
#pragma once

#include <string>

namespace cli {

// The errors that opening, reading and writing a file meet, in the words of the C library on
// Linux and translated through the tool's own catalogues, so that they read the same on every
// system (the Windows C library knows only English); any other error as the C library says it.
std::string ErrorText(int error);

}  // namespace cli

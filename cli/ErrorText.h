// What a failed system call's error number means, for people, in the messages' language.
#pragma once

#include <string>

namespace cli {

// Whose words a file error is told in: each system's users know their own.
enum class ErrorWording {
    CLibrary,  // Linux's C library: "No such file or directory"
    Windows,   // the system's messages: "The system cannot find the file specified."
};

// This system's wording (SystemIo*.cpp).
ErrorWording SystemErrorWording();

// The errors that opening, reading and writing a file meet, in the wording given and translated
// through the tool's own catalogues (the Windows C library knows only English, and its own
// words are not those Windows shows); any other error as the C library says it.
std::string ErrorText(int error, ErrorWording wording);

// The same in this system's wording.
std::string ErrorText(int error);

}  // namespace cli

#include "cli/SystemIo.h"

#include <windows.h>

#include <algorithm>

#include "cli/ErrorText.h"
#include "cli/WideTextWin32.h"

namespace cli {

namespace {

// A lost write, remembered for FlushOutput as ferror remembers it for a stream.
bool outputLost = false;

// A console takes characters, whatever its code page; a pipe or a file takes the bytes, which
// the tool keeps in UTF-8 for JSON's sake.
bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

bool WriteConsoleText(HANDLE console, std::string_view text) {
    const std::wstring wide = WideFromUtf8(text);
    for (std::size_t done = 0; done < wide.size();) {
        // Consoles take a limited amount per call: write in parts.
        const DWORD part = static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, 8192));
        DWORD written = 0;
        if (!WriteConsoleW(console, wide.data() + done, part, &written, nullptr) || written == 0) {
            return false;
        }
        done += written;
    }
    return true;
}

bool WriteTo(DWORD which, std::FILE* stream, std::string_view text) {
    const HANDLE handle = GetStdHandle(which);
    if (IsConsole(handle)) {
        std::fflush(stream);  // anything the C library still holds comes first
        return WriteConsoleText(handle, text);
    }
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

}  // namespace

// The entry point made the arguments UTF-8 from the system's UTF-16 already.
std::string TextOfArgument(std::string_view argument) { return std::string(argument); }

std::FILE* OpenForReading(const std::string& path) {
    // The wide call opens any name; the ANSI one only those of the system's code page.
    return _wfopen(WideFromUtf8(path).c_str(), L"rb");
}

void WriteOutput(std::string_view text) {
    if (!WriteTo(STD_OUTPUT_HANDLE, stdout, text)) outputLost = true;
}

// A lost error message has nowhere left to be reported.
void WriteError(std::string_view text) { (void)WriteTo(STD_ERROR_HANDLE, stderr, text); }

// A console is given the characters themselves, a pipe or a file UTF-8: nothing is lost.
bool LocaleCharsetEncodes(std::string_view) { return true; }

// A pipe or a file takes UTF-8 for people too, so JSON needs nothing of its own.
void WriteJsonOutput(std::string_view json) { WriteOutput(json); }

bool FlushOutput() { return std::fflush(stdout) == 0 && !std::ferror(stdout) && !outputLost; }

// The console's fonts draw Chinese two columns wide and the rest as Unicode's table says.
int SystemCharacterWidth(char32_t) { return -1; }

// The words Windows itself shows for a file error, not those of the C runtime.
ErrorWording SystemErrorWording() { return ErrorWording::Windows; }

}  // namespace cli

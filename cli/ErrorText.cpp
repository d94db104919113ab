/*
 * Turns an error number into words by a linear search of a fixed table. Each entry pairs a common
 * file error with glibc's text and, for some, the text Windows shows. The chosen text is
 * translated through Tr, while numbers outside the table fall back to strerror, untranslated by
 * the tool's catalogues. The one-argument form takes its wording from SystemErrorWording.
 */
#include "cli/ErrorText.h"

#include <cerrno>
#include <cstring>

#include "cli/Messages.h"

namespace cli {

namespace {

struct KnownError {
    int number;
    const char* cLibrary;  // as glibc says it
    // As Windows says it for the system error the C runtime turned into this number, where
    // Windows users meet it with files; nullptr where the C library's words serve.
    const char* windows;
};

// The table holds English; Tr translates the chosen entry when ErrorText returns it.
constexpr KnownError kKnownErrors[] = {
    {ENOENT, TrLater("No such file or directory"),
     TrLater("The system cannot find the file specified.")},
    {EACCES, TrLater("Permission denied"), TrLater("Access is denied.")},
    {EISDIR, TrLater("Is a directory"), nullptr},
    {ENOTDIR, TrLater("Not a directory"), nullptr},
    {ELOOP, TrLater("Too many levels of symbolic links"), nullptr},
    {ENAMETOOLONG, TrLater("File name too long"),
     TrLater("The filename or extension is too long.")},
    {EMFILE, TrLater("Too many open files"), TrLater("The system cannot open the file.")},
    {ENFILE, TrLater("Too many open files in system"), nullptr},
    {ENOMEM, TrLater("Cannot allocate memory"),
     TrLater("Not enough memory resources are available to process this command.")},
    {EIO, TrLater("Input/output error"), nullptr},
    {ENOSPC, TrLater("No space left on device"), TrLater("There is not enough space on the disk.")},
    {EPIPE, TrLater("Broken pipe"), nullptr},
    {EFBIG, TrLater("File too large"), nullptr},
    {EINVAL, TrLater("Invalid argument"), TrLater("The parameter is incorrect.")},
    {EBADF, TrLater("Bad file descriptor"), TrLater("The handle is invalid.")},
    {ENXIO, TrLater("No such device or address"), nullptr},
};

}  // namespace

std::string ErrorText(int error, ErrorWording wording) {
    for (const KnownError& known : kKnownErrors) {
        if (known.number != error) continue;
        // Windows wording falls back to glibc's where the entry has none, as for EISDIR.
        return Tr(wording == ErrorWording::Windows && known.windows ? known.windows
                                                                    : known.cLibrary);
    }
    // An unlisted number gets the C library's text as it stands.
    return std::strerror(error);
}

std::string ErrorText(int error) { return ErrorText(error, SystemErrorWording()); }

}  // namespace cli

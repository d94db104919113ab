#include "cli/ErrorText.h"

#include <cerrno>
#include <cstring>

#include "cli/Messages.h"

namespace cli {

namespace {

struct KnownError {
    int number;
    const char* text;
};

constexpr KnownError kKnownErrors[] = {
    {ENOENT, TrLater("No such file or directory")},
    {EACCES, TrLater("Permission denied")},
    {EISDIR, TrLater("Is a directory")},
    {ENOTDIR, TrLater("Not a directory")},
    {ELOOP, TrLater("Too many levels of symbolic links")},
    {ENAMETOOLONG, TrLater("File name too long")},
    {EMFILE, TrLater("Too many open files")},
    {ENFILE, TrLater("Too many open files in system")},
    {ENOMEM, TrLater("Cannot allocate memory")},
    {EIO, TrLater("Input/output error")},
    {ENOSPC, TrLater("No space left on device")},
    {EPIPE, TrLater("Broken pipe")},
    {EFBIG, TrLater("File too large")},
    {EINVAL, TrLater("Invalid argument")},
    {EBADF, TrLater("Bad file descriptor")},
    {ENXIO, TrLater("No such device or address")},
};

}  // namespace

std::string ErrorText(int error) {
    for (const KnownError& known : kKnownErrors) {
        if (known.number == error) return Tr(known.text);
    }
    return std::strerror(error);
}

}  // namespace cli

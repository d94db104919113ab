// The messages through gettext: the catalogues lie in the usual place relative to the program
// (/usr/bin -> /usr/share/locale), or in the build folder beside it.
#include "cli/Messages.h"

#include <libintl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>

namespace cli {

namespace {

constexpr char kDomain[] = "authcode-cli";

bool IsFolder(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The program's own folder from the kernel, never from the environment, so that no variable
// can make the tool read another catalogue (a catalogue's texts become its messages).
std::string ProgramFolder() {
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return {};
    const std::string program(path, static_cast<std::size_t>(length));
    return program.substr(0, program.rfind('/'));
}

}  // namespace

void ChooseMessageLanguage() {
    // Where the locale the user asks for is not installed, the C library stays in "C": English.
    (void)std::setlocale(LC_ALL, "");
    const std::string folder = ProgramFolder();
    if (folder.empty()) return;  // gettext's own default folder remains
    const std::string beside = folder + "/locale";
    const std::string installed = folder + "/../share/locale";
    // Returns the folder now bound, or nullptr when out of memory: English remains.
    (void)bindtextdomain(kDomain, (IsFolder(beside) ? beside : installed).c_str());
}

const char* Tr(const char* english) { return dgettext(kDomain, english); }

}  // namespace cli

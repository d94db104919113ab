// The messages through gettext: the catalogues lie in the usual place relative to the program
// (/usr/bin -> /usr/share/locale), or in the build folder beside it. Which catalogue is the
// tool's own choice (MessageLanguage), since gettext knows no region but the one named: it
// would show zh_HK.UTF-8 English.
#include "cli/Messages.h"

#include <libintl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

#include "MessageCharacters.h"
#include "cli/MessageLanguage.h"
#include "cli/SystemIo.h"

namespace cli {

namespace {

constexpr char kDomain[] = "authcode-cli";

bool chosen = false;  // false: English, without asking gettext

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

// The language the user's settings ask for: LANGUAGE's list, or the messages' locale (which is
// "C" where the locale asked for is not installed).
MessageLanguage UsersLanguage() {
    const char* messages = std::setlocale(LC_MESSAGES, nullptr);
    const char* list = std::getenv("LANGUAGE");
    return ChosenMessageLanguage(messages ? messages : "C", list ? list : "", ':');
}

// Whether the terminal's charset (the locale's) has every character of the language's
// catalogue; a character it lacks would show as "?".
bool TerminalShows(MessageLanguage language) {
    switch (language) {
        case MessageLanguage::Simplified: return LocaleCharsetEncodes(catalogues::kZhCnCharacters);
        case MessageLanguage::Traditional: return LocaleCharsetEncodes(catalogues::kZhTwCharacters);
        default: return true;
    }
}

}  // namespace

void ChooseMessageLanguage() {
    const char* catalogue = CatalogueName(ShownMessageLanguage(UsersLanguage(), TerminalShows));
    if (!catalogue) return;
    const std::string folder = ProgramFolder();
    if (!folder.empty()) {
        const std::string beside = folder + "/locale";
        const std::string installed = folder + "/../share/locale";
        // Returns the folder now bound, or nullptr when out of memory: gettext's own remains.
        (void)bindtextdomain(kDomain, (IsFolder(beside) ? beside : installed).c_str());
    }
    // The texts stay UTF-8 inside, as every other text of the tool; what is written out is
    // turned into the terminal's charset on the way (SystemIo). nullptr: out of memory, and
    // gettext would hand over the locale's charset, so English is the safe choice.
    if (!bind_textdomain_codeset(kDomain, "UTF-8")) return;
    // The C library's own texts (strerror for the rarer errors) likewise; without them it
    // keeps the locale's charset, which the way out would turn into question marks.
    (void)bind_textdomain_codeset("libc", "UTF-8");
    // gettext looks for the catalogue by LANGUAGE before the locale's name, so this names the
    // one chosen (zh_HK.UTF-8 -> zh_TW). The tool starts no other program that could inherit it.
    if (setenv("LANGUAGE", catalogue, 1) != 0) return;
    chosen = true;
}

const char* Tr(const char* english) { return chosen ? dgettext(kDomain, english) : english; }

}  // namespace cli

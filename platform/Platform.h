// What the code needs from the operating system. Each backend (platform/posix, platform/win32)
// defines every function declared here; CMake picks the backend, so callers never branch on it.
#pragma once

#include <cstdint>
#include <optional>

#include "authcode/HashFunction.h"
#include "authcode/ProcessorRegisters.h"
#include "authcode/Text.h"
#include "authcode/Translatable.h"

namespace platform {

// Limits where libraries loaded by name later on are looked for to the system's own folder, so
// that none lying beside the program or in the current folder is loaded. Called as the first
// statement of every program. False where the system can only take the current folder out.
bool RestrictLibrarySearch();

// Executes CPUID for leaf/subleaf on the calling thread. Nothing when the instruction is
// unavailable or would fault. The programs hand it to the core as its authcode::RegisterReader.
std::optional<authcode::CpuidRegisters> ProcessorIdRegisters(std::uint32_t leaf,
                                                             std::uint32_t subleaf);

// The digest of data through the system's cryptographic service (or the built-in MD5 where the
// service is missing, or where the system's library refused MD5 or gave a wrong digest when it
// was checked with a known one at binding): at most digestLength bytes as the service delivered
// them, or nothing when the service failed. Ends the process when the service is present but
// incomplete. The programs hand it to the core as its authcode::HashFunction.
std::optional<authcode::Bytes> HashBytes(const authcode::Bytes& data, std::uint32_t algorithmId,
                                         std::int32_t digestLength);

// Binds the digest service and every routine HashBytes calls now, rather than each at its
// first call, and says instead of ending the process when one is missing: for the library,
// which must not end its host and is called from many threads (bound once, HashBytes only reads
// the binding). Nothing when HashBytes can be called; otherwise the service's name and what
// it lacks.
std::optional<authcode::Text> BindDigestService();

// Which service answers HashBytes in this process: the system library's name, or a text
// saying the built-in digest stands in. Binds the service if that has not happened yet.
// In English, as reports write it: one of kDigestServicePatterns with the library's name.
authcode::Text DigestServiceName();

// The forms of DigestServiceName, "%s" where the library's name goes; marked for translation
// where the name is shown to people.
inline constexpr const char* kDigestServicePatterns[] = {
    authcode::TrLater("system library %s"),
    authcode::TrLater("built-in MD5 (%s not available)"),
    authcode::TrLater("system service %s (CryptoAPI)"),
    authcode::TrLater("built-in MD5 (%s refused MD5)"),
    authcode::TrLater("built-in MD5 (%s gave a wrong MD5)"),
};
enum DigestServicePattern {
    kSystemLibraryPattern,
    kBuiltinPattern,
    kSystemServicePattern,
    kRefusedMd5Pattern,
    kWrongMd5Pattern,
};

// The pattern with its "%s" replaced by name.
inline authcode::Text DigestServiceNameOf(DigestServicePattern pattern,
                                          const authcode::Text& name) {
    authcode::Text text = kDigestServicePatterns[pattern];
    return text.replace(text.find("%s"), 2, name);
}

// Puts text on the clipboard as one plain 8-bit text item followed by nothing else. False when
// nothing was copied; a copy that did not happen leaves the user's clipboard as it was.
bool PutTextOnClipboard(const authcode::Text& text);

// The show command for a program started on the user's behalf: activated and shown in its
// current size and place. The value is that of the Windows show command SW_SHOW.
inline constexpr int kShow = 5;

// Asks the desktop to open address in the user's web browser, with the browser registered for
// ".htm" files as the fallback. False for an empty address (nothing is started) and when
// neither way reported that it started something. Written once (platform/OpenWebAddress.cpp):
// it turns the empty address away, then hands the rest to SystemOpenWebAddress.
bool OpenWebAddress(const authcode::Text& address, int showCommand);

// The backend's part of OpenWebAddress, for an address that is not empty.
bool SystemOpenWebAddress(const authcode::Text& address, int showCommand);

// Gives back every library that was bound by name. Called once, at shutdown.
void ReleaseBoundLibraries();

// How a missing routine is reported before the process ends. The command-line tool writes to
// standard error (the default); a window replaces it with a message box. translate, where
// given, turns the message's English pattern (one of those below) into the program's language.
using FatalReporter = void (*)(const authcode::Text& message);
using MessageTranslator = const char* (*)(const char* english);
void SetFatalReporter(FatalReporter reporter, MessageTranslator translate = nullptr);

// The fatal reports, "%s" where the routine's and the library's names go.
inline constexpr const char* kMissingRoutinePattern =
    authcode::TrLater("The routine %s could not be found in the library %s. The program ends.");
inline constexpr const char* kLibraryNotLoadedPattern = authcode::TrLater(
    "The library %s could not be loaded, so its routine %s cannot be called. The program ends.");

// Exit code of a process ended because a routine of a bound library is missing.
inline constexpr int kMissingRoutineExitCode = 3;

}  // namespace platform

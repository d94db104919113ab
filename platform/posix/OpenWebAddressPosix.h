// How this backend opens a web address: the desktop's opener first, then the application the
// desktop's MIME associations name for HTML. Backend-private; callers use platform::OpenWebAddress.
#pragma once

#include <chrono>

#include "authcode/Text.h"

namespace platform {

// The desktop's "open" request for an address.
inline constexpr char kDesktopOpenerPosix[] = "xdg-open";
// How long a click may wait for the opener to report failure; one still running then has
// started the browser as far as we can tell.
inline constexpr std::chrono::milliseconds kOpenerBoundPosix{1000};

// The two ways to open an address, each true when it started something.
struct WebOpenersPosix {
    bool (*openWithDesktop)(const authcode::Text& address);
    bool (*openWithHtmlHandler)(const authcode::Text& address);
};

// The desktop's opener, and only when that does not start, the HTML handler.
bool OpenWebAddressThrough(const authcode::Text& address, const WebOpenersPosix& openers);

// Runs kDesktopOpenerPosix on address with the bound above.
bool OpenWithDesktopPosix(const authcode::Text& address);

// Launches the default application for text/html from the desktop's MIME associations (GIO).
bool OpenWithHtmlHandlerPosix(const authcode::Text& address);

}  // namespace platform

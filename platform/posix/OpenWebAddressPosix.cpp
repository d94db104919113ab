#include "platform/posix/OpenWebAddressPosix.h"

#include "platform/Platform.h"
#include "platform/posix/ChildProcessPosix.h"

namespace platform {

bool OpenWebAddressThrough(const authcode::Text& address, const WebOpenersPosix& openers) {
    if (openers.openWithDesktop(address)) return true;
    return openers.openWithHtmlHandler(address);
}

bool OpenWithDesktopPosix(const authcode::Text& address) {
    // xdg-open exits 0 once the handler has been started (some desktops keep it running as the
    // browser itself); 1-4 are its documented failures.
    switch (RunProgramPosix(kDesktopOpenerPosix, address, kOpenerBoundPosix)) {
        case ChildOutcomePosix::Succeeded:
        case ChildOutcomePosix::StillRunning: return true;
        case ChildOutcomePosix::NotStarted:
        case ChildOutcomePosix::Failed: return false;
    }
    return false;
}

// The window shows itself normally on this desktop; a browser started from here is shown by
// the window manager as any new window, so the show command has nothing to steer.
bool SystemOpenWebAddress(const authcode::Text& address, int /*showCommand*/) {
    return OpenWebAddressThrough(address, {OpenWithDesktopPosix, OpenWithHtmlHandlerPosix});
}

}  // namespace platform

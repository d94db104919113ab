// Apart from the handlers, so that a program using them with other services does not need the
// system's clipboard and web opener.
#include "authcode/MachineAuthCode.h"
#include "platform/Platform.h"
#include "ui/Handlers.h"

namespace ui {

namespace {

authcode::Text SystemAuthCode() { return authcode::MachineAuthCode(); }

}  // namespace

const DesktopServices& SystemDesktopServices() {
    static const DesktopServices services{SystemAuthCode, platform::PutTextOnClipboard,
                                          platform::OpenWebAddress};
    return services;
}

}  // namespace ui

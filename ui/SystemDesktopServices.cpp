// Apart from the handlers, so that a program using them with other services does not need the
// system's clipboard and web opener.
#include "authcode/MachineAuthCode.h"
#include "platform/Platform.h"
#include "ui/Handlers.h"

namespace ui {

namespace {

// The code of this computer, from the platform's processor instruction and digest service.
authcode::Text SystemAuthCode() {
    return authcode::MachineAuthCode(platform::ProcessorIdRegisters, platform::HashBytes);
}

}  // namespace

const DesktopServices& SystemDesktopServices() {
    static const DesktopServices services{SystemAuthCode, platform::PutTextOnClipboard,
                                          platform::OpenWebAddress};
    return services;
}

}  // namespace ui

#include "platform/Platform.h"

namespace platform {

// An empty address would have the shell or the desktop's opener guess what to start.
bool OpenWebAddress(const authcode::Text& address, int showCommand) {
    return !address.empty() && SystemOpenWebAddress(address, showCommand);
}

}  // namespace platform

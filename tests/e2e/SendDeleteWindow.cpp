// send-delete-window WINDOW: asks a top-level window to close, as a window manager does when the
// user clicks the close button: a WM_PROTOCOLS client message carrying WM_DELETE_WINDOW.
#include <cstdio>
#include <cstdlib>

#include "tests/support/XcbClose.h"

using xcbclose::Atom;
using xcbclose::Reply;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: send-delete-window WINDOW-ID\n");
        return 2;
    }
    const auto window = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "send-delete-window: cannot connect to the X server\n");
        return 1;
    }
    const xcb_atom_t protocols = Atom(connection, "WM_PROTOCOLS");
    const xcb_atom_t deleteWindow = Atom(connection, "WM_DELETE_WINDOW");

    // Only a window that takes part in the protocol may be asked this way.
    Reply<xcb_get_property_reply_t> property(
        xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, protocols, XCB_ATOM_ATOM, 0, 32),
            nullptr),
        &std::free);
    bool supported = false;
    if (property) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(property.get()));
        const int count = xcb_get_property_value_length(property.get()) / 4;
        for (int i = 0; i < count; ++i) supported = supported || atoms[i] == deleteWindow;
    }
    if (!supported) {
        std::fprintf(stderr, "send-delete-window: window %s does not accept WM_DELETE_WINDOW\n",
                     argv[1]);
        xcb_disconnect(connection);
        return 1;
    }

    const int error = xcbclose::SendDeleteWindow(connection, window);
    xcb_disconnect(connection);
    if (error != 0) {
        std::fprintf(stderr, "send-delete-window: the X server refused the message (error %d)\n",
                     error);
        return 1;
    }
    return 0;
}

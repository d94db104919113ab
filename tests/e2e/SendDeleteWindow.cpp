// send-delete-window WINDOW: asks a top-level window to close, as a window manager does when the
// user clicks the close button: a WM_PROTOCOLS client message carrying WM_DELETE_WINDOW.
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection,
                              xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

}  // namespace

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
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, window, protocols, XCB_ATOM_ATOM,
                                                0, 32),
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

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = protocols;
    message.data.data32[0] = deleteWindow;
    message.data.data32[1] = XCB_CURRENT_TIME;
    Reply<xcb_generic_error_t> error(
        xcb_request_check(connection,
                          xcb_send_event_checked(connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                                                 reinterpret_cast<const char*>(&message))),
        &std::free);
    xcb_disconnect(connection);
    if (error) {
        std::fprintf(stderr, "send-delete-window: the X server refused the message (error %d)\n",
                     error->error_code);
        return 1;
    }
    return 0;
}

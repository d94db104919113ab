// Asking a top-level X window to close as a window manager does when the user clicks its close
// button: a WM_PROTOCOLS client message carrying WM_DELETE_WINDOW. Shared by the tests'
// send-delete-window and the start-up benchmark's probe.
#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace xcbclose {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

inline xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name),
                              nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The X error code when the server refused the message, 0 when it took it.
inline int SendDeleteWindow(xcb_connection_t* connection, xcb_window_t window) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = Atom(connection, "WM_PROTOCOLS");
    message.data.data32[0] = Atom(connection, "WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    Reply<xcb_generic_error_t> error(
        xcb_request_check(connection,
                          xcb_send_event_checked(connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                                                 reinterpret_cast<const char*>(&message))),
        &std::free);
    return error ? error->error_code : 0;
}

}  // namespace xcbclose

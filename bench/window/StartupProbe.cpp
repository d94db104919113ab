// startup-probe PROGRAM [ARGUMENT...]: starts PROGRAM (a loader such as Wine with the program
// it runs as argument, too), reports the time from exec to the mapping of its
// top-level window with the form's title, closes that window as a window manager does, and
// reports the program's peak resident set and processor time (user and system, from its start
// to its end: on a busy machine the wall clock also counts the waits for a processor).
// Output: "<milliseconds> <peak RSS in KiB> <exit status> <processor milliseconds>".
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "tests/support/XcbClose.h"
#include "ui/Form.h"

extern char** environ;

namespace {

using xcbclose::Atom;
using xcbclose::Reply;

std::string Title(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type) {
    Reply<xcb_get_property_reply_t> r(
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, type, 0, 256), nullptr),
        &std::free);
    if (!r) return {};
    return std::string(static_cast<const char*>(xcb_get_property_value(r.get())),
                       xcb_get_property_value_length(r.get()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: startup-probe PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    const std::string title = ui::kWindowTitle;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "startup-probe: cannot connect to the X server\n");
        return 1;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_atom_t netWmName = Atom(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = Atom(c, "UTF8_STRING");
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);

    char** childArgv = argv + 1;  // argv ends with a null pointer
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[1], nullptr, nullptr, childArgv, environ) != 0) {
        std::fprintf(stderr, "startup-probe: cannot start %s\n", argv[1]);
        return 1;
    }
    xcb_window_t window = XCB_WINDOW_NONE;
    double milliseconds = -1;
    while (window == XCB_WINDOW_NONE) {
        Reply<xcb_generic_event_t> event(xcb_wait_for_event(c), &std::free);
        if (!event) break;
        if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY) continue;
        const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event.get());
        if (Title(c, map->window, netWmName, utf8) != title) continue;
        milliseconds =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        window = map->window;
    }
    // Let the first frame be painted, so the peak includes it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const bool asked = window != XCB_WINDOW_NONE && xcbclose::SendDeleteWindow(c, window) == 0;
    // A program whose window was not found or not asked to close would never end by itself.
    if (!asked) kill(pid, SIGKILL);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    xcb_disconnect(c);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    std::printf("%.2f %ld %d %.1f\n", milliseconds, usage.ru_maxrss,
                WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status),
                ms(usage.ru_utime) + ms(usage.ru_stime));
    return asked ? 0 : 1;
}

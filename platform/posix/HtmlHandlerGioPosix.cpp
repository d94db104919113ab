// The fallback opener: the application that the desktop's MIME associations (mimeapps.list and
// the installed .desktop files) name as default for text/html, found and started by GIO.
// GIO and the six libraries it pulls in are loaded only when the fallback is needed, so a start
// of the window never pays for them.
#include <dlfcn.h>
#include <gio/gio.h>

#include <memory>

#include "platform/BoundRoutines.h"
#include "platform/posix/OpenWebAddressPosix.h"

namespace platform {

namespace {

constexpr char kGioLibrary[] = "libgio-2.0.so.0";

#define GIO_ROUTINES(X)                                                              \
    X(g_app_info_get_default_for_type, decltype(&::g_app_info_get_default_for_type)) \
    X(g_app_info_launch_uris, decltype(&::g_app_info_launch_uris))                   \
    X(g_object_unref, decltype(&::g_object_unref))                                   \
    X(g_error_free, decltype(&::g_error_free))

struct GioPosix {
    GIO_ROUTINES(BOUND_ROUTINE_SLOT)
};

// Loaded once and kept: GObject's type registrations do not survive unloading the library.
// Without every routine there is no fallback, rather than an end of the process.
const GioPosix* LoadGioPosix() {
    static const GioPosix* const gio = []() -> const GioPosix* {
        void* library = dlopen(kGioLibrary, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (library == nullptr) return nullptr;
        static GioPosix bound;
#define BIND(name, type) &&BindRoutine(bound.name, library, #name)
        const bool complete = true GIO_ROUTINES(BIND);
#undef BIND
        return complete ? &bound : nullptr;
    }();
    return gio;
}

}  // namespace

bool OpenWithHtmlHandlerPosix(const authcode::Text& address) {
    const GioPosix* gio = LoadGioPosix();
    if (gio == nullptr) return false;  // no GIO: no desktop associations to ask
    auto unref = [gio](GAppInfo* object) { gio->g_object_unref(object); };
    std::unique_ptr<GAppInfo, decltype(unref)> handler(
        gio->g_app_info_get_default_for_type("text/html", FALSE), unref);
    if (!handler) return false;
    GList uris{};
    uris.data = const_cast<char*>(address.c_str());
    GError* rawError = nullptr;
    // GIO starts the handler detached (its intermediate child is reaped at once), so nothing is
    // left to reap here.
    const gboolean launched = gio->g_app_info_launch_uris(handler.get(), &uris, nullptr, &rawError);
    if (rawError != nullptr) gio->g_error_free(rawError);
    return launched != FALSE;
}

}  // namespace platform

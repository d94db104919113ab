// The fallback opener: the application that the desktop's MIME associations (mimeapps.list and
// the installed .desktop files) name as default for text/html, found and started by GIO.
// GIO and the six libraries it pulls in are loaded only when the fallback is needed, so a start
// of the window never pays for them.
#include <dlfcn.h>
#include <gio/gio.h>

#include <memory>

#include "platform/posix/OpenWebAddressPosix.h"

namespace platform {

namespace {

constexpr char kGioLibrary[] = "libgio-2.0.so.0";

struct GioPosix {
    decltype(&g_app_info_get_default_for_type) getDefaultForType = nullptr;
    decltype(&g_app_info_launch_uris) launchUris = nullptr;
    decltype(&g_object_unref) unref = nullptr;
    decltype(&g_error_free) freeError = nullptr;
};

template <typename Fn>
bool Bind(void* library, const char* name, Fn* slot) {
    *slot = reinterpret_cast<Fn>(dlsym(library, name));
    return *slot != nullptr;
}

// Loaded once and kept: GObject's type registrations do not survive unloading the library.
const GioPosix* LoadGioPosix() {
    static const GioPosix* const gio = []() -> const GioPosix* {
        void* library = dlopen(kGioLibrary, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (library == nullptr) return nullptr;
        static GioPosix bound;
        if (!Bind(library, "g_app_info_get_default_for_type", &bound.getDefaultForType) ||
            !Bind(library, "g_app_info_launch_uris", &bound.launchUris) ||
            !Bind(library, "g_object_unref", &bound.unref) ||
            !Bind(library, "g_error_free", &bound.freeError)) {
            return nullptr;
        }
        return &bound;
    }();
    return gio;
}

}  // namespace

bool OpenWithHtmlHandlerPosix(const authcode::Text& address) {
    const GioPosix* gio = LoadGioPosix();
    if (gio == nullptr) return false;  // no GIO: no desktop associations to ask
    auto unref = [gio](GAppInfo* object) { gio->unref(object); };
    std::unique_ptr<GAppInfo, decltype(unref)> handler(
        gio->getDefaultForType("text/html", FALSE), unref);
    if (!handler) return false;
    GList uris{};
    uris.data = const_cast<char*>(address.c_str());
    GError* rawError = nullptr;
    // GIO starts the handler detached (its intermediate child is reaped at once), so nothing is
    // left to reap here.
    const gboolean launched = gio->launchUris(handler.get(), &uris, nullptr, &rawError);
    if (rawError != nullptr) gio->freeError(rawError);
    return launched != FALSE;
}

}  // namespace platform

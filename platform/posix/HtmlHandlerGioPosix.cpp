// The fallback opener: the application that the desktop's MIME associations (mimeapps.list and
// the installed .desktop files) name as default for text/html, found and started by GIO.
#include <gio/gio.h>

#include <memory>

#include "platform/posix/OpenWebAddressPosix.h"

namespace platform {

namespace {

struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct GErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};

}  // namespace

bool OpenWithHtmlHandlerPosix(const authcode::Text& address) {
    std::unique_ptr<GAppInfo, GObjectUnref> handler(
        g_app_info_get_default_for_type("text/html", FALSE));
    if (!handler) return false;
    GList uris{};
    uris.data = const_cast<char*>(address.c_str());
    GError* rawError = nullptr;
    // GIO starts the handler detached (its intermediate child is reaped at once), so nothing is
    // left to reap here.
    const gboolean launched = g_app_info_launch_uris(handler.get(), &uris, nullptr, &rawError);
    std::unique_ptr<GError, GErrorFree> error(rawError);
    return launched != FALSE;
}

}  // namespace platform

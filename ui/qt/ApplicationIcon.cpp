#include "ui/qt/ApplicationIcon.h"

// The resources live in a static library, so they must be registered by hand.
static void RegisterIconResources() { Q_INIT_RESOURCE(authcode); }

namespace ui {

QIcon ApplicationIcon() {
    RegisterIconResources();
    QIcon icon;
    for (int size : {16, 32, 256}) {
        icon.addFile(QStringLiteral(":/DEFAULT_ICON/authcode-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

}  // namespace ui

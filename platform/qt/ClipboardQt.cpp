// The clipboard through Qt, which speaks the X11 and Wayland CLIPBOARD protocols and hands the
// text to a clipboard manager when the application object is destroyed.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/Platform.h"

namespace platform {

bool PutTextOnClipboard(const authcode::Text& text) {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    auto* data = new QMimeData;
    // Text here is the locale's 8-bit encoding, UTF-8 on every desktop this runs on.
    data->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    clipboard->setMimeData(data, QClipboard::Clipboard);
    // The clipboard answers with our own data only while we own the selection; when another
    // client kept it, the copy did not happen.
    return clipboard->mimeData(QClipboard::Clipboard) == data;
}

}  // namespace platform

#include "ui/qt/ApplicationIcon.h"

#include <QImage>
#include <QPixmap>

namespace ui {

namespace {

#include "ApplicationIconPixels.inc"

// ARGB pixels compiled into the program: no image decoder is loaded for the icon.
QPixmap IconImage(const unsigned int* pixels, int size) {
    return QPixmap::fromImage(
        QImage(reinterpret_cast<const uchar*>(pixels), size, size, QImage::Format_ARGB32));
}

}  // namespace

QIcon ApplicationIcon() {
    QIcon icon;
    icon.addPixmap(IconImage(kIcon16Pixels, 16));
    icon.addPixmap(IconImage(kIcon32Pixels, 32));
    return icon;
}

}  // namespace ui

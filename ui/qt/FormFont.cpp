#include "ui/qt/FormFont.h"

#include <QStringList>

namespace ui {

void SubstituteFormFace() {
    // Tried in order; the first installed one wins. WenQuanYi Micro Hei and Noto Sans CJK SC are
    // the common Linux faces with the proportions of the requested one.
    QFont::insertSubstitutions(QString::fromUtf8(kFormFace),
                               {QStringLiteral("Microsoft YaHei"),
                                QStringLiteral("WenQuanYi Micro Hei"),
                                QStringLiteral("Noto Sans CJK SC"),
                                QStringLiteral("Source Han Sans SC"),
                                QStringLiteral("Droid Sans Fallback")});
}

QFont FormFont(int pixelHeight, int weight, bool underline) {
    QFont font(QString::fromUtf8(kFormFace));
    font.setPixelSize(pixelHeight);
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setUnderline(underline);
    font.setItalic(false);
    font.setStrikeOut(false);
    font.setStyleStrategy(QFont::PreferQuality);
    return font;
}

}  // namespace ui

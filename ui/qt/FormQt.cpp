#include "ui/qt/FormQt.h"

#include <QStringList>

namespace ui {

void SubstituteFormFace() {
    // Tried in order; the first installed one wins. WenQuanYi Micro Hei and Noto Sans CJK SC are
    // the common Linux faces with the proportions of the requested one.
    QFont::insertSubstitutions(
        QtText(kFormFace),
        {QStringLiteral("Microsoft YaHei"), QStringLiteral("WenQuanYi Micro Hei"),
         QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Source Han Sans SC"),
         QStringLiteral("Droid Sans Fallback")});
}

QFont QtFont(const Font& form) {
    QFont font(QtText(form.face));
    font.setPixelSize(form.height);
    font.setWeight(static_cast<QFont::Weight>(form.weight));
    font.setUnderline(form.underline);
    font.setItalic(false);
    font.setStrikeOut(false);
    font.setStyleStrategy(QFont::PreferQuality);
    return font;
}

}  // namespace ui

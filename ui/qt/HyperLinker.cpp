#include "ui/qt/HyperLinker.h"

namespace ui {

HyperLinker::HyperLinker(const QString& caption, const authcode::Text& webAddress, QWidget* parent)
    : QWidget(parent), caption_(caption), webAddress_(webAddress) {
    setFocusPolicy(Qt::NoFocus);
    // Even if it were ever shown, a click there belongs to the button it lies on.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(caption);
}

}  // namespace ui

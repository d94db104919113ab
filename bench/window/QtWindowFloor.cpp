// The window's floor: a bare Qt window with the form's title, size, fonts and captions, whose
// code comes from the code's floor (two CPUID, one digest through libcrypto bound by name).
// The window program's start-up and memory are measured against this.
#include <QApplication>
#include <QFont>
#include <QPushButton>
#include <QTextEdit>
#include <QWidget>

#include "bench/floors/CodeFloor.h"
#include "ui/Form.h"

namespace {

QFont FontOf(const ui::Font& form) {
    QFont font(QString::fromUtf8(form.face));
    font.setPixelSize(form.height);
    return font;
}

template <typename Widget>
Widget* Placed(Widget* widget, ui::Control control) {
    const ui::Rect r = ui::RectInWindow(control);
    widget->setGeometry(r.left, r.top, r.width, r.height);
    return widget;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // The same faces the window asks for, so that both load the same one.
    QFont::insertSubstitutions(
        QString::fromUtf8(ui::kFormFace),
        {QStringLiteral("Microsoft YaHei"), QStringLiteral("WenQuanYi Micro Hei"),
         QStringLiteral("Noto Sans CJK SC")});
    QWidget window;
    window.setWindowTitle(QString::fromUtf8(ui::kWindowTitle));
    window.setFixedSize(ui::kWindowOuterSize.width, ui::kWindowOuterSize.height);

    char code[CODE_FLOOR_SIZE] = "-";
    if (CodeFloorBind() != 0 || CodeFloor(code) != 0) return 1;
    auto* edit = Placed(new QTextEdit(QString::fromLatin1(code), &window), ui::Control::EditBox);
    edit->setReadOnly(true);
    edit->setFont(FontOf(ui::kEditBoxFont));
    for (const ui::Control button : {ui::Control::CopyButton, ui::Control::OpenPageButton}) {
        auto* b =
            Placed(new QPushButton(QString::fromUtf8(ui::FormOf(button).caption), &window), button);
        b->setFont(FontOf(ui::kButtonFont));
    }
    window.show();
    return QApplication::exec();
}

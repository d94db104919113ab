#include "ui/qt/EditBox.h"

#include <QPalette>
#include <QTextCursor>
#include <QTextOption>

#include "ui/qt/FormQt.h"

namespace ui {

EditBox::EditBox(const authcode::Text& initialText, QWidget* parent) : QTextEdit(parent) {
    const QColor text = QtColour(kCodeColour);
    const QColor background = QtColour(kFieldColour);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAcceptRichText(false);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setFocusPolicy(Qt::ClickFocus);
    setFont(QtFont(kEditBoxFont));
    document()->setDocumentMargin(1);
    // The alignment lives in the document's default option, so it survives every new content.
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WordWrap);
    document()->setDefaultTextOption(option);

    QPalette colours = palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colours.setColor(group, QPalette::Text, text);
        colours.setColor(group, QPalette::Base, background);
        colours.setColor(group, QPalette::Window, background);
    }
    // Without the focus the selection is painted with the inactive colours; make them the
    // active ones so it stays visible.
    colours.setColor(QPalette::Inactive, QPalette::Highlight,
                     colours.color(QPalette::Active, QPalette::Highlight));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     colours.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(colours);

    setReadOnly(true);
    // Read-only, yet a click gives a caret and the text can be selected and copied by keyboard.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    viewport()->setCursor(Qt::IBeamCursor);
    SetContent(initialText);
}

authcode::Text EditBox::Content() const { return toPlainText().toStdString(); }

void EditBox::SetContent(const authcode::Text& text) {
    setPlainText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    // Selection start 0, length 0, scrolled into view.
    QTextCursor cursor = textCursor();
    cursor.movePosition(QTextCursor::Start);
    setTextCursor(cursor);
    ensureCursorVisible();
}

}  // namespace ui

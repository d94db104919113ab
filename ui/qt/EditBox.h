// A borderless, read-only, centred, word-wrapping text box in the form's colours and font,
// whose selection stays visible when it loses the focus.
#pragma once

#include <QTextEdit>

#include "authcode/Text.h"

namespace ui {

class EditBox : public QTextEdit {
    Q_OBJECT

public:
    EditBox(const authcode::Text& initialText, QWidget* parent);

    // The whole content: reading gives what the box holds now, setting replaces it.
    authcode::Text Content() const;
    void SetContent(const authcode::Text& text);
};

}  // namespace ui

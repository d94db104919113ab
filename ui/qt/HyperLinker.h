// A link control that is never shown: it holds a caption and the web address it stands for.
#pragma once

#include <QWidget>

#include "authcode/Text.h"

namespace ui {

class HyperLinker : public QWidget {
    Q_OBJECT

public:
    HyperLinker(const QString& caption, const authcode::Text& webAddress, QWidget* parent);

    QString Caption() const { return caption_; }
    // The address exactly as stored: a web address, with nothing put in front of it.
    const authcode::Text& WebAddress() const { return webAddress_; }

private:
    QString caption_;
    authcode::Text webAddress_;
};

}  // namespace ui

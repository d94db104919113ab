// The program's icon (DEFAULT_ICON): 16, 32 and 256 pixels square.
#pragma once

#include <QIcon>

namespace ui {

QIcon ApplicationIcon();

}  // namespace ui

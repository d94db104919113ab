// The program's icon (DEFAULT_ICON) in the two sizes a window uses: 16 and 32 pixels square.
#pragma once

#include <QIcon>

namespace ui {

QIcon ApplicationIcon();

}  // namespace ui

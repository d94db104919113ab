#include "ui/Form.h"

#ifndef AUTH_SITE_HOST
#error "AUTH_SITE_HOST must name the authentication web site's host"
#endif

namespace ui {

// The host is fixed when the program is built (CMake: AUTH_SITE_HOST); nothing is read at run
// time.
const char kAuthPageAddress[] = "http://" AUTH_SITE_HOST "/authkolvan";

}  // namespace ui

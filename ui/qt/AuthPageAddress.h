// The authentication page. The host is fixed when the program is built (CMake: AUTH_SITE_HOST).
#pragma once

#ifndef AUTH_SITE_HOST
#error "AUTH_SITE_HOST must name the authentication web site's host"
#endif

namespace ui {

inline constexpr char kAuthPageAddress[] = "http://" AUTH_SITE_HOST "/authkolvan";

}  // namespace ui

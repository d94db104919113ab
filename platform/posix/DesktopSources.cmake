# The POSIX parts only a desktop needs: the web opener (its portable front included), the child
# processes it starts, and its GIO fallback. Kept out of authplatform so the command-line tool
# never links them.
find_package(PkgConfig REQUIRED)
pkg_check_modules(GIO REQUIRED gio-2.0)
target_sources(authdesktop PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ChildProcessPosix.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../OpenWebAddress.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OpenWebAddressPosix.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HtmlHandlerGioPosix.cpp)
# GIO's headers only: the library itself is loaded when the fallback opener first runs.
target_include_directories(authdesktop PRIVATE ${GIO_INCLUDE_DIRS})
target_link_libraries(authdesktop PUBLIC ${CMAKE_DL_LIBS})

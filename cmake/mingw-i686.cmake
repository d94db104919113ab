# Cross build for 32-bit x86 Windows with Debian's MinGW-w64 compilers. The posix thread model
# is the one whose C++ library has std::mutex (GoogleTest needs it).
set(MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)

# The same sources for 64-bit Windows: the build the Wine tests run where the kernel cannot
# run 32-bit Linux programs, and with them 32-bit Wine.
set(MINGW_TRIPLET x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)

# The Windows backend of the platform layer. Only system DLLs are linked. advapi32 is linked for
# its registry routines; its Crypt* routines are bound by name at run time instead, and so is
# shell32's ShellExecuteA, at the first click that needs it.
target_sources(authplatform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CpuidWin32.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FatalReportWin32.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BoundRoutinesWin32.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CryptoApiWin32.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ClipboardWin32.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RegistryWin32.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../OpenWebAddress.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OpenWebAddressWin32.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SystemLibraryWin32.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LibrarySearchWin32.cpp)
# Windows 7 is the oldest system the programs run on.
target_compile_definitions(authplatform PUBLIC WINVER=0x0601 _WIN32_WINNT=0x0601)
target_link_libraries(authplatform PUBLIC advapi32 user32 kernel32)

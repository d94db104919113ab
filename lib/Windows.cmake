# authcode.dll: the functions authcode.def names, undecorated; an import library authcode.lib
# (for MinGW's -lauthcode and for other linkers) beside it. The C++ runtime, libgcc and
# winpthread are linked in, so the DLL needs only system DLLs, as the programs do.
target_sources(authcode_library PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/authcode.def)
set_target_properties(authcode_library PROPERTIES PREFIX "" IMPORT_PREFIX "" IMPORT_SUFFIX .lib)
target_link_options(authcode_library PRIVATE -static LINKER:--gc-sections $<$<CONFIG:MinSizeRel>:-s>)
# The library's download holds each DLL with its import library and .def file side by side.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/lib/authcode.def
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/authcode.def ${CMAKE_BINARY_DIR}/lib/authcode.def
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/authcode.def)
add_custom_target(authcode_library_def ALL DEPENDS ${CMAKE_BINARY_DIR}/lib/authcode.def)
add_dependencies(authcode_library authcode_library_def)

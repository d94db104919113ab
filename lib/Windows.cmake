# authcode.dll: the functions authcode.def names, undecorated; an import library authcode.lib
# (for MinGW's -lauthcode and for other linkers) beside it. The C++ runtime, libgcc and
# winpthread are linked in, so the DLL needs only system DLLs, as the programs do.
target_sources(authcode_library PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/authcode.def)
set_target_properties(authcode_library PROPERTIES PREFIX "" IMPORT_PREFIX "" IMPORT_SUFFIX .lib)
target_link_options(authcode_library PRIVATE -static LINKER:--gc-sections $<$<CONFIG:MinSizeRel>:-s>)

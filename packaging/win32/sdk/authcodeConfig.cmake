# find_package(authcode) with the Windows SDK, for MSVC and MinGW: the imported target
# authcode::authcode, that is the header and the authcode.dll of the processor the project builds
# for (x86/ or x64/ beside this folder) with its import library authcode.lib.
get_filename_component(_authcode_root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(_authcode_arch x64)
elseif(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(_authcode_arch x86)
else()
  set(authcode_FOUND FALSE)
  set(authcode_NOT_FOUND_MESSAGE "the SDK holds authcode.dll for x86 and x64 only")
  return()
endif()
if(NOT TARGET authcode::authcode)
  add_library(authcode::authcode SHARED IMPORTED)
  set_target_properties(authcode::authcode PROPERTIES
    IMPORTED_LOCATION "${_authcode_root}/${_authcode_arch}/authcode.dll"
    IMPORTED_IMPLIB "${_authcode_root}/${_authcode_arch}/authcode.lib"
    INTERFACE_INCLUDE_DIRECTORIES "${_authcode_root}/include")
endif()
unset(_authcode_arch)
unset(_authcode_root)

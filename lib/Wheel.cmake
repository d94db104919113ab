# The library as the Linux wheel carries it: the same objects linked again with the C++ runtime
# and libgcc inside, as the Windows DLL has them, so that it needs nothing but the C library and
# the wheel's glibc tag (python/build-wheel) is all a system must offer. The Debian packages
# keep the library linked to the system's C++ runtime.
add_library(authcode_library_wheel SHARED $<TARGET_OBJECTS:authcode_library>)
target_link_libraries(authcode_library_wheel PRIVATE authreport authplatform)
set_target_properties(authcode_library_wheel PROPERTIES
  OUTPUT_NAME authcode VERSION ${PROJECT_VERSION} SOVERSION 1 LINKER_LANGUAGE CXX
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/wheel-library
  LINK_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/authcode.map)
target_link_options(authcode_library_wheel PRIVATE
  LINKER:--version-script=${CMAKE_CURRENT_SOURCE_DIR}/authcode.map LINKER:--no-undefined
  -static-libstdc++ -static-libgcc LINKER:--gc-sections LINKER:--strip-all)

# build/linux/wheel/cpuid_authcode-VERSION-py3-none-manylinux_2_N_x86_64.whl (make wheel).
add_custom_target(authcode_wheel
  COMMAND ${PROJECT_SOURCE_DIR}/python/build-wheel linux $<TARGET_FILE:authcode_library_wheel>
          ${CMAKE_BINARY_DIR}/wheel
  DEPENDS authcode_library_wheel
  COMMENT "The Python wheel for Linux")

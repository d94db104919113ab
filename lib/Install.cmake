# Where the library goes when installed, and what finds it: pkg-config (authcode.pc) and CMake
# (find_package(authcode)). Both are relocatable: they name the files relative to where they
# lie, so an installation unpacked anywhere (as the tests unpack the .deb) finds itself.
include(CMakePackageConfigHelpers)
# Debian's multiarch folder, where the system's own libraries lie.
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(authcode_libdir lib/${CMAKE_LIBRARY_ARCHITECTURE})
else()
  set(authcode_libdir ${CMAKE_INSTALL_LIBDIR})
endif()
# The packaging (cmake/PackagingLinux.cmake) points the Python module at it.
set(authcode_libdir ${authcode_libdir} PARENT_SCOPE)
set(authcode_cmakedir ${authcode_libdir}/cmake/authcode)
set(authcode_pkgconfigdir ${authcode_libdir}/pkgconfig)

install(TARGETS authcode_library EXPORT authcodeTargets
  # A shared library is not a program: no execute bits, as Debian wants it.
  LIBRARY DESTINATION ${authcode_libdir} COMPONENT library NAMELINK_COMPONENT development
          PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
  PUBLIC_HEADER DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT development)
install(EXPORT authcodeTargets NAMESPACE authcode:: DESTINATION ${authcode_cmakedir}
        COMPONENT development)
configure_package_config_file(${CMAKE_CURRENT_SOURCE_DIR}/authcodeConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/authcodeConfig.cmake INSTALL_DESTINATION ${authcode_cmakedir})
# The interface stays within one major version (the soname's).
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/authcodeConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/authcodeConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/authcodeConfigVersion.cmake
        DESTINATION ${authcode_cmakedir} COMPONENT development)

# Installed under /usr (the Debian packages), the .pc names plain paths, as the system's own do,
# and pkg-config leaves out its default folders; elsewhere it names them from its own folder
# (${pcfiledir} is pkg-config's folder of the .pc file itself; the prefix is that many levels
# up), so that an installation unpacked anywhere finds itself. The install prefix is known only
# when the installation runs (CPack sets /usr), so both are made and the right one installed.
file(RELATIVE_PATH authcode_pc_up /${authcode_pkgconfigdir} /)
string(REGEX REPLACE "/$" "" authcode_pc_up "${authcode_pc_up}")
set(authcode_pc_prefix "\${pcfiledir}/${authcode_pc_up}")
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/authcode.pc.in ${CMAKE_CURRENT_BINARY_DIR}/authcode.pc @ONLY)
set(authcode_pc_prefix /usr)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/authcode.pc.in ${CMAKE_CURRENT_BINARY_DIR}/usr/authcode.pc @ONLY)
install(CODE "
  set(authcode_pc ${CMAKE_CURRENT_BINARY_DIR}/authcode.pc)
  if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
    set(authcode_pc ${CMAKE_CURRENT_BINARY_DIR}/usr/authcode.pc)
  endif()
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${authcode_pkgconfigdir}\" TYPE FILE
       FILES \${authcode_pc})" COMPONENT development)

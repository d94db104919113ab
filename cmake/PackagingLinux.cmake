# Installation into the usual places and a Debian package (`make package`).
include(GNUInstallDirs)

install(TARGETS authcode-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET authcode)
  install(TARGETS authcode RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

set(packaging_dir ${PROJECT_SOURCE_DIR}/packaging/linux)
install(FILES ${packaging_dir}/com.example.authcode.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packaging_dir}/com.example.authcode.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Many machines: the Ansible playbook, and a timer (not enabled) that compares this computer's
# code with the registered report and warns in the journal.
# Python's caches, left by Ansible or the tests in the source tree, are not part of it.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/contrib/ansible/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/authcode/ansible
        PATTERN "__pycache__" EXCLUDE PATTERN "*.pyc" EXCLUDE)
install(FILES ${packaging_dir}/authcode-compare.service ${packaging_dir}/authcode-compare.timer
        DESTINATION lib/systemd/system)
install(PROGRAMS ${packaging_dir}/compare-registered
        DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/authcode)

# Debian wants manual pages compressed, without a time stamp that would change every build.
foreach(name authcode.1 authcode-cli.1 authcode-cli.zh_CN.1 changelog)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${name}.gz
    COMMAND gzip -9n -c ${packaging_dir}/${name} > ${CMAKE_BINARY_DIR}/${name}.gz
    DEPENDS ${packaging_dir}/${name})
  list(APPEND compressed_docs ${CMAKE_BINARY_DIR}/${name}.gz)
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${compressed_docs})
install(FILES ${CMAKE_BINARY_DIR}/authcode-cli.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/authcode-cli.zh_CN.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/zh_CN/man1
        RENAME authcode-cli.1.gz)
if(TARGET authcode)
  install(FILES ${CMAKE_BINARY_DIR}/authcode.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
install(FILES ${CMAKE_BINARY_DIR}/changelog.gz ${packaging_dir}/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The desktop's icon theme, drawn at the usual sizes from the same picture as the program icon.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
foreach(size 16 24 32 48 64 128 256)
  set(png ${CMAKE_BINARY_DIR}/icons/${size}/com.example.authcode.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/icon/DrawIcon.py png ${size} ${png}
    DEPENDS ${PROJECT_SOURCE_DIR}/icon/DrawIcon.py)
  list(APPEND theme_icons ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(theme_icons ALL DEPENDS ${theme_icons})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME authcode)
set(CPACK_PACKAGE_VENDOR "The authcode developers")
set(CPACK_PACKAGE_CONTACT "The authcode developers <authcode@example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "shows this computer's authentication code for a quotation interface service")
set(CPACK_PACKAGE_DESCRIPTION
"A small desktop utility that shows this computer's authentication code for a
stock-quotation interface service, copies it to the clipboard and opens the
service's authentication page. The code is derived from the processor's
identification registers. authcode-cli prints the code for scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Chinese captions need a CJK face; the system libcrypto is bound at run time when present.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei | fonts-noto-cjk | fonts-wqy-zenhei")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, libssl3")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The same commit packs to the same bytes, with SHA256SUMS beside the package.
set(CPACK_AUTHCODE_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/CPackSourceDate.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/CPackChecksums.cmake)
include(CPack)

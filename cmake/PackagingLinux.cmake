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

# Debian wants manual pages and the changelog compressed, without a time stamp that would change
# every build.
macro(compress_doc source output)
  add_custom_command(OUTPUT ${output} COMMAND gzip -9n -c ${source} > ${output} DEPENDS ${source})
  list(APPEND compressed_docs ${output})
endmacro()
compress_doc(${packaging_dir}/changelog ${CMAKE_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/changelog.gz ${packaging_dir}/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The manual pages in English (man1) and in each Chinese script (zh_CN/man1, zh_TW/man1), from
# PROGRAM.1 and PROGRAM.LANGUAGE.1. man looks in the folder of the locale's language and region
# (zh_HK), then in the English one: the other Chinese regions get links to the pages of the
# script they read, as the programs choose it (Hong Kong and Macao Traditional, Singapore
# Simplified).
set(manual_programs authcode-cli)
if(TARGET authcode)
  list(APPEND manual_programs authcode)
endif()
set(manual_region_links zh_HK:zh_TW zh_MO:zh_TW zh_SG:zh_CN)
foreach(program ${manual_programs})
  foreach(language "" zh_CN zh_TW)
    if(language)
      set(source ${packaging_dir}/${program}.${language}.1)
      set(folder ${CMAKE_INSTALL_MANDIR}/${language}/man1)
    else()
      set(source ${packaging_dir}/${program}.1)
      set(folder ${CMAKE_INSTALL_MANDIR}/man1)
    endif()
    set(page ${CMAKE_BINARY_DIR}/man/${folder}/${program}.1.gz)
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/man/${folder})
    compress_doc(${source} ${page})
    install(FILES ${page} DESTINATION ${folder})
  endforeach()
  foreach(link ${manual_region_links})
    string(REPLACE ":" ";" pair ${link})
    list(GET pair 0 region)
    list(GET pair 1 language)
    set(folder ${CMAKE_INSTALL_MANDIR}/${region}/man1)
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/man/${folder})
    file(CREATE_LINK ../../${language}/man1/${program}.1.gz
         ${CMAKE_BINARY_DIR}/man/${folder}/${program}.1.gz SYMBOLIC)
    install(FILES ${CMAKE_BINARY_DIR}/man/${folder}/${program}.1.gz DESTINATION ${folder})
  endforeach()
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${compressed_docs})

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

# The library's packages, as Debian packs a library: the runtime named after the soname
# (libauthcode1), the development files apart (libauthcode-dev), the Python module
# (python3-cpuid-authcode, Debian's name for the module cpuid_authcode); each with its copyright
# and changelog. The Python module finds the library
# in its own folder, where a link to the runtime's file lies (Debian keeps one copy of a library).
foreach(component_package library:libauthcode1 development:libauthcode-dev python:python3-cpuid-authcode)
  string(REPLACE ":" ";" pair ${component_package})
  list(GET pair 0 component)
  list(GET pair 1 package)
  install(FILES ${CMAKE_BINARY_DIR}/changelog.gz ${packaging_dir}/copyright
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
endforeach()
install(FILES ${packaging_dir}/libauthcode1/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME libauthcode1 COMPONENT library)
set(python_dir lib/python3/dist-packages/cpuid_authcode)
list(TRANSFORM authcode_python_files PREPEND ${PROJECT_SOURCE_DIR}/python/cpuid_authcode/
     OUTPUT_VARIABLE python_files)
install(FILES ${python_files} DESTINATION ${python_dir} COMPONENT python)
file(RELATIVE_PATH library_from_python /${python_dir} /${authcode_libdir}/libauthcode.so.1)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/python-link)
file(CREATE_LINK ${library_from_python} ${CMAKE_BINARY_DIR}/python-link/libauthcode.so.1 SYMBOLIC)
install(FILES ${CMAKE_BINARY_DIR}/python-link/libauthcode.so.1 DESTINATION ${python_dir}
        COMPONENT python)

set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL programs library development python)
set(CPACK_PACKAGE_NAME authcode)
# Each package's summary is the first line of its description (below), not one for all.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "")
set(CPACK_PACKAGE_VENDOR "The authcode developers")
set(CPACK_PACKAGE_CONTACT "The authcode developers <authcode@example.com>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(authcode_deb_version ${PROJECT_VERSION})

# The programs.
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME authcode)
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PROGRAMS_DESCRIPTION
"shows this computer's authentication code for a quotation interface service
A small desktop utility that shows this computer's authentication code for a
stock-quotation interface service, copies it to the clipboard and opens the
service's authentication page. The code is derived from the processor's
identification registers. authcode-cli prints the code for scripts.")
# Chinese captions need a CJK face; the system libcrypto is bound at run time when present;
# the compare service's journal lines are in the operator's language through gettext, in
# English without it.
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_DEPENDS "fonts-wqy-microhei | fonts-noto-cjk | fonts-wqy-zenhei")
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_RECOMMENDS "xdg-utils, libssl3, gettext-base")

# The library: its shlibs file names it for the packages built against it.
set(CPACK_DEBIAN_LIBRARY_PACKAGE_NAME libauthcode1)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_SECTION libs)
# Multi-Arch: same, so that the library and its development files install for several
# processors at once: every file lies in the multiarch folder or is the same on each. CPack
# (3.25) has no setting for the field; it writes each field's value as given, so the field
# follows the priority's on a line of its own.
set(authcode_same_for_every_arch "optional\nMulti-Arch: same")
set(CPACK_DEBIAN_LIBRARY_PACKAGE_PRIORITY ${authcode_same_for_every_arch})
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_LIBRARY_PACKAGE_RECOMMENDS "libssl3")
# The dynamic linker's cache through dpkg's ldconfig trigger, as Debian wants it, rather than the
# ldconfig calls CPack would write into maintainer scripts of its own (ours do nothing).
set(CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_EXTRA ${packaging_dir}/libauthcode1/triggers
    ${packaging_dir}/libauthcode1/postinst ${packaging_dir}/libauthcode1/postrm)
set(CPACK_DEBIAN_LIBRARY_DESCRIPTION
"this computer's authentication code for a quotation service (library)
The C library behind the authcode programs: this computer's authentication code
for a stock-quotation interface service and the report of how it was derived,
for programs that need it in their own process. Safe to call from any thread;
nothing to set up or release.")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libauthcode-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_PRIORITY ${authcode_same_for_every_arch})
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "libauthcode1 (= ${authcode_deb_version})")
# The C# wrapper, for programs that call the library from C# (Mono or .NET), and the test
# vectors, for those who port the derivation.
install(FILES ${PROJECT_SOURCE_DIR}/lib/AuthCode.cs DESTINATION ${CMAKE_INSTALL_DATADIR}/authcode/csharp
        COMPONENT development)
install(FILES ${PROJECT_SOURCE_DIR}/lib/authcode-vectors.txt DESTINATION ${CMAKE_INSTALL_DATADIR}/authcode
        COMPONENT development)
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION
"this computer's authentication code for a quotation service (development)
The header authcode.h, the pkg-config file authcode.pc and the CMake package
(find_package(authcode)) for programs in C and C++ that call libauthcode,
AuthCode.cs for programs in C#, and test vectors (processor texts with their
digests and codes) for ports of the derivation.")
set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-cpuid-authcode)
set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS "python3, libauthcode1 (= ${authcode_deb_version})")
set(CPACK_DEBIAN_PYTHON_DESCRIPTION
"this computer's authentication code for a quotation service (Python 3)
The Python module cpuid_authcode: cpuid_authcode.machine_code() gives this
computer's authentication code for a stock-quotation interface service,
cpuid_authcode.report() the report of how it was derived, as authcode-cli
--json prints it.")

# The same commit packs to the same bytes, with SHA256SUMS beside the packages.
set(CPACK_AUTHCODE_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/CPackSourceDate.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/CPackChecksums.cmake)
include(CPack)

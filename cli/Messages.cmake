# The tool's message catalogues, from po/*.po. Linux: gettext's .mo files, in the build folder
# beside the program (where it looks first) and installed in the usual place. Windows: compiled
# into the program as a table, so that it stays one file; the target message_catalogues makes
# it, for the tool's modules.
set(message_languages zh_CN zh_TW)
set(po_dir ${PROJECT_SOURCE_DIR}/po)
target_sources(authtool PRIVATE ${CMAKE_CURRENT_LIST_DIR}/MessageLanguage.cpp
                                    ${CMAKE_CURRENT_LIST_DIR}/ErrorText.cpp
                                    ${CMAKE_CURRENT_LIST_DIR}/FeatureFlagText.cpp
                                    ${CMAKE_CURRENT_LIST_DIR}/SignatureText.cpp)
if(WIN32)
  target_sources(authtool PRIVATE ${CMAKE_CURRENT_LIST_DIR}/MessagesWin32.cpp)
  target_include_directories(authtool PRIVATE ${CMAKE_BINARY_DIR})
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(table ${CMAKE_BINARY_DIR}/MessageCatalogues.h)
  add_custom_command(OUTPUT ${table}
    COMMAND ${Python3_EXECUTABLE} ${po_dir}/po_table.py ${table}
            kZhCn=${po_dir}/zh_CN.po kZhTw=${po_dir}/zh_TW.po
    DEPENDS ${po_dir}/po_table.py ${po_dir}/zh_CN.po ${po_dir}/zh_TW.po)
  add_custom_target(message_catalogues DEPENDS ${table})
else()
  target_sources(authtool PRIVATE ${CMAKE_CURRENT_LIST_DIR}/MessagesPosix.cpp)
  find_program(MSGFMT msgfmt REQUIRED)
  set(catalogues)
  foreach(language IN LISTS message_languages)
    set(folder ${CMAKE_BINARY_DIR}/locale/${language}/LC_MESSAGES)
    add_custom_command(OUTPUT ${folder}/authcode-cli.mo
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      COMMAND ${CMAKE_COMMAND} -DMSGFMT=${MSGFMT} -DPO=${po_dir}/${language}.po
              -DMO=${folder}/authcode-cli.mo -P ${CMAKE_CURRENT_LIST_DIR}/CompileCatalogue.cmake
      DEPENDS ${po_dir}/${language}.po ${CMAKE_CURRENT_LIST_DIR}/CompileCatalogue.cmake)
    list(APPEND catalogues ${folder}/authcode-cli.mo)
    install(FILES ${folder}/authcode-cli.mo DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${language}/LC_MESSAGES)
  endforeach()
  # The characters each catalogue uses, by which the tool tells whether the terminal's charset
  # can show it.
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(characters ${CMAKE_BINARY_DIR}/MessageCharacters.h)
  add_custom_command(OUTPUT ${characters}
    COMMAND ${Python3_EXECUTABLE} ${po_dir}/po_table.py --characters ${characters}
            kZhCnCharacters=${po_dir}/zh_CN.po kZhTwCharacters=${po_dir}/zh_TW.po
    DEPENDS ${po_dir}/po_table.py ${po_dir}/zh_CN.po ${po_dir}/zh_TW.po)
  add_custom_target(message_catalogues ALL DEPENDS ${catalogues} ${characters})
endif()
target_include_directories(authtool PRIVATE ${CMAKE_BINARY_DIR})
add_dependencies(authtool message_catalogues)

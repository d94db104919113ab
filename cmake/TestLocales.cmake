# The glibc locales the tests run the tool in, made in the build folder (${CMAKE_BINARY_DIR}/
# test-locales/NAME, for LOCPATH) by the target test_locales, so that no test needs the system's
# own locales or the right to make them. NAME is LANGUAGE_TERRITORY.CHARSET as glibc names it.
find_program(LOCALEDEF localedef REQUIRED)

function(authcode_test_locales)
  set(made)
  foreach(locale IN LISTS ARGN)
    string(REGEX REPLACE "\\..*" "" territory ${locale})
    string(REGEX REPLACE ".*\\." "" charset ${locale})
    set(folder ${CMAKE_BINARY_DIR}/test-locales/${locale})
    add_custom_command(OUTPUT ${folder}/LC_CTYPE
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/test-locales
      COMMAND ${LOCALEDEF} -i ${territory} -f ${charset} ${folder})
    list(APPEND made ${folder}/LC_CTYPE)
  endforeach()
  add_custom_target(test_locales ALL DEPENDS ${made})
endfunction()

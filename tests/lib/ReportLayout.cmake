# The report's layout probe for this build (report_layout.c), held at compile time to
# report-layout.txt, and its test, which runs it with the runner given (none on Linux, wine-run
# for Windows) and compares what it prints with the file.
function(authcode_report_layout_test name)
  set(here ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  file(STRINGS ${here}/report-layout.txt lines REGEX "^[a-z_]+ [0-9]+$")
  list(TRANSFORM lines REPLACE "^([a-z_]+) ([0-9]+)$" "EXPECTED_\\1=\\2" OUTPUT_VARIABLE expected)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${here}/report-layout.txt)
  add_executable(report_layout ${here}/report_layout.c)
  target_compile_definitions(report_layout PRIVATE ${expected})
  target_include_directories(report_layout PRIVATE ${PROJECT_SOURCE_DIR}/lib)
  set_target_properties(report_layout PROPERTIES C_STANDARD 90 C_EXTENSIONS OFF)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_test(NAME ${name} COMMAND ${Python3_EXECUTABLE} ${here}/report_layout_test.py
           ${here}/report-layout.txt ${ARGN} $<TARGET_FILE:report_layout>)
endfunction()

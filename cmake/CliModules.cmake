# The command-line tool's modules without its main() and entry points, taken from the authcode-cli target's own
# source list so that the list lives in one place: the tests and the fuzzers compile them again.
function(authcode_cli_modules out)
  get_target_property(sources authcode-cli SOURCES)
  get_target_property(base authcode-cli SOURCE_DIR)
  set(modules)
  foreach(source IN LISTS sources)
    if(source MATCHES "\\.cpp$" AND NOT source MATCHES "(^|/)(main|Entry[A-Za-z0-9]*)\\.cpp$")
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${base} OUTPUT_VARIABLE path)
      list(APPEND modules ${path})
    endif()
  endforeach()
  set(${out} ${modules} PARENT_SCOPE)
endfunction()

# `make build` and `make run` need only the packages for building and running. Where GoogleTest
# or Google Benchmark is missing, the tests or the benchmarks are left out with a note; `make
# test` installs both and sets AUTHCODE_REQUIRE_TEST_TOOLS, so that there a missing one fails.
option(AUTHCODE_REQUIRE_TEST_TOOLS "Fail when GoogleTest or Google Benchmark is missing" OFF)

# Turns `switch` off when `package` is missing; a macro, so the caller's switch changes.
macro(authcode_needs_test_tool switch package name what)
  if(${switch})
    find_package(${package} QUIET)
    if(NOT ${package}_FOUND)
      if(AUTHCODE_REQUIRE_TEST_TOOLS)
        message(FATAL_ERROR "${name} is missing: run scripts/install-deps linux")
      endif()
      message(STATUS "${name} is missing: ${what} not built (make test installs it)")
      set(${switch} OFF)
    endif()
  endif()
endmacro()

if(NOT WIN32)
  authcode_needs_test_tool(AUTHCODE_BUILD_TESTS GTest GoogleTest "the tests are")
  authcode_needs_test_tool(AUTHCODE_BUILD_BENCH benchmark "Google Benchmark" "the benchmarks are")
endif()

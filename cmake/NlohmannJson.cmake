# nlohmann-json, header-only. The cross builds use the host's headers, which are the same for
# every target, from a folder that holds them alone: /usr/include itself on a MinGW include path
# would bring in the host's C library.
if(CMAKE_CROSSCOMPILING)
  find_path(NLOHMANN_JSON_INCLUDE_DIR nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH
            REQUIRED)
  set(only_nlohmann ${CMAKE_BINARY_DIR}/nlohmann-json)
  file(MAKE_DIRECTORY ${only_nlohmann})
  file(CREATE_LINK ${NLOHMANN_JSON_INCLUDE_DIR}/nlohmann ${only_nlohmann}/nlohmann SYMBOLIC)
  add_library(nlohmann_json INTERFACE)
  target_include_directories(nlohmann_json SYSTEM INTERFACE ${only_nlohmann})
  add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json)
else()
  find_package(nlohmann_json 3.11 REQUIRED CONFIG)
endif()

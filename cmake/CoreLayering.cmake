# The core (authcode/) stands at the bottom of the product: it includes only its own headers and
# the standard library's, names nothing of a layer above it, and the authcore library links
# nothing. The programs above it hand it the processor and the digest service instead.
# The report (report/) stands right above it: it includes the core's headers, its own and
# nlohmann-json's, names nothing of a layer above it, and authreport links only the core and
# nlohmann-json. The tool, the library and the tests stand on both.
#
# Included by CMakeLists.txt, it checks at configure time (and the libraries' links once every
# target is known); run as `cmake -DSOURCE_DIR=... -P cmake/CoreLayering.cmake`, it checks the
# sources alone, as the test core_layering does after each edit.
if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.25)
endif()

# layer: the folder checked; below: the folders under it whose headers it may include by "...";
# libraries: the folders of other headers it may include by <...>.
function(authcode_check_layer_sources source_dir layer below libraries)
  # Every other top-level folder is a layer above this one, or a tool around it.
  file(GLOB entries LIST_DIRECTORIES true RELATIVE ${source_dir} ${source_dir}/*)
  set(above)
  foreach(entry IN LISTS entries)
    if(IS_DIRECTORY ${source_dir}/${entry} AND NOT entry STREQUAL layer AND NOT entry IN_LIST below
       AND entry MATCHES "^[A-Za-z][A-Za-z0-9_]*$")
      list(APPEND above ${entry})
    endif()
  endforeach()
  list(JOIN above "|" above_names)
  set(own ${layer} ${below})
  list(JOIN own "|" own_names)

  file(GLOB layer_files ${source_dir}/${layer}/*)
  set(faults)
  foreach(file IN LISTS layer_files)
    cmake_path(RELATIVE_PATH file BASE_DIRECTORY ${source_dir} OUTPUT_VARIABLE name)
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS includes)
      if(line MATCHES "#[ \t]*include[ \t]*\"" AND NOT line MATCHES "#[ \t]*include[ \t]*\"(${own_names})/")
        list(APPEND faults "${name}: ${line}")
      elseif(line MATCHES "#[ \t]*include[ \t]*<(${above_names})/")
        list(APPEND faults "${name}: ${line}")
      elseif(line MATCHES "#[ \t]*include[ \t]*<([A-Za-z0-9_]+)/" AND NOT CMAKE_MATCH_1 IN_LIST libraries)
        list(APPEND faults "${name}: ${line}")
      endif()
    endforeach()
    file(STRINGS ${file} uses REGEX "(^|[^A-Za-z0-9_])(${above_names})::")
    foreach(line IN LISTS uses)
      list(APPEND faults "${name}: ${line}")
    endforeach()
  endforeach()
  if(faults)
    list(JOIN faults "\n  " listed)
    message(FATAL_ERROR "${layer}/ reaches into a layer above it; it may include only the headers "
            "of (${own_names}) by \"...\", standard ones and those of (${libraries}) by <...>, and "
            "name none of (${above_names}):\n  ${listed}")
  endif()
endfunction()

function(authcode_check_core_sources source_dir)
  authcode_check_layer_sources(${source_dir} authcode "" "")
  authcode_check_layer_sources(${source_dir} report authcode nlohmann)
endfunction()

function(authcode_check_core_links)
  get_target_property(links authcore LINK_LIBRARIES)
  get_target_property(interface_links authcore INTERFACE_LINK_LIBRARIES)
  if(links OR interface_links)
    message(FATAL_ERROR "authcore links ${links} ${interface_links}: the core links nothing; "
            "whatever it needs from the system is handed to it by the programs")
  endif()
  get_target_property(links authreport LINK_LIBRARIES)
  get_target_property(interface_links authreport INTERFACE_LINK_LIBRARIES)
  foreach(link IN LISTS links interface_links)
    if(NOT link MATCHES "^(authcore|nlohmann_json::nlohmann_json)$")
      message(FATAL_ERROR "authreport links ${link}: the report links only the core and "
              "nlohmann-json")
    endif()
  endforeach()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  if(NOT SOURCE_DIR)
    message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<project folder> -P ${CMAKE_CURRENT_LIST_FILE}")
  endif()
  authcode_check_core_sources(${SOURCE_DIR})
  message(STATUS "The core and the report include and name nothing above them.")
else()
  authcode_check_core_sources(${PROJECT_SOURCE_DIR})
  # Once every folder has added its targets and links.
  cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL authcode_check_core_links)
endif()

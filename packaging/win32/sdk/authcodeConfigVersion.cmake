# The SDK's version is its header's; a project asking for version 1.x finds any 1.y >= x (the
# interface stays within one major version), for either processor.
file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/../include/authcode.h" _authcode_lines
     REGEX "^#define AUTHCODE_VERSION_(MAJOR|MINOR|PATCH) ")
string(REGEX REPLACE "[^;]*_(MAJOR|MINOR|PATCH) ([0-9]+)" "\\2" PACKAGE_VERSION "${_authcode_lines}")
string(REPLACE ";" "." PACKAGE_VERSION "${PACKAGE_VERSION}")
string(REGEX MATCH "^[0-9]+" _authcode_major "${PACKAGE_VERSION}")
set(PACKAGE_VERSION_COMPATIBLE FALSE)
if(NOT PACKAGE_FIND_VERSION OR (PACKAGE_FIND_VERSION_MAJOR STREQUAL _authcode_major AND
                                NOT PACKAGE_VERSION VERSION_LESS PACKAGE_FIND_VERSION))
  set(PACKAGE_VERSION_COMPATIBLE TRUE)
endif()
if(PACKAGE_FIND_VERSION AND PACKAGE_VERSION VERSION_EQUAL PACKAGE_FIND_VERSION)
  set(PACKAGE_VERSION_EXACT TRUE)
endif()
unset(_authcode_lines)
unset(_authcode_major)

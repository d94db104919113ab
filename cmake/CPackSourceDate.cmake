# Read by cpack before it packs (CPACK_PROJECT_CONFIG_FILE). Every member of the package is dated
# SOURCE_DATE_EPOCH: the environment's, else the time of the sources' last commit, so that the
# same commit packs to the same bytes.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND git -C "${CPACK_AUTHCODE_SOURCE_DIR}" log -1 --format=%ct
                  OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE failed ERROR_QUIET)
  if(failed OR NOT epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH is not set and ${CPACK_AUTHCODE_SOURCE_DIR} is no git "
                        "checkout: set it to the release's time (seconds since 1970)")
  endif()
  set(ENV{SOURCE_DATE_EPOCH} ${epoch})
endif()

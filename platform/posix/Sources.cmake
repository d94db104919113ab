# The POSIX backend of the platform layer: the processor's registers, standard error, the
# library search, and libcrypto bound by name at run time (hence the loader library), so the
# programs start where it is missing.
target_sources(authplatform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CpuidPosix.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FatalReportPosix.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LibrarySearchPosix.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BoundRoutinesPosix.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LibcryptoPosix.cpp)
target_link_libraries(authplatform PUBLIC ${CMAKE_DL_LIBS})

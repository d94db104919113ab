# The same commit gives the same files in any folder at any time (tests/release/reproducible.sh).
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  # No folder of this machine in debug information, assertions or __FILE__: the sources are
  # named from the project's top, generated files from "build". The build folder usually lies
  # inside the sources, so its map is the more specific one and comes last (tried first).
  add_compile_options(
    -ffile-prefix-map=${PROJECT_SOURCE_DIR}/=
    -ffile-prefix-map=${PROJECT_BINARY_DIR}/=build/)
endif()
if(WIN32)
  # The link time would otherwise be written into the PE header.
  add_link_options(LINKER:--no-insert-timestamp)
endif()

# Folders made by an installation (and so in the package) get these rights whatever the umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Run by cpack after it packs (CPACK_POST_BUILD_SCRIPTS): SHA256SUMS beside the packages, in
# the form `sha256sum -c` reads.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  file(SHA256 ${package} sum)
  get_filename_component(name ${package} NAME)
  string(APPEND sums "${sum}  ${name}\n")
endforeach()
file(WRITE ${CPACK_PACKAGE_DIRECTORY}/SHA256SUMS "${sums}")

# Sourced by the Wine tests that run programs from a folder standing for Downloads:
# downloads_folder TAG PREFIX makes $work (removed on exit, with the prefix's wineserver ended),
# uses the Wine prefix $build/PREFIX (kept for the next run) and makes $downloads inside $work.
downloads_folder() {
  work=$(mktemp -d "${TMPDIR:-/tmp}/authcode-$1.XXXXXX")
  export WINEPREFIX=$build/$2
  trap downloads_folder_cleanup EXIT
  downloads=$work/Downloads
  mkdir "$downloads"
}
downloads_folder_cleanup() {
  local status=$?
  wineserver -k 2>/dev/null || true
  rm -rf "$work"
  exit "$status"
}

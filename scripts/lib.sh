# Shared by the scripts: sourced, never run.
#
#   pondel_configure DIR CMAKE_OPTION...   configures the build tree DIR from
#       the source tree in the current folder (-S given among the options for
#       another), unless a configure that finished is there already
#   pondel_quietly WHAT CMD...              runs CMD with its output held back,
#       shown only when CMD fails (WHAT names the step in the message)

# Ninja where it is installed, else CMake's default.
pondel_generator() {
  if command -v ninja >/dev/null 2>&1; then echo Ninja; else echo "Unix Makefiles"; fi
}

pondel_quietly() {
  local what=$1 log status=0
  shift
  log=$(mktemp "${TMPDIR:-/tmp}/pondel-step.XXXXXX")
  "$@" >"$log" 2>&1 || status=$?
  if (( status != 0 )); then
    cat "$log" >&2
    echo "$what failed (status $status)" >&2
  fi
  rm -f "$log"
  return "$status"
}

# A configure that finished leaves its generator's build file beside the
# cache. One that failed (a compiler or tool missing at the time) leaves only
# the cache, which would make every later build fail without configuring
# again: it is removed and the configure runs afresh. A finished tree keeps
# the generator it was made with.
pondel_configure() {
  local dir=$1 generator
  shift
  if [[ -f $dir/CMakeCache.txt ]]; then
    if [[ -f $dir/build.ninja || -f $dir/Makefile ]]; then
      return 0
    fi
    rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
  fi
  generator=$(pondel_generator)
  local source=(-S .)
  for option in "$@"; do [[ $option == -S ]] && source=(); done
  pondel_quietly "configuring $dir" cmake "${source[@]}" -B "$dir" -G "$generator" "$@"
}

# PONDEL_RELEASE=ON makes a release build tree (scripts/release.sh makes one
# per system, in build/release/win32 and build/release/native): the programs
# built reproducibly, their install rules and the packages (release_packages
# .cmake). Included before any target is made, so that every target gets the
# options. The development builds (build/native, build/win32) leave it off and
# keep their options.
option(PONDEL_RELEASE "Build the release: reproducible programs, install rules, packages" OFF)
if(PONDEL_RELEASE)
  if(PONDEL_SANITIZE)
    message(FATAL_ERROR "PONDEL_RELEASE and PONDEL_SANITIZE do not go together")
  endif()
  # No path of the build machine in the programs (__FILE__), and no time
  # stamp in the PE header: two builds of one commit give the same bytes.
  # The Windows programs are stripped as they are linked, because strip
  # writes the time into the PE header; the native ones at install.
  add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
                      -ffile-prefix-map=${PROJECT_BINARY_DIR}=.)
  if(WIN32)
    add_link_options(-s -Wl,--no-insert-timestamp)
  else()
    # Every symbol bound at the start, so that the relocations can be made
    # read-only (Debian's hardening asks for it; dpkg-buildflags gives relro).
    add_link_options(-Wl,-z,now)
  endif()
endif()

# PONDEL_SANITIZE=ON builds the native program, its test programs and its
# unit tests with AddressSanitizer and UndefinedBehaviorSanitizer, stopping at
# the first error, in a build tree of its own; ctest there runs the native
# suite against the sanitized build (scripts/test.sh uses build/asan):
#   cmake -S . -B build/asan -DPONDEL_SANITIZE=ON
# Included before any target is made, so that every target gets the options.
option(PONDEL_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(PONDEL_SANITIZE)
  if(WIN32)
    message(FATAL_ERROR "PONDEL_SANITIZE is for the native build only")
  endif()
  set(PONDEL_SANITIZER_OPTIONS -fsanitize=address,undefined -fno-sanitize-recover=all)
  add_compile_options(${PONDEL_SANITIZER_OPTIONS} -fno-omit-frame-pointer)
  add_link_options(${PONDEL_SANITIZER_OPTIONS})
endif()

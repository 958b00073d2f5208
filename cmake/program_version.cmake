# The program's version: set in one place, the file VERSION at the top of the
# source tree, which the project, the fuzz targets' own project, the scripts
# and the tests all read.
#
# pondel_read_version(VAR): the version from VERSION, into VAR.
# pondel_write_version_header(VERSION DIRECTORY): text/program_version.h
# under DIRECTORY, as the sources and resources read it, and the version as
# Windows writes it: four numbers, the missing ones 0 (PONDEL_VERSION_DOTTED,
# in the caller's scope, for the manifests).
set(PONDEL_VERSION_FILE ${CMAKE_CURRENT_LIST_DIR}/../VERSION)

function(pondel_read_version var)
  file(STRINGS ${PONDEL_VERSION_FILE} version LIMIT_COUNT 1 REGEX "^[0-9]+(\\.[0-9]+)*$")
  if(NOT version)
    message(FATAL_ERROR "${PONDEL_VERSION_FILE} holds no version")
  endif()
  set(${var} ${version} PARENT_SCOPE)
endfunction()

function(pondel_write_version_header version directory)
  string(REPLACE "." ";" parts "${version}.0.0.0")
  list(SUBLIST parts 0 4 parts)
  list(JOIN parts ", " PONDEL_VERSION_NUMBERS)
  list(JOIN parts "." PONDEL_VERSION_DOTTED)
  set(PROJECT_VERSION ${version})
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../src/text/program_version.h.in
    ${directory}/text/program_version.h @ONLY)
  set(PONDEL_VERSION_DOTTED ${PONDEL_VERSION_DOTTED} PARENT_SCOPE)
endfunction()

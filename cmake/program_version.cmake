# The program's version as the sources and resources read it
# (text/program_version.h, written into DIRECTORY/text), and as Windows writes
# it: four numbers, the missing ones 0 (PONDEL_VERSION_DOTTED, in the caller's
# scope, for the manifests). Used by the project and
# by the fuzz targets' own project, which takes the version from the project's
# CMakeLists.txt.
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

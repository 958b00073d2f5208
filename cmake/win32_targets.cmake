# The product, pondel.exe, and the Win32 test programs.

# The Win32 platform layer, in two libraries as on POSIX (native_targets.cmake
# tells why): its reads, linked by both programs, and its actions, linked by
# pondel.exe alone.
add_library(pondel_platform_reads STATIC
  src/platform/win32/reads/profile.cpp
  src/platform/win32/reads/lead_byte.cpp
  src/platform/win32/reads/files.cpp
  src/platform/win32/reads/own_path.cpp
  src/platform/win32/reads/settings_location.cpp
  src/platform/win32/reads/program_lookup.cpp
  src/platform/win32/reads/batch_files.cpp
  ${PONDEL_COMMON_READS}
)
pondel_program_options(pondel_platform_reads)

add_library(pondel_platform_actions STATIC
  src/platform/win32/actions/profile_write.cpp
  src/platform/win32/actions/message.cpp
  src/platform/win32/actions/current_directory.cpp
  src/platform/win32/actions/process.cpp
  src/platform/win32/actions/settings_folder.cpp
  ${PONDEL_COMMON_ACTIONS}
)
pondel_program_options(pondel_platform_actions)

set(PONDEL_STATIC_LINK -static -static-libgcc -static-libstdc++)

add_executable(pondel WIN32
  src/app/win32/winmain.cpp
  src/main/win32/form1.cpp
  src/main/win32/system_error.cpp
  src/main/win32/form_parts.cpp
)
pondel_program_options(pondel)
pondel_link(pondel pondel_portable pondel_platform_actions pondel_platform_reads)
target_link_options(pondel PRIVATE ${PONDEL_STATIC_LINK})

# pondel.exe's icon, manifest and version information, compiled by windres.
# A library of their own keeps the C++ options of the program away from
# windres; the files that pondel.rc pulls in are named, as windres reports no
# dependencies. The manifest and the version header are written into the build
# tree with the program's version; windres finds them on its include path.
enable_language(RC)
set(PONDEL_RESOURCES ${PROJECT_SOURCE_DIR}/src/main/win32/resources)
configure_file(${PONDEL_RESOURCES}/pondel.manifest.in ${PONDEL_GENERATED_DIR}/pondel.manifest
  @ONLY)
add_library(pondel_resources OBJECT ${PONDEL_RESOURCES}/pondel.rc)
target_include_directories(pondel_resources PRIVATE ${PONDEL_GENERATED_DIR})
set_source_files_properties(${PONDEL_RESOURCES}/pondel.rc PROPERTIES OBJECT_DEPENDS
  "${PONDEL_RESOURCES}/pondel.ico;${PONDEL_GENERATED_DIR}/pondel.manifest;${PONDEL_RESOURCES}/version.h;${PONDEL_GENERATED_DIR}/text/program_version.h;${PONDEL_RESOURCES}/resource_ids.h")
target_link_libraries(pondel PRIVATE pondel_resources)

include(cmake/check_targets.cmake)

add_subdirectory(tests/tools/win32)

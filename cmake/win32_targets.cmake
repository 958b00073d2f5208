# The product, pondel.exe, and the Win32 test programs.
add_library(pondel_platform_win32 STATIC
  src/platform/win32/profile.cpp
  src/platform/win32/profile_write.cpp
  src/platform/win32/lead_byte.cpp
  src/platform/win32/message.cpp
  src/platform/win32/files.cpp
  src/platform/win32/current_directory.cpp
  src/platform/win32/process.cpp
  src/platform/common/memory.cpp
  src/platform/common/no_observer.cpp
)
pondel_program_options(pondel_platform_win32)

set(PONDEL_STATIC_LINK -static -static-libgcc -static-libstdc++)

add_executable(pondel WIN32
  src/app/win32/winmain.cpp
  src/app/win32/own_path.cpp
  src/main/win32/form1.cpp
  src/main/win32/system_error.cpp
  src/main/win32/form_parts.cpp
)
pondel_program_options(pondel)
target_link_libraries(pondel PRIVATE pondel_portable pondel_platform_win32)
target_link_options(pondel PRIVATE ${PONDEL_STATIC_LINK})

# pondel.exe's icon, manifest and version information, compiled by windres.
# A library of their own keeps the C++ options of the program away from
# windres; the files that pondel.rc pulls in are named, as windres reports no
# dependencies.
enable_language(RC)
set(PONDEL_RESOURCES ${PROJECT_SOURCE_DIR}/src/main/win32/resources)
add_library(pondel_resources OBJECT ${PONDEL_RESOURCES}/pondel.rc)
set_source_files_properties(${PONDEL_RESOURCES}/pondel.rc PROPERTIES OBJECT_DEPENDS
  "${PONDEL_RESOURCES}/pondel.ico;${PONDEL_RESOURCES}/pondel.manifest;${PONDEL_RESOURCES}/version.h;${PONDEL_RESOURCES}/resource_ids.h")
target_link_libraries(pondel PRIVATE pondel_resources)

include(cmake/check_targets.cmake)

add_subdirectory(tests/tools/win32)

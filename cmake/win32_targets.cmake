# The product, pondel.exe, and the Win32 test programs.

# The Win32 platform layer, in two libraries as on POSIX (native_targets.cmake
# tells why): its reads, linked by both programs, and its actions, linked by
# pondel.exe alone.
add_library(pondel_platform_reads STATIC
  src/platform/win32/reads/profile.cpp
  src/platform/win32/reads/lead_byte.cpp
  src/platform/win32/reads/files.cpp
  src/platform/win32/reads/own_path.cpp
  ${PONDEL_COMMON_READS}
)
pondel_program_options(pondel_platform_reads)

add_library(pondel_platform_actions STATIC
  src/platform/win32/actions/profile_write.cpp
  src/platform/win32/actions/message.cpp
  src/platform/win32/actions/current_directory.cpp
  src/platform/win32/actions/process.cpp
  ${PONDEL_COMMON_ACTIONS}
)
pondel_program_options(pondel_platform_actions)

set(PONDEL_STATIC_LINK -static -static-libgcc -static-libstdc++)

add_executable(pondel WIN32
  src/app/win32/winmain.cpp
  src/main/win32/form1.cpp
  src/main/win32/form_window.cpp
  src/main/win32/form_timer.cpp
  src/main/win32/system_error.cpp
  src/main/win32/form_parts.cpp
)
pondel_program_options(pondel)
pondel_link(pondel pondel_portable pondel_platform_actions pondel_platform_reads)
target_link_options(pondel PRIVATE ${PONDEL_STATIC_LINK})
pondel_separate_debug(pondel)

# The window system (user32, and gdi32 for the splash's font) is loaded only
# when the form first needs its window: a run that shows nothing starts its
# programs without it. Delay-import libraries made from the toolchain's import
# libraries come before them on the link line.
function(pondel_delay_import target)
  foreach(dll ${ARGN})
    find_library(PONDEL_${dll}_IMPORT_LIBRARY NAMES lib${dll}.a REQUIRED)
    set(library ${PROJECT_BINARY_DIR}/delay_imports/lib${dll}_delay.a)
    add_custom_command(OUTPUT ${library}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/delay_imports
      COMMAND ${CMAKE_COMMAND} -DDLL=${dll} -DIMPORT_LIBRARY=${PONDEL_${dll}_IMPORT_LIBRARY}
        -DOUTPUT=${library} -DNM=${CMAKE_NM} -DDLLTOOL=${CMAKE_DLLTOOL}
        -DOBJCOPY=${CMAKE_OBJCOPY} -P ${PROJECT_SOURCE_DIR}/cmake/delay_import.cmake
      DEPENDS ${PROJECT_SOURCE_DIR}/cmake/delay_import.cmake ${PONDEL_${dll}_IMPORT_LIBRARY}
      COMMENT "Delay-import library for ${dll}")
    add_custom_target(${target}_delay_${dll} DEPENDS ${library})
    add_dependencies(${target} ${target}_delay_${dll})
    target_link_libraries(${target} PRIVATE ${library})
  endforeach()
endfunction()
pondel_delay_import(pondel user32 gdi32)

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

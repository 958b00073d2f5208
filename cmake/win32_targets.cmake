# The product, pondel.exe, and the Win32 test programs, for 32-bit Windows
# (mingw-i686.cmake, build/win32) or x64 (mingw-x86_64.cmake, build/win64)
# from the same sources.

# What the two differ in: C names take a leading underscore on x86 and none on
# x64 (delay_import.cmake reads them), and each manifest names its program's
# architecture (Windows refuses to start a program whose manifest names
# another).
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(PONDEL_SYMBOL_PREFIX _)
  set(PONDEL_PROCESSOR_ARCHITECTURE x86)
else()
  set(PONDEL_SYMBOL_PREFIX "")
  set(PONDEL_PROCESSOR_ARCHITECTURE amd64)
endif()

# The Win32 platform layer, in two sets of objects as on POSIX
# (native_targets.cmake tells why): its reads, linked by both programs, and
# its actions, linked by pondel.exe alone.
add_library(pondel_platform_reads OBJECT
  src/platform/win32/reads/profile.cpp
  src/platform/win32/reads/code_page.cpp
  src/platform/win32/reads/program_arguments.cpp
  src/platform/win32/reads/system_places.cpp
  src/platform/win32/reads/files.cpp
  src/platform/win32/reads/wide_text.cpp
  ${PONDEL_COMMON_READS}
)
pondel_program_options(pondel_platform_reads)
target_link_libraries(pondel_platform_reads PUBLIC pondel_profile pondel_text)

add_library(pondel_platform_actions OBJECT
  src/platform/win32/actions/settings_write.cpp
  src/platform/win32/actions/message.cpp
  src/platform/win32/actions/process.cpp
  src/platform/win32/actions/current_directory.cpp
  ${PONDEL_COMMON_ACTIONS}
)
pondel_program_options(pondel_platform_actions)
target_link_libraries(pondel_platform_actions PUBLIC pondel_text)

set(PONDEL_STATIC_LINK -static -static-libgcc -static-libstdc++)

# The shell: the main form and its parts, shared by the two programs, as
# objects (the portable code calls the form, and the form runs the portable
# code). The entry is each program's own source.
add_library(pondel_shell OBJECT
  src/form/win32/main_form.cpp
  src/form/win32/form_window.cpp
  src/form/win32/form_timer.cpp
  src/form/win32/system_error.cpp
  src/form/win32/form_parts.cpp
)
pondel_program_options(pondel_shell)
set(PONDEL_WINDOWS_ENTRY ${PROJECT_SOURCE_DIR}/src/entry/win32/winmain.cpp)

# The window system (user32, and gdi32 for the splash's font) is loaded only
# when the form first needs its window: a run that shows nothing starts its
# programs without it. Delay-import libraries made from the toolchain's import
# libraries come before them on the link line.
foreach(dll user32 gdi32)
  find_library(PONDEL_${dll}_IMPORT_LIBRARY NAMES lib${dll}.a REQUIRED)
  set(PONDEL_${dll}_DELAY_LIBRARY ${PROJECT_BINARY_DIR}/delay_imports/lib${dll}_delay.a)
  add_custom_command(OUTPUT ${PONDEL_${dll}_DELAY_LIBRARY}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/delay_imports
    COMMAND ${CMAKE_COMMAND} -DDLL=${dll} -DIMPORT_LIBRARY=${PONDEL_${dll}_IMPORT_LIBRARY}
      -DOUTPUT=${PONDEL_${dll}_DELAY_LIBRARY} -DNM=${CMAKE_NM} -DDLLTOOL=${CMAKE_DLLTOOL}
      -DOBJCOPY=${CMAKE_OBJCOPY} -DSYMBOL_PREFIX=${PONDEL_SYMBOL_PREFIX}
      -P ${PROJECT_SOURCE_DIR}/cmake/delay_import.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/cmake/delay_import.cmake ${PONDEL_${dll}_IMPORT_LIBRARY}
    COMMENT "Delay-import library for ${dll}")
  add_custom_target(pondel_delay_${dll} DEPENDS ${PONDEL_${dll}_DELAY_LIBRARY})
endforeach()

# The tables go where delay_import_tables.ld puts them.
set(PONDEL_DELAY_IMPORT_SCRIPT ${PROJECT_SOURCE_DIR}/cmake/delay_import_tables.ld)
function(pondel_delay_import target)
  foreach(dll ${ARGN})
    add_dependencies(${target} pondel_delay_${dll})
    target_link_libraries(${target} PRIVATE ${PONDEL_${dll}_DELAY_LIBRARY})
  endforeach()
  target_link_options(${target} PRIVATE -Wl,-T,${PONDEL_DELAY_IMPORT_SCRIPT})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PONDEL_DELAY_IMPORT_SCRIPT})
endfunction()

# The fixed texts in UTF-8, for the programs that run in the UTF-8 code page.
add_library(pondel_texts_utf8 STATIC ${PONDEL_FIXED_TEXTS})
pondel_program_options(pondel_texts_utf8)
target_compile_options(pondel_texts_utf8 PRIVATE -finput-charset=UTF-8 -fexec-charset=UTF-8)
target_compile_definitions(pondel_texts_utf8 PRIVATE PONDEL_FIXED_TEXT_CODE_PAGE=65001)

# The programs' icon, manifest and version information, compiled by windres
# from pondel.rc, once per program. A library of their own keeps the C++
# options of the program away from windres; the files that pondel.rc pulls in
# are named, as windres reports no dependencies. Each program's manifest is
# made from pondel.manifest.in in the build tree, with the program's version;
# windres finds it and the version header on its include path.
enable_language(RC)
set(PONDEL_RESOURCES ${PROJECT_SOURCE_DIR}/src/form/win32/resources)
set_source_files_properties(${PONDEL_RESOURCES}/pondel.rc PROPERTIES OBJECT_DEPENDS
  "${PONDEL_RESOURCES}/pondel.ico;${PONDEL_RESOURCES}/pondel.manifest.in;${PONDEL_RESOURCES}/version.h;${PONDEL_GENERATED_DIR}/text/program_version.h;${PONDEL_RESOURCES}/resource_ids.h")

# The manifest setting that makes a program run in the UTF-8 code page.
set(PONDEL_UTF8_CODE_PAGE_SETTING
  "\n      <activeCodePage xmlns=\"http://schemas.microsoft.com/SMI/2019/WindowsSettings\">UTF-8</activeCodePage>")

# pondel_manifest_resources(NAME RC ASSEMBLY CODE_PAGE_SETTING): the object
# library NAME_resources of the resource script RC, which finds its program's
# manifest as "program.manifest", written from pondel.manifest.in with that
# assembly name and code-page setting, and its names (NAME, NAME.exe) in
# "program_names.h".
function(pondel_manifest_resources name rc assembly code_page_setting)
  set(PONDEL_ASSEMBLY_NAME ${assembly})
  set(PONDEL_ACTIVE_CODE_PAGE "${code_page_setting}")
  set(manifest_dir ${PONDEL_GENERATED_DIR}/${name})
  configure_file(${PONDEL_RESOURCES}/pondel.manifest.in ${manifest_dir}/program.manifest @ONLY)
  file(CONFIGURE OUTPUT ${manifest_dir}/program_names.h CONTENT
    "#define PONDEL_INTERNAL_NAME \"${name}\"\n#define PONDEL_ORIGINAL_FILENAME \"${name}.exe\"\n")
  add_library(${name}_resources OBJECT ${rc})
  target_include_directories(${name}_resources PRIVATE ${manifest_dir} ${PONDEL_GENERATED_DIR})
  # The resource script is compiled again when a manifest made from it
  # changes (the script is shared, so it waits for each of them).
  set_property(SOURCE ${rc} APPEND PROPERTY OBJECT_DEPENDS ${manifest_dir}/program.manifest)
endfunction()

# pondel_windows_program(NAME TEXTS ASSEMBLY CODE_PAGE_SETTING): NAME.exe in the build tree
# with the fixed texts TEXTS and a manifest of that assembly name and setting.
function(pondel_windows_program name texts assembly code_page_setting)
  pondel_manifest_resources(${name} ${PONDEL_RESOURCES}/pondel.rc ${assembly}
    "${code_page_setting}")
  add_executable(${name} WIN32 ${PONDEL_WINDOWS_ENTRY})
  pondel_program_options(${name})
  target_link_libraries(${name} PRIVATE pondel_shell pondel_platform_reads
    pondel_platform_actions ${name}_resources pondel_portable ${texts})
  target_link_options(${name} PRIVATE ${PONDEL_STATIC_LINK})
  pondel_delay_import(${name} user32 gdi32)
  pondel_separate_debug(${name})
endfunction()

pondel_windows_program(pondel pondel_texts_shift_jis Pondel.Pondel "")
pondel_windows_program(pondel-utf8 pondel_texts_utf8 Pondel.PondelUtf8
  "${PONDEL_UTF8_CODE_PAGE_SETTING}")

include(cmake/check_targets.cmake)

# The programs the Wine tests drive; a release tree builds only what it ships.
if(NOT PONDEL_RELEASE)
  add_subdirectory(tests/tools/win32)
endif()

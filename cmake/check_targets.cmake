# pondel-check, built beside Pondel: build/native/pondel-check and
# build/win32/pondel-check.exe (a console program). It runs the real portable
# code on the real reads of its system's platform layer and, in place of the
# actions, the recording platform of src/check/recording (starts, changes of
# directory, dialogs, the settings write, the main form, the observer).
# Included by native_targets.cmake and win32_targets.cmake.

# The recording platform: the actions of platform.h, recorded instead of done
# (objects, as a platform's are: native_targets.cmake).
add_library(pondel_check_recording OBJECT
  src/check/recording/recording.cpp
  src/check/recording/observer.cpp
  src/check/recording/dialogs.cpp
  src/check/recording/shell.cpp
  src/check/recording/starts.cpp
)
pondel_program_options(pondel_check_recording)

if(WIN32)
  set(PONDEL_CHECK_ENTRY ${PROJECT_SOURCE_DIR}/src/check/win32/main.cpp)
  set(PONDEL_CHECK_SYSTEM
    src/check/win32/directories.cpp
    src/check/win32/opened_file.cpp
    src/check/win32/text_conversion.cpp
  )
else()
  set(PONDEL_CHECK_ENTRY ${PROJECT_SOURCE_DIR}/src/check/posix/main.cpp)
  set(PONDEL_CHECK_SYSTEM
    src/check/posix/directories.cpp
    src/check/posix/opened_file.cpp
    src/check/posix/text_conversion.cpp
  )
endif()

# The check's own texts, in UTF-8 in every check program: their lookup, the
# tables of po/pondel-check/*.po and the wordings made of them. Pondel links
# none of them.
set(PONDEL_CHECK_TABLES ${PONDEL_GENERATED_DIR}/check/texts/check_catalogues.cpp)
pondel_catalogue_tables(${PROJECT_SOURCE_DIR} pondel-check
  ${PROJECT_SOURCE_DIR}/src/check/texts/check_texts.def ${PROJECT_SOURCE_DIR}/po/pondel-check
  ${PONDEL_CHECK_TABLES})
add_library(pondel_check_texts STATIC
  src/check/texts/check_texts.cpp
  src/check/texts/wording.cpp
  ${PONDEL_CHECK_TABLES}
)
pondel_program_options(pondel_check_texts)

# The check's work, shared by the check programs: each is its system's entry
# with this, and the fixed texts of the Pondel it stands in for.
add_library(pondel_check_core STATIC
  src/check/run_check.cpp
  src/check/check_request.cpp
  src/check/settings_file.cpp
  src/check/json_text.cpp
  src/check/output_stream.cpp
  src/check/show_states.cpp
  src/check/explain/mode.cpp
  src/check/explain/explanation.cpp
  src/check/explain/text_output.cpp
  src/check/explain/json_output.cpp
  src/check/findings/mode.cpp
  src/check/findings/known_names.cpp
  src/check/findings/findings.cpp
  src/check/findings/find_names.cpp
  src/check/findings/find_patterns.cpp
  src/check/findings/find_commands.cpp
  src/check/findings/find_program_keys.cpp
  src/check/findings/find_encoding.cpp
  src/check/findings/find_ownership.cpp
  src/check/findings/output.cpp
  src/check/texts/wording_output.cpp
  ${PONDEL_CHECK_SYSTEM}
)
pondel_program_options(pondel_check_core)

# pondel_check_program(NAME TEXTS): build/*/NAME
function(pondel_check_program name texts)
  add_executable(${name} ${PONDEL_CHECK_ENTRY})
  pondel_program_options(${name})
  target_link_libraries(${name} PRIVATE pondel_check_recording pondel_platform_reads
    pondel_check_core pondel_check_analysis pondel_check_texts pondel_portable ${texts})
  if(WIN32)
    target_link_options(${name} PRIVATE ${PONDEL_STATIC_LINK})
  endif()
  pondel_separate_debug(${name})
endfunction()

pondel_check_program(pondel-check pondel_texts_shift_jis)
if(WIN32)
  # The check for pondel-utf8.exe runs in the UTF-8 code page too: its manifest
  # asks for it, as pondel-utf8.exe's does.
  pondel_manifest_resources(pondel-check-utf8 src/check/win32/check_utf8.rc Pondel.CheckUtf8
    "${PONDEL_UTF8_CODE_PAGE_SETTING}")
  pondel_check_program(pondel-check-utf8 pondel_texts_utf8)
  target_link_libraries(pondel-check-utf8 PRIVATE pondel-check-utf8_resources)
endif()

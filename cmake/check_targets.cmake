# pondel-check, built beside Pondel: build/native/pondel-check and
# build/win32/pondel-check.exe (a console program). It runs the real portable
# code on the real reads of its system's platform layer and, in place of the
# actions, the recording platform of src/check/recording (starts, changes of
# directory, dialogs, the settings write, the main form, the observer).
# Included by native_targets.cmake and win32_targets.cmake.

# The check's own analysis, which calls the system only through platform.h:
# the unit tests link it with the fake platform.
add_library(pondel_check_analysis STATIC
  src/check/findings/mask_language.cpp
  src/check/findings/nearest_name.cpp
  src/check/pondel_beside.cpp
)
pondel_program_options(pondel_check_analysis)

# The recording platform: the actions of platform.h, recorded instead of done.
add_library(pondel_check_recording STATIC
  src/check/recording/recording.cpp
  src/check/recording/observer.cpp
  src/check/recording/dialogs.cpp
  src/check/recording/shell.cpp
  src/check/recording/starts.cpp
)
pondel_program_options(pondel_check_recording)

if(WIN32)
  set(PONDEL_CHECK_SYSTEM
    src/check/win32/main.cpp
    src/check/win32/directories.cpp
    src/check/win32/program_search.cpp
    src/check/win32/text_conversion.cpp
    src/check/win32/joined_path.cpp
  )
else()
  set(PONDEL_CHECK_SYSTEM
    src/check/posix/main.cpp
    src/check/posix/directories.cpp
    src/check/posix/program_search.cpp
    src/check/posix/text_conversion.cpp
  )
endif()

add_executable(pondel-check
  src/check/run_check.cpp
  src/check/check_request.cpp
  src/check/settings_file.cpp
  src/check/json_text.cpp
  src/check/show_states.cpp
  src/check/explain/mode.cpp
  src/check/explain/explanation.cpp
  src/check/explain/text_output.cpp
  src/check/explain/json_output.cpp
  src/check/findings/mode.cpp
  src/check/findings/settings_lines.cpp
  src/check/findings/known_names.cpp
  src/check/findings/findings.cpp
  src/check/findings/find_names.cpp
  src/check/findings/find_patterns.cpp
  src/check/findings/find_commands.cpp
  src/check/findings/find_program_keys.cpp
  src/check/findings/output.cpp
  ${PONDEL_CHECK_SYSTEM}
)
pondel_program_options(pondel-check)
pondel_link(pondel-check pondel_check_analysis pondel_check_recording pondel_platform_reads
  pondel_profile pondel_portable)
if(WIN32)
  target_link_options(pondel-check PRIVATE ${PONDEL_STATIC_LINK})
endif()
pondel_separate_debug(pondel-check)

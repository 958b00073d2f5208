# pondel-check, built beside Pondel: build/native/pondel-check and
# build/win32/pondel-check.exe (a console program). It runs the real portable
# code on the real reads of its system's platform layer (profile reads, file
# services, lead bytes, memory) and, in place of the actions, the recording
# platform of src/check (starts, changes of directory, dialogs, the settings
# write, the main form). Included by native_targets.cmake and
# win32_targets.cmake.

# The check's own analysis, which calls the system only through platform.h:
# the unit tests link it with the fake platform.
add_library(pondel_check_analysis STATIC
  src/check/mask_language.cpp
  src/check/nearest_name.cpp
  src/check/pondel_beside.cpp
)
pondel_program_options(pondel_check_analysis)
target_link_libraries(pondel_check_analysis PUBLIC pondel_portable)

if(WIN32)
  # The line reader is the profile engine's grammar, which is that of the
  # Win32 profile functions; its code is portable.
  add_library(pondel_check_reads OBJECT
    src/platform/win32/profile.cpp
    src/platform/win32/lead_byte.cpp
    src/platform/win32/files.cpp
    src/platform/common/memory.cpp
    src/platform/posix/ini_file.cpp
  )
  set(PONDEL_CHECK_SYSTEM
    src/check/win32/main.cpp
    src/check/win32/directories.cpp
    src/check/win32/program_search.cpp
    src/check/win32/text_conversion.cpp
    src/check/win32/joined_path.cpp
    src/app/win32/own_path.cpp
  )
else()
  # The POSIX profile reads keep the file they read, with an index of its
  # keys, while its watch tells it is unchanged: the check needs both too.
  add_library(pondel_check_reads OBJECT
    src/platform/posix/profile.cpp
    src/platform/posix/profile_file.cpp
    src/platform/posix/ini_file.cpp
    src/platform/posix/ini_index.cpp
    src/platform/posix/file_watch.cpp
    src/platform/posix/lead_byte.cpp
    src/platform/posix/files.cpp
    src/platform/posix/own_path.cpp
    src/platform/posix/convert_text.cpp
    src/platform/common/memory.cpp
  )
  set(PONDEL_CHECK_SYSTEM
    src/check/posix/main.cpp
    src/check/posix/directories.cpp
    src/check/posix/program_search.cpp
    src/check/posix/text_conversion.cpp
  )
endif()
pondel_program_options(pondel_check_reads)

add_executable(pondel-check
  src/check/recording.cpp
  src/check/recorded_observer.cpp
  src/check/recorded_dialogs.cpp
  src/check/recorded_shell.cpp
  src/check/recorded_starts.cpp
  src/check/explanation.cpp
  src/check/explain_run.cpp
  src/check/explain_text.cpp
  src/check/explain_json.cpp
  src/check/json_text.cpp
  src/check/show_states.cpp
  src/check/check_request.cpp
  src/check/settings_file.cpp
  src/check/settings_lines.cpp
  src/check/known_names.cpp
  src/check/findings.cpp
  src/check/find_names.cpp
  src/check/find_patterns.cpp
  src/check/find_commands.cpp
  src/check/find_program_keys.cpp
  src/check/findings_output.cpp
  src/check/check_settings.cpp
  src/check/run_check.cpp
  ${PONDEL_CHECK_SYSTEM}
  $<TARGET_OBJECTS:pondel_check_reads>
)
pondel_program_options(pondel-check)
target_link_libraries(pondel-check PRIVATE pondel_check_analysis pondel_portable)
if(WIN32)
  target_link_options(pondel-check PRIVATE ${PONDEL_STATIC_LINK})
endif()

# The native program, build/native/pondel, on the POSIX platform layer.
#
# The layer comes as two sets of objects. Its reads have no effect outside the
# process (profile reads, files, lead bytes, memory, the program's own path,
# the places programs and settings are found in, character set conversion):
# both programs link them. Its actions change something (dialogs, process
# start, current directory, the profile write, the settings folder, the
# observer that tells no one): pondel links them, and pondel-check links its
# recording platform in their place. Objects, not archives: they implement
# the seam that the portable libraries call, and call those libraries in turn.
add_library(pondel_platform_reads OBJECT
  src/platform/posix/reads/profile.cpp
  src/platform/posix/reads/profile_file.cpp
  src/platform/posix/reads/profile_lock.cpp
  src/platform/posix/reads/profile_encoding.cpp
  src/platform/posix/reads/profile_answer_cache.cpp
  src/platform/posix/reads/file_watch.cpp
  src/platform/posix/reads/files.cpp
  src/platform/posix/reads/code_page.cpp
  src/platform/posix/reads/system_places.cpp
  src/platform/posix/reads/session.cpp
  src/platform/posix/reads/desktop_applications.cpp
  src/platform/posix/reads/convert_text.cpp
  src/platform/posix/reads/terminal_text.cpp
  ${PONDEL_COMMON_READS}
)
pondel_program_options(pondel_platform_reads)
target_link_libraries(pondel_platform_reads PUBLIC pondel_profile pondel_text)

add_library(pondel_platform_actions OBJECT
  src/platform/posix/actions/profile_write.cpp
  src/platform/posix/actions/profile_target.cpp
  src/platform/posix/actions/profile_change.cpp
  src/platform/posix/actions/profile_create.cpp
  src/platform/posix/actions/profile_rewrite.cpp
  src/platform/posix/actions/held_signals.cpp
  src/platform/posix/actions/message.cpp
  src/platform/posix/actions/desktop_dialog.cpp
  src/platform/posix/actions/display_answer.cpp
  src/platform/posix/actions/process.cpp
  src/platform/posix/actions/current_directory.cpp
  src/platform/posix/actions/settings_folder.cpp
  ${PONDEL_COMMON_ACTIONS}
)
pondel_program_options(pondel_platform_actions)
target_link_libraries(pondel_platform_actions PUBLIC pondel_profile pondel_text)

add_executable(pondel
  src/entry/posix/main.cpp
  src/form/posix/main_form.cpp
)
pondel_program_options(pondel)
target_link_libraries(pondel PRIVATE pondel_platform_reads pondel_platform_actions
  pondel_portable pondel_texts_shift_jis)
pondel_separate_debug(pondel)

include(cmake/check_targets.cmake)

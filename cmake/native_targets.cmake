# The native program, build/native/pondel, on the POSIX platform layer.
add_library(pondel_platform_posix STATIC
  src/platform/posix/profile.cpp
  src/platform/posix/profile_file.cpp
  src/platform/posix/profile_write.cpp
  src/platform/posix/ini_file.cpp
  src/platform/posix/ini_index.cpp
  src/platform/posix/file_watch.cpp
  src/platform/posix/lead_byte.cpp
  src/platform/posix/message.cpp
  src/platform/posix/convert_text.cpp
  src/platform/posix/files.cpp
  src/platform/posix/current_directory.cpp
  src/platform/posix/process.cpp
  src/platform/posix/own_path.cpp
  src/platform/common/memory.cpp
  src/platform/common/no_observer.cpp
)
pondel_program_options(pondel_platform_posix)
# The process start reads command lines with the portable splitter.
target_link_libraries(pondel_platform_posix PRIVATE pondel_portable)

add_executable(pondel
  src/app/posix/main.cpp
  src/main/posix/form1.cpp
)
pondel_program_options(pondel)
target_link_libraries(pondel PRIVATE pondel_portable pondel_platform_posix)

include(cmake/check_targets.cmake)

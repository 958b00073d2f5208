# The product, pondel.exe, and the Win32 test programs.
add_library(pondel_platform_win32 STATIC
  src/platform/win32/profile.cpp
  src/platform/win32/lead_byte.cpp
  src/platform/win32/message.cpp
  src/platform/common/memory.cpp
)
pondel_program_options(pondel_platform_win32)

set(PONDEL_STATIC_LINK -static -static-libgcc -static-libstdc++)

add_executable(pondel WIN32
  src/app/win32/winmain.cpp
  src/app/win32/own_path.cpp
  src/main/win32/form1.cpp
  src/main/win32/system_error.cpp
)
pondel_program_options(pondel)
target_link_libraries(pondel PRIVATE pondel_portable pondel_platform_win32)
target_link_options(pondel PRIVATE ${PONDEL_STATIC_LINK})

add_subdirectory(tests/tools/win32)

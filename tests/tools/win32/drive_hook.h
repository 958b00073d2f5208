// drive_icon_hook.dll, loaded by the test tools that read another process's
// windows from inside it (dialog_driver.cpp, setup_pages.cpp): the DLL
// beside the tool, and its hook procedure.
#ifndef PONDEL_TESTS_TOOLS_WIN32_DRIVE_HOOK_H
#define PONDEL_TESTS_TOOLS_WIN32_DRIVE_HOOK_H

#include <windows.h>

#include <string>

struct DriveHook {
  HMODULE module = nullptr;
  HOOKPROC procedure = nullptr;  // null when the DLL or its hook is not there
  std::string path;              // the DLL's path, for a message
};

inline DriveHook LoadDriveHook() {
  DriveHook hook;
  char path[MAX_PATH];
  DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
  hook.path = std::string(path, length < sizeof path ? length : 0);
  hook.path = hook.path.substr(0, hook.path.find_last_of("\\/") + 1) + "drive_icon_hook.dll";
  hook.module = LoadLibraryA(hook.path.c_str());
  if (hook.module) {
    hook.procedure = reinterpret_cast<HOOKPROC>(
        reinterpret_cast<void*>(GetProcAddress(hook.module, "DriveIconHook")));
  }
  return hook;
}

#endif

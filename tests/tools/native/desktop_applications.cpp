// desktop_applications: prints the desktop's applications for text files as
// the native platform layer reads them (DesktopTextApplications), one JSON
// object a line, in their order: id, exec, entryPath, name, icon (each as the
// hex of its bytes) and terminal.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../json_hex.h"
#include "platform/platform.h"

int main() {
  int count = 0;
  DesktopApplication* applications = DesktopTextApplications(&count);
  for (int i = 0; i < count; ++i) {
    const DesktopApplication& a = applications[i];
    std::printf("{\"id\": %s, \"exec\": %s, \"entryPath\": %s, \"name\": %s, \"icon\": %s, "
                "\"terminal\": %s}\n",
                JsonHex(a.id).c_str(), JsonHex(a.exec).c_str(), JsonHex(a.entryPath).c_str(),
                JsonHex(a.name).c_str(), JsonHex(a.icon).c_str(), a.terminal ? "true" : "false");
  }
  std::free(applications);
  return 0;
}

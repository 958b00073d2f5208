// probe: the program that the test settings have the native Pondel start. It
// appends one JSON line to the file named by PONDEL_PROBE_LOG telling how it
// was started: its own file (/proc/self/exe, so a test can tell which of two
// copies ran), its argument vector (as the starter split it), its current
// directory, its environment and its process id, then exits 0 at once. The fields are those of
// the Win32 probe; a raw command line and a start-up show state do not exist
// here and are null. Texts are written as hex of their bytes. The line goes out
// in a single append-mode write, so probes started at the same time never mix
// their lines.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "../json_hex.h"

extern char** environ;

namespace {

std::string CurrentDirectory() {
  std::string out(4096, '\0');
  while (!getcwd(&out[0], out.size())) {
    if (out.size() > (1u << 20)) return std::string();
    out.resize(out.size() * 2);
  }
  out.resize(out.find('\0'));
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const char* path = std::getenv("PONDEL_PROBE_LOG");
  if (!path || !*path) return 1;

  std::string line = "{\"platform\":\"posix\",\"pid\":";
  line += std::to_string(getpid());
  char module[4096] = "";
  ssize_t length = readlink("/proc/self/exe", module, sizeof module - 1);
  module[length > 0 ? length : 0] = '\0';
  line += ",\"module\":";
  line += JsonHex(module);
  line += ",\"command_line\":null,\"argv\":[";
  for (int i = 0; i < argc; ++i) {
    if (i) line += ',';
    line += JsonHex(argv[i]);
  }
  line += "],\"cwd\":";
  line += JsonHex(CurrentDirectory());
  line += ",\"environment\":[";
  for (char** entry = environ; *entry; ++entry) {
    if (entry != environ) line += ',';
    line += JsonHex(*entry);
  }
  line += "]";
  line += ",\"uses_show_window\":null,\"show_window\":null}\n";

  int log = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (log < 0) return 1;
  ssize_t written = write(log, line.data(), line.size());
  close(log);
  return written == static_cast<ssize_t>(line.size()) ? 0 : 1;
}

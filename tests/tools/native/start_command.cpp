// start_command: starts its first argument as a command line as the program
// starts the commands it builds (the launcher's program choice, then the
// native platform layer's StartProcess), and prints "STARTED ZOMBIES": how many starts succeeded, and how many
// of the started programs had ended without being collected when the last
// start returned. An optional second argument starts the command that many
// times. Started programs inherit its standard output, so a caller that reads
// that output to its end has waited for them too.
#include <dirent.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dispatch/program_choice.h"
#include "platform/platform.h"

namespace {

// Children of this process that are zombies, from /proc/PID/stat:
// "pid (name) state ppid ...", where the name may hold any byte.
int CountZombieChildren() {
  DIR* processes = opendir("/proc");
  if (!processes) return -1;
  int zombies = 0;
  while (dirent* entry = readdir(processes)) {
    char path[300];
    std::snprintf(path, sizeof path, "/proc/%s/stat", entry->d_name);
    FILE* file = std::fopen(path, "re");
    if (!file) continue;
    char stat[1024];
    size_t length = std::fread(stat, 1, sizeof stat - 1, file);
    std::fclose(file);
    stat[length] = '\0';
    const char* nameEnd = std::strrchr(stat, ')');
    char state = 0;
    long parent = 0;
    if (nameEnd && std::sscanf(nameEnd + 1, " %c %ld", &state, &parent) == 2 &&
        state == 'Z' && parent == static_cast<long>(getpid())) {
      ++zombies;
    }
  }
  closedir(processes);
  return zombies;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: start_command COMMAND_LINE [COUNT]\n");
    return 2;
  }
  // The lead-byte test follows the locale, as in the program.
  std::setlocale(LC_ALL, "");
  long count = argc == 3 ? std::strtol(argv[2], nullptr, 10) : 1;
  long started = 0;
  for (long i = 0; i < count; ++i) {
    ProgramChoice choice;
    ChooseProgramToStart(argv[0], argv[1], {0, 0}, &choice);
    started += choice.account.found == kProgramFound && StartProcess(choice.start, -1);
    ReleaseProgramChoice(&choice);
  }
  std::printf("%ld %d\n", started, CountZombieChildren());
  return 0;
}

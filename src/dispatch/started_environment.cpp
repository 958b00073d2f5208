// The mark of a Pondel's start (started_environment.h).
#include "dispatch/started_environment.h"

#include <cstdlib>
#include <cstring>

#include "platform/platform.h"

namespace {

constexpr char kStartedByPondelEntry[] = "PONDEL_STARTED_BY_PONDEL=1";

}  // namespace

bool StartedByPondel() { return EnvironmentValue(kStartedByPondelName) != nullptr; }

char** EnvironmentWithMark(char* const* environment) {
    const size_t nameLength = sizeof(kStartedByPondelName) - 1;
    size_t count = 0;
    bool marked = false;
    for (; environment != nullptr && environment[count] != nullptr; ++count) {
        const char* entry = environment[count];
        marked = marked || (std::strncmp(entry, kStartedByPondelName, nameLength) == 0 &&
                            entry[nameLength] == '=');
    }
    char** withMark = static_cast<char**>(std::malloc((count + 2) * sizeof(char*)));
    if (withMark == nullptr) {
        return nullptr;
    }
    if (count > 0) {
        std::memcpy(withMark, environment, count * sizeof(char*));
    }
    if (!marked) {
        withMark[count++] = const_cast<char*>(kStartedByPondelEntry);
    }
    withMark[count] = nullptr;
    return withMark;
}

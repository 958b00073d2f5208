// The desktop's applications for text files (DesktopTextApplications): the
// rules of text/mime_applications.h, on the facts of this system (the XDG
// variables, the user's folders, the files themselves).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <initializer_list>

#include "platform/platform.h"
#include "platform/posix/reads/user_folders.h"
#include "text/mime_applications.h"

namespace {

const char kTextType[] = "text/plain";

// The whole regular file at path. A FIFO or a device with an entry's name is
// not read (a read could wait for ever).
char* ReadWholeFile(const char* path, size_t* size) {
    const int file = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (file < 0) {
        return nullptr;
    }
    struct stat info;
    char* text = nullptr;
    if (fstat(file, &info) == 0 && S_ISREG(info.st_mode)) {
        size_t capacity = static_cast<size_t>(info.st_size) + 1;
        size_t length = 0;
        text = static_cast<char*>(std::malloc(capacity));
        while (text != nullptr) {
            if (length == capacity) {
                char* grown = static_cast<char*>(std::realloc(text, capacity * 2));
                if (grown == nullptr) {
                    std::free(text);
                    text = nullptr;
                    break;
                }
                text = grown;
                capacity *= 2;
            }
            const ssize_t got = read(file, text + length, capacity - length);
            if (got < 0) {
                std::free(text);
                text = nullptr;
            } else if (got == 0) {
                *size = length;
                break;
            } else {
                length += static_cast<size_t>(got);
            }
        }
    }
    close(file);
    return text;
}

const char* NonEmptyVariable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0' ? value : nullptr;
}

// The user's languages as the desktop's libraries take them for translated
// names: $LANGUAGE, else the locale of $LC_ALL, $LC_MESSAGES or $LANG.
const char* Languages() {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = NonEmptyVariable(name)) {
            return value;
        }
    }
    return nullptr;
}

}  // namespace

DesktopApplication* DesktopTextApplications(int* count) {
    char* configurationHome = UserConfigurationFolder();
    char* dataHome = UserFolder("XDG_DATA_HOME", "/.local/share");
    MimeApplicationFacts facts = {configurationHome,
                                  std::getenv("XDG_CONFIG_DIRS"),
                                  dataHome,
                                  std::getenv("XDG_DATA_DIRS"),
                                  std::getenv("XDG_CURRENT_DESKTOP"),
                                  Languages(),
                                  std::getenv("PATH"),
                                  &ReadWholeFile,
                                  &GetPathKind,
                                  &GetProgramFileKind};
    DesktopApplication* applications = MimeApplications(kTextType, facts, count);
    std::free(configurationHome);
    std::free(dataHome);
    return applications;
}

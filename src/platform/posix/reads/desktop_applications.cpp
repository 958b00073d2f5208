// The desktop's applications for text files (DesktopTextApplications), found
// as the desktops' rules for default and associated applications find them:
//   - the lists mimeapps.list (and DESKTOP-mimeapps.list for each desktop of
//     XDG_CURRENT_DESKTOP) in the configuration folders ($XDG_CONFIG_HOME,
//     then $XDG_CONFIG_DIRS) and in the applications folders of the data
//     folders ($XDG_DATA_HOME, then $XDG_DATA_DIRS), in that order: their
//     [Default Applications] first, then their [Added Associations], less the
//     [Removed Associations];
//   - then the caches mimeinfo.cache of the applications folders;
//   - each desktop entry looked up in the applications folders (a "-" in its
//     name may stand for a subfolder); a hidden one is passed over; of its
//     keys, Exec, Name and Icon (translated: desktop_entry.h) and Terminal.
// Only what is needed to open a text file is read: the type text/plain, and
// each entry's [Desktop Entry] group.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "platform/platform.h"
#include "text/ascii.h"
#include "text/bounded_text.h"
#include "text/desktop_entry.h"

namespace {

const char kTextType[] = "text/plain";
const int kMaxFolders = 16;
const int kMaxNames = 64;
constexpr size_t kPathSize = 1024;

struct Folders {
    char paths[kMaxFolders][kPathSize];
    int count;
};

void AddFolder(Folders* folders, const char* path, size_t length, const char* below) {
    if (folders->count == kMaxFolders || length == 0 || path[0] != '/' ||
        length + std::strlen(below) + 1 > kPathSize) {
        return;
    }
    char* out = folders->paths[folders->count++];
    std::memcpy(out, path, length);
    std::strcpy(out + length, below);
}

// The folder of variable (an absolute path), else home with fallback below it.
void AddHomeFolder(Folders* folders, const char* variable, const char* fallback,
                   const char* below) {
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] == '/') {
        AddFolder(folders, value, std::strlen(value), below);
        return;
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') {
        return;
    }
    char path[kPathSize];
    if (std::snprintf(path, sizeof(path), "%s/%s", home, fallback) < static_cast<int>(sizeof(path))) {
        AddFolder(folders, path, std::strlen(path), below);
    }
}

// The absolute entries of the list in variable (":"-separated), else of fallback.
void AddFolderList(Folders* folders, const char* variable, const char* fallback,
                   const char* below) {
    const char* value = std::getenv(variable);
    const char* list = value != nullptr && value[0] != '\0' ? value : fallback;
    for (const char* entry = list; entry != nullptr;) {
        const char* end = std::strchr(entry, ':');
        size_t length = end != nullptr ? static_cast<size_t>(end - entry) : std::strlen(entry);
        AddFolder(folders, entry, length, below);
        entry = end != nullptr ? end + 1 : nullptr;
    }
}

struct Names {
    char names[kMaxNames][kDesktopIdSize];
    int count;
};

bool Contains(const Names& names, const char* name) {
    for (int i = 0; i < names.count; ++i) {
        if (std::strcmp(names.names[i], name) == 0) {
            return true;
        }
    }
    return false;
}

// Adds each name of the ";"-separated list that is not there yet.
void AddNames(Names* names, const char* list) {
    for (const char* entry = list; *entry != '\0';) {
        const char* end = std::strchr(entry, ';');
        size_t length = end != nullptr ? static_cast<size_t>(end - entry) : std::strlen(entry);
        if (length > 0 && length < kDesktopIdSize && names->count < kMaxNames) {
            char name[kDesktopIdSize];
            std::memcpy(name, entry, length);
            name[length] = '\0';
            if (!Contains(*names, name)) {
                std::strcpy(names->names[names->count++], name);
            }
        }
        entry = end != nullptr ? end + 1 : entry + length;
    }
}

// Calls found for each key=value of the file's lines, with the group it is
// in (without its brackets). false when the file cannot be opened.
template <typename Found>
bool ReadKeys(const char* path, Found found) {
    FILE* file = std::fopen(path, "re");
    if (file == nullptr) {
        return false;
    }
    char* line = nullptr;
    size_t size = 0;
    char group[128] = "";
    ssize_t length;
    while ((length = getline(&line, &size, file)) >= 0) {
        while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r')) {
            line[--length] = '\0';
        }
        if (line[0] == '[') {
            const char* close = std::strchr(line, ']');
            size_t nameLength = close != nullptr ? static_cast<size_t>(close - line - 1) : 0;
            group[0] = '\0';
            if (close != nullptr && nameLength < sizeof(group)) {
                std::memcpy(group, line + 1, nameLength);
                group[nameLength] = '\0';
            }
            continue;
        }
        char* equals = std::strchr(line, '=');
        if (line[0] == '#' || equals == nullptr) {
            continue;
        }
        char* keyEnd = equals;
        while (keyEnd > line && keyEnd[-1] == ' ') {
            --keyEnd;
        }
        *keyEnd = '\0';
        const char* value = equals + 1;
        while (*value == ' ') {
            ++value;
        }
        found(group, line, value);
    }
    std::free(line);
    std::fclose(file);
    return true;
}

// The user's languages for the translated keys (desktop_entry.h).
const char* UserLanguages() {
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && value[0] != '\0') {
            return value;
        }
    }
    return "";
}

// A translated key's value (Name, Icon) as it is read: the translation that
// comes first among the user's languages, else the key's own.
struct TranslatedValue {
    char* out;
    size_t size;
    int rank;  // of the value in out: -1 none yet, 0 the key's own, n+1 the language's n

    void Offer(const char* baseKey, const char* key, const char* value, const char* languages) {
        const char* locale = nullptr;
        size_t length = 0;
        if (!IsKeyOrTranslation(key, baseKey, &locale, &length)) {
            return;
        }
        int offered = 0;
        if (length > 0) {
            const int language = DesktopLocaleRank(locale, length, languages);
            if (language < 0) {
                return;
            }
            offered = language + 1;
        }
        // The later of two equal keys counts.
        const bool better = rank < 0 || (offered == 0 ? rank == 0 : rank == 0 || offered <= rank);
        char unescaped[kDesktopNameSize];
        if (better && UnescapeDesktopValue(value, unescaped, sizeof(unescaped)) &&
            CopyText(out, size, unescaped)) {
            rank = offered;
        }
    }
};

// The desktop entry of id in the applications folders, when it is there,
// not hidden, and its command fits: its Exec value (the last one), its file,
// Name and Icon for the user's languages, and Terminal.
bool FindEntry(const Folders& applications, const char* id, DesktopApplication* found) {
    const char* languages = UserLanguages();
    char* exec = found->exec;
    for (int i = 0; i < applications.count; ++i) {
        char path[kPathSize];
        // "a-b.desktop" may be a/b.desktop: the first "-" of the name is tried
        // as a subfolder too.
        for (int subfolder = 0; subfolder < 2; ++subfolder) {
            if (std::snprintf(path, sizeof(path), "%s/%s", applications.paths[i], id) >=
                static_cast<int>(sizeof(path))) {
                continue;
            }
            char* dash = std::strchr(path + std::strlen(applications.paths[i]) + 1, '-');
            if (subfolder == 1) {
                if (dash == nullptr) {
                    continue;
                }
                *dash = '/';
            }
            bool hidden = false;
            bool fits = true;
            exec[0] = '\0';
            found->name[0] = '\0';
            found->icon[0] = '\0';
            found->terminal = false;
            TranslatedValue name = {found->name, sizeof(found->name), -1};
            TranslatedValue icon = {found->icon, sizeof(found->icon), -1};
            const bool read = ReadKeys(path, [&](const char* group, const char* key,
                                                 const char* value) {
                if (std::strcmp(group, "Desktop Entry") != 0) {
                    return;
                }
                if (std::strcmp(key, "Hidden") == 0 && std::strcmp(value, "true") == 0) {
                    hidden = true;
                } else if (std::strcmp(key, "Exec") == 0) {
                    fits = std::strlen(value) < kDesktopExecSize;
                    if (fits) {
                        std::strcpy(exec, value);
                    }
                } else if (std::strcmp(key, "Terminal") == 0) {
                    found->terminal = DesktopBooleanIsTrue(value);
                } else {
                    name.Offer("Name", key, value, languages);
                    icon.Offer("Icon", key, value, languages);
                }
            });
            if (!read) {
                continue;
            }
            return !hidden && fits && exec[0] != '\0' &&
                   CopyText(found->entryPath, sizeof(found->entryPath), path);
        }
    }
    return false;
}

}  // namespace

int DesktopTextApplications(DesktopApplication* out, int max) {
    Folders configuration = {{}, 0};
    AddHomeFolder(&configuration, "XDG_CONFIG_HOME", ".config", "");
    AddFolderList(&configuration, "XDG_CONFIG_DIRS", "/etc/xdg", "");
    Folders applications = {{}, 0};
    AddHomeFolder(&applications, "XDG_DATA_HOME", ".local/share", "/applications");
    AddFolderList(&applications, "XDG_DATA_DIRS", "/usr/local/share:/usr/share", "/applications");

    // The lists' names: each desktop's own first, then the common one.
    char listNames[4][160];
    int listCount = 0;
    const char* desktops = std::getenv("XDG_CURRENT_DESKTOP");
    for (const char* d = desktops; d != nullptr && *d != '\0' && listCount < 3;) {
        const char* end = std::strchr(d, ':');
        size_t length = end != nullptr ? static_cast<size_t>(end - d) : std::strlen(d);
        if (length > 0 && length < 100) {
            char* name = listNames[listCount++];
            for (size_t i = 0; i < length; ++i) {
                name[i] = AsciiLower(d[i]);
            }
            std::strcpy(name + length, "-mimeapps.list");
        }
        d = end != nullptr ? end + 1 : nullptr;
    }
    std::strcpy(listNames[listCount++], "mimeapps.list");

    Names defaults = {{}, 0};
    Names added = {{}, 0};
    Names removed = {{}, 0};
    auto readList = [&](const char* folder) {
        for (int n = 0; n < listCount; ++n) {
            char path[kPathSize];
            if (std::snprintf(path, sizeof(path), "%s/%s", folder, listNames[n]) >=
                static_cast<int>(sizeof(path))) {
                continue;
            }
            ReadKeys(path, [&](const char* group, const char* key, const char* value) {
                if (std::strcmp(key, kTextType) != 0) {
                    return;
                }
                if (std::strcmp(group, "Default Applications") == 0) {
                    AddNames(&defaults, value);
                } else if (std::strcmp(group, "Added Associations") == 0) {
                    AddNames(&added, value);
                } else if (std::strcmp(group, "Removed Associations") == 0) {
                    AddNames(&removed, value);
                }
            });
        }
    };
    for (int i = 0; i < configuration.count; ++i) {
        readList(configuration.paths[i]);
    }
    for (int i = 0; i < applications.count; ++i) {
        readList(applications.paths[i]);
    }
    Names cached = {{}, 0};
    for (int i = 0; i < applications.count; ++i) {
        char path[kPathSize];
        if (std::snprintf(path, sizeof(path), "%s/mimeinfo.cache", applications.paths[i]) <
            static_cast<int>(sizeof(path))) {
            ReadKeys(path, [&](const char* group, const char* key, const char* value) {
                if (std::strcmp(group, "MIME Cache") == 0 && std::strcmp(key, kTextType) == 0) {
                    AddNames(&cached, value);
                }
            });
        }
    }

    int count = 0;
    Names taken = {{}, 0};
    for (const Names* names : {&defaults, &added, &cached}) {
        for (int i = 0; i < names->count && count < max; ++i) {
            const char* id = names->names[i];
            if (Contains(taken, id) || (names != &defaults && Contains(removed, id))) {
                continue;
            }
            AddNames(&taken, id);
            if (FindEntry(applications, id, &out[count])) {
                std::strcpy(out[count].id, id);
                ++count;
            }
        }
    }
    return count;
}

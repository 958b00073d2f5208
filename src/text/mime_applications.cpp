// The applications of a MIME type by the desktops' association rules
// (mime_applications.h).
#include "text/mime_applications.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "text/ascii.h"
#include "text/desktop_entry.h"

namespace {

// Turns a MIME type into an ordered list of the applications associated with it. MimeApplications
// builds the folder lists and the alias table, then has ReadFolder collect entry names from each
// folder's lists, keeping defaults apart from associations because removals act on associations
// alone. Each distinct name then goes to AddEntries, which locates its files with FindEntryFile
// and reads them with ReadEntry. Folders must be read in order, since the removals gathered in one
// act on those after it. Commands stay in separate allocations until PackedApplications copies
// everything into the block that is returned.
const char kDefaultConfigurationDirs[] = "/etc/xdg";
const char kDefaultDataDirs[] = "/usr/local/share/:/usr/share/";
// Where the desktop looks for a program when PATH is not set.
const char kDefaultProgramPath[] = "/bin:/usr/bin:.";
const char kEntryGroup[] = "Desktop Entry";
const char kEntrySuffix[] = ".desktop";

// A list of texts, each in memory of its own.
struct Texts {
    // Both the array and each text in it belong to the list; ReleaseTexts frees them together.
    char** items;
    int count;
    // Pointers that items has room for; at least count, and 0 while items is null.
    int capacity;
};

// Leaves an empty list behind, so it can be filled or released again.
void ReleaseTexts(Texts* texts) {
    for (int i = 0; i < texts->count; ++i) {
        std::free(texts->items[i]);
    }
    std::free(texts->items);
    *texts = {nullptr, 0, 0};
}

bool Contains(const Texts& texts, const char* text) {
    for (int i = 0; i < texts.count; ++i) {
        if (std::strcmp(texts.items[i], text) == 0) {
            return true;
        }
    }
    return false;
}

// Adds the length bytes at text; false when memory cannot be had.
bool AddText(Texts* texts, const char* text, size_t length) {
    // Room grows from 0 to 16 and then doubles: 32, 64 and so on. When realloc fails, the old
    // array and its texts stay in the list and are still released with it.
    if (texts->count == texts->capacity) {
        const int capacity = texts->capacity > 0 ? texts->capacity * 2 : 16;
        void* grown = std::realloc(texts->items, sizeof(char*) * static_cast<size_t>(capacity));
        if (grown == nullptr) {
            return false;
        }
        texts->items = static_cast<char**>(grown);
        texts->capacity = capacity;
    }
    // The text is copied by length and gets its own NUL, so callers can pass a stretch of a longer
    // buffer, as ReadAliases does with the end of a line.
    char* copy = static_cast<char*>(std::malloc(length + 1));
    if (copy == nullptr) {
        return false;
    }
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    // The count moves only once the copy exists, so a failed call adds no entry.
    texts->items[texts->count++] = copy;
    return true;
}

// True means that the text is in the list afterwards, whether it was added now or was there
// before; false is left for lack of memory.
bool AddNewText(Texts* texts, const char* text) {
    return Contains(*texts, text) || AddText(texts, text, std::strlen(text));
}

// folder and name joined by one '/', in memory to release with free().
char* JoinPath(const char* folder, const char* name, size_t nameLength) {
    size_t folderLength = std::strlen(folder);
    // Trailing slashes are dropped but the first character is kept, so "/usr/share//" and
    // "applications" give "/usr/share/applications", while the root folder stays "/".
    while (folderLength > 1 && folder[folderLength - 1] == '/') {
        --folderLength;
    }
    // Only the root still ends in '/' here and needs no second one: "/" and "a" give "/a". An
    // empty folder also gives "/a".
    const bool slash = folderLength == 0 || folder[folderLength - 1] != '/';
    // The two extra bytes are for the joining '/' and the NUL.
    char* path = static_cast<char*>(std::malloc(folderLength + nameLength + 2));
    if (path != nullptr) {
        std::memcpy(path, folder, folderLength);
        size_t n = folderLength;
        if (slash) {
            path[n++] = '/';
        }
        // The name is copied by length because FindEntryFile passes only the part of an entry name
        // before a '-', with no NUL after it.
        std::memcpy(path + n, name, nameLength);
        path[n + nameLength] = '\0';
    }
    return path;
}

char* JoinPath(const char* folder, const char* name) {
    return JoinPath(folder, name, std::strlen(name));
}

// The absolute entries of a ':'-separated list of folders, each with below
// added, into folders.
bool AddFolders(const char* list, const char* below, Texts* folders) {
    for (const char* entry = list;;) {
        const char* end = std::strchr(entry, ':');
        const size_t length = end != nullptr ? static_cast<size_t>(end - entry) : std::strlen(entry);
        // Empty and relative entries are passed over without failing: "/etc/xdg:conf::/opt" adds
        // "/etc/xdg" and "/opt".
        if (length > 0 && entry[0] == '/') {
            char* base = static_cast<char*>(std::malloc(length + 1));
            if (base == nullptr) {
                return false;
            }
            std::memcpy(base, entry, length);
            base[length] = '\0';
            // With nothing to add below, path is base itself, which is why it is freed separately
            // only when the two differ.
            char* path = below[0] != '\0' ? JoinPath(base, below) : base;
            const bool added = path != nullptr && AddText(folders, path, std::strlen(path));
            if (path != base) {
                std::free(path);
            }
            std::free(base);
            // Folders added before memory ran out stay in the list.
            if (!added) {
                return false;
            }
        }
        if (end == nullptr) {
            return true;
        }
        entry = end + 1;
    }
}

// A variable that is set but empty counts as not set. IsProgramOnPath differs: there only a null
// list takes the default.
const char* ListOrDefault(const char* value, const char* fallback) {
    return value != nullptr && value[0] != '\0' ? value : fallback;
}

// Reads the key file at path into file; false when there is none or the
// reader refuses it.
bool LoadKeyFile(const MimeApplicationFacts& facts, const char* path, KeyFile* file) {
    size_t size = 0;
    char* bytes = facts.readFile(path, &size);
    if (bytes == nullptr) {
        *file = {nullptr, nullptr, 0, nullptr};
        return false;
    }
    // The result is the reader's own verdict; the raw bytes are freed whether or not it accepts
    // them.
    const bool read = ReadKeyFile(bytes, size, file);
    std::free(bytes);
    return read;
}

// The MIME database's aliases: each alias with the type it stands for, the
// first line for an alias counting.
struct Aliases {
    // names and types run in parallel: types.items[i] is what names.items[i] stands for, so both
    // must always hold the same count.
    Texts names;
    Texts types;
};

// Each useful line is an alias, a space and the type it stands for. The table is shared by all
// databases and an alias already in it is kept, so the order of the calls decides which database
// wins. A file that cannot be read adds nothing.
void ReadAliases(const MimeApplicationFacts& facts, const char* path, Aliases* aliases) {
    size_t size = 0;
    char* text = facts.readFile(path, &size);
    if (text == nullptr) {
        return;
    }
    for (size_t start = 0; start < size;) {
        const char* line = text + start;
        const char* newline = static_cast<const char*>(std::memchr(line, '\n', size - start));
        const size_t length = newline != nullptr ? static_cast<size_t>(newline - line) : size - start;
        // Steps over the newline as well. A last line without one moves start to size + 1, which
        // also ends the loop.
        start += length + 1;
        const char* space = static_cast<const char*>(std::memchr(line, ' ', length));
        // Comment lines and lines without a space, empty ones included, define no alias.
        if (line[0] == '#' || space == nullptr) {
            continue;
        }
        const size_t nameLength = static_cast<size_t>(space - line);
        char* name = static_cast<char*>(std::malloc(nameLength + 1));
        if (name == nullptr) {
            break;
        }
        std::memcpy(name, line, nameLength);
        name[nameLength] = '\0';
        // The alias goes in first and its type second. When the type cannot be stored, the alias
        // is taken out again, since a name without its type would shift every later pair.
        if (!Contains(aliases->names, name) && AddText(&aliases->names, name, nameLength) &&
            !AddText(&aliases->types, space + 1, length - nameLength - 1)) {
            std::free(aliases->names.items[--aliases->names.count]);
        }
        std::free(name);
    }
    std::free(text);
}

// Follows one step only: the type found is not looked up again. The result is either the argument
// or a text owned by aliases, so it must not outlive either of them.
const char* Unaliased(const Aliases& aliases, const char* type) {
    for (int i = 0; i < aliases.names.count; ++i) {
        if (std::strcmp(aliases.names.items[i], type) == 0) {
            return aliases.types.items[i];
        }
    }
    return type;
}

// Adds to out the names that the keys of group give for type (the keys
// that are type or one of its aliases, in the file's order). true when the
// group has such a key.
bool AddTypeNames(const KeyFile& file, const char* group, const char* type,
                  const Aliases& aliases, Texts* out) {
    // Stays true for a key whose list is empty: ReadFolder asks whether the list mentions the type
    // at all, not whether it gives names.
    bool found = false;
    for (int i = 0; i < file.keyCount; ++i) {
        const KeyFileKey& key = file.keys[i];
        // Only the key is taken through the aliases here, so type must already be the result of
        // Unaliased; an alias passed as type would match nothing that the table translates.
        if (std::strcmp(key.group, group) != 0 ||
            std::strcmp(Unaliased(aliases, key.key), type) != 0) {
            continue;
        }
        found = true;
        int count = 0;
        char* names = KeyFileList(KeyFileValue(file, group, key.key), &count);
        // The names lie one after another in a single block, each ended by a NUL, so the step to
        // the next is the length plus one.
        const char* name = names;
        for (int n = 0; n < count; ++n, name += std::strlen(name) + 1) {
            AddText(out, name, std::strlen(name));
        }
        std::free(names);
    }
    return found;
}

// Refuses the empty name, "." and "..". Without this, "..-x.desktop" would be looked for as
// "x.desktop" in the parent folder.
bool IsFolderName(const char* name, size_t length) {
    return length > 0 && !(length == 1 && name[0] == '.') &&
           !(length == 2 && name[0] == '.' && name[1] == '.');
}

// The file of the entry name in folder, in memory to release with free():
// folder/name, else for each '-' of name from the left, the file of the
// rest of the name in the subfolder named by what is before it. null when
// there is none.
char* FindEntryFile(const MimeApplicationFacts& facts, const char* folder, const char* name) {
    char* path = JoinPath(folder, name);
    // The plain name wins over every subfolder. A null path from lack of memory is returned as "no
    // file".
    if (path == nullptr || facts.pathKind(path) == kPathFile) {
        return path;
    }
    std::free(path);
    // For "x-y-z.desktop" the first '-' searches folder "x" for "y-z.desktop", which in turn tries
    // "x/y/z.desktop"; the second '-' searches "x-y" for "z.desktop". Each recursion gets a
    // shorter name, so it ends.
    for (const char* dash = std::strchr(name, '-'); dash != nullptr; dash = std::strchr(dash + 1, '-')) {
        const size_t length = static_cast<size_t>(dash - name);
        if (!IsFolderName(name, length)) {
            continue;
        }
        char* subfolder = JoinPath(folder, name, length);
        char* found = nullptr;
        // Descending only into folders that exist keeps the search from trying every split of a
        // name with many '-'.
        if (subfolder != nullptr && facts.pathKind(subfolder) == kPathDirectory) {
            found = FindEntryFile(facts, subfolder, dash + 1);
        }
        std::free(subfolder);
        if (found != nullptr) {
            return found;
        }
    }
    return nullptr;
}

bool EndsWith(const char* text, const char* end) {
    const size_t length = std::strlen(text);
    const size_t endLength = std::strlen(end);
    // The length test must come first, or the subtraction would point before the start of a
    // shorter text.
    return length >= endLength && std::strcmp(text + length - endLength, end) == 0;
}

// true when name is a program as the desktop looks for TryExec's.
bool IsProgramOnPath(const MimeApplicationFacts& facts, const char* name) {
    // A name with a '/' is a path already and is checked as it stands, without the search list.
    if (std::strchr(name, '/') != nullptr) {
        return facts.programKind(name) == kProgramFile;
    }
    const char* list = facts.searchPath != nullptr ? facts.searchPath : kDefaultProgramPath;
    // Unlike AddFolders, this takes relative entries too, and an empty entry means the current
    // folder: "/bin::/opt" looks in "/bin", "." and "/opt". A list that is set but empty is one
    // such entry.
    for (const char* entry = list;;) {
        const char* end = std::strchr(entry, ':');
        const size_t length = end != nullptr ? static_cast<size_t>(end - entry) : std::strlen(entry);
        // Two bytes beyond the length, because an empty entry still needs room for "." and its
        // NUL.
        char* folder = static_cast<char*>(std::malloc(length + 2));
        if (folder == nullptr) {
            return false;
        }
        std::memcpy(folder, length > 0 ? entry : ".", length > 0 ? length : 1);
        folder[length > 0 ? length : 1] = '\0';
        char* path = JoinPath(folder, name);
        const bool found = path != nullptr && facts.programKind(path) == kProgramFile;
        std::free(path);
        std::free(folder);
        if (found) {
            return true;
        }
        if (end == nullptr) {
            return false;
        }
        entry = end + 1;
    }
}

// The value of key as a string, into out (size bytes) as it is: false when
// it does not fit. A missing key, or one that is no string, is "".
bool CopyString(const char* value, char* out, size_t size) {
    char* text = value != nullptr ? KeyFileString(value) : nullptr;
    const char* given = text != nullptr ? text : "";
    const size_t length = std::strlen(given);
    // Strictly less, to leave room for the NUL: a size of 4 holds "abc" but not "abcd".
    const bool fits = length < size;
    if (fits) {
        std::memcpy(out, given, length + 1);
    }
    std::free(text);
    return fits;
}

// A themed icon's name as the desktop passes it on: a file-name extension of
// the common image formats, which entries often give by mistake, left out.
void IconName(char* icon) {
    // "editor.png" becomes "editor", while "org.example.Editor" keeps its last part because only
    // the three listed endings count, in lower case. An icon given as an absolute path keeps its
    // extension, since it names a real file.
    const char* dot = std::strrchr(icon, '.');
    if (icon[0] != '/' && dot != nullptr &&
        (std::strcmp(dot, ".png") == 0 || std::strcmp(dot, ".xpm") == 0 ||
         std::strcmp(dot, ".svg") == 0)) {
        icon[dot - icon] = '\0';
    }
}

// Tells AddEntries how to go on with a name: after the first two values it continues with the next
// folder, after the last it stops looking for that name.
enum EntryReading {
    kEntryUsable,      // an application with a command: out filled
    kEntryPassedOver,  // not one the desktop starts: the next folder's file stands in
    kEntryGone,        // hidden, without a command, or not to be held: no file of the name
};

// The copy is the caller's to free; null when memory cannot be had.
char* CopyOf(const char* text) {
    const size_t size = std::strlen(text) + 1;
    char* copy = static_cast<char*>(std::malloc(size));
    if (copy != nullptr) {
        std::memcpy(copy, text, size);
    }
    return copy;
}

// The converted text serves only for the test: a command that converts to nothing or to an empty
// text is no command. ReadEntry keeps the value itself, unconverted.
bool IsCommand(const char* exec) {
    char* text = exec != nullptr ? KeyFileString(exec) : nullptr;
    const bool command = text != nullptr && text[0] != '\0';
    std::free(text);
    return command;
}

// On kEntryUsable *exec is a command the caller must free; otherwise no command is handed over.
// out may be partly filled when the result is kEntryGone, so it counts only for a usable entry.
EntryReading ReadEntry(const MimeApplicationFacts& facts, const char* path, DesktopApplication* out,
                       char** exec) {
    KeyFile file;
    if (!LoadKeyFile(facts, path, &file) || file.firstGroup == nullptr ||
        std::strcmp(file.firstGroup, kEntryGroup) != 0) {
        ReleaseKeyFile(&file);
        return kEntryPassedOver;
    }
    EntryReading reading = kEntryUsable;
    const char* hidden = KeyFileValue(file, kEntryGroup, "Hidden");
    // Both start as null so that the shared release at the end also works for a hidden entry,
    // which never reads them.
    char* type = nullptr;
    char* tryExec = nullptr;
    const char* command = KeyFileValue(file, kEntryGroup, "Exec");
    // Checked before Type and TryExec, so a hidden file ends the name even when it would otherwise
    // only be passed over for the next folder's file.
    if (hidden != nullptr && KeyFileTrue(hidden)) {
        reading = kEntryGone;
    } else {
        const char* typeValue = KeyFileValue(file, kEntryGroup, "Type");
        const char* tryExecValue = KeyFileValue(file, kEntryGroup, "TryExec");
        type = typeValue != nullptr ? KeyFileString(typeValue) : nullptr;
        tryExec = tryExecValue != nullptr ? KeyFileString(tryExecValue) : nullptr;
        // A missing or empty TryExec sets no condition, whereas a missing Type rules the file out.
        if (type == nullptr || std::strcmp(type, "Application") != 0 ||
            (tryExec != nullptr && tryExec[0] != '\0' && !IsProgramOnPath(facts, tryExec))) {
            reading = kEntryPassedOver;
        }
    }
    if (reading == kEntryUsable) {
        const char* name = KeyFileLocaleValue(file, kEntryGroup, "Name", facts.languages);
        const char* icon = KeyFileLocaleValue(file, kEntryGroup, "Icon", facts.languages);
        const char* terminal = KeyFileValue(file, kEntryGroup, "Terminal");
        const size_t pathLength = std::strlen(path);
        *exec = IsCommand(command) ? CopyOf(command) : nullptr;
        // A path, name or icon too long for its field drops the entry rather than passing on a cut
        // text. A missing name or icon is no obstacle: it becomes "".
        if (*exec == nullptr || pathLength >= sizeof(out->entryPath) ||
            !CopyString(name, out->name, sizeof(out->name)) ||
            !CopyString(icon, out->icon, sizeof(out->icon))) {
            // The command may have been copied before another field failed to fit, so it is
            // released here and the caller gets null.
            std::free(*exec);
            *exec = nullptr;
            reading = kEntryGone;
        } else {
            std::memcpy(out->entryPath, path, pathLength + 1);
            IconName(out->icon);
            out->terminal = terminal != nullptr && KeyFileTrue(terminal);
        }
    }
    std::free(type);
    std::free(tryExec);
    ReleaseKeyFile(&file);
    return reading;
}

// The applications found, each with its command in memory of its own.
struct Found {
    // Each item's exec points to the same memory as execs at that index; execs is the one through
    // which MimeApplications frees it.
    DesktopApplication* items;
    char** execs;
    int count;
    int capacity;
};

// Takes over exec only when it returns true; after false the caller still owns it and must free
// it.
bool AddFound(Found* found, const DesktopApplication& application, char* exec) {
    if (found->count == found->capacity) {
        const int capacity = found->capacity > 0 ? found->capacity * 2 : 8;
        void* items = std::realloc(found->items, sizeof(DesktopApplication) * static_cast<size_t>(capacity));
        if (items == nullptr) {
            return false;
        }
        // Stored at once, because realloc may have freed the old array. The capacity changes only
        // after both arrays have grown, so if the second fails, found still describes valid
        // memory.
        found->items = static_cast<DesktopApplication*>(items);
        void* execs = std::realloc(found->execs, sizeof(char*) * static_cast<size_t>(capacity));
        if (execs == nullptr) {
            return false;
        }
        found->execs = static_cast<char**>(execs);
        found->capacity = capacity;
    }
    found->items[found->count] = application;
    found->items[found->count].exec = exec;
    found->execs[found->count++] = exec;
    return true;
}

// Adds the usable files of the entry name, folder by folder, up to a file
// that ends the name.
bool AddEntries(const MimeApplicationFacts& facts, const Texts& applications, const char* name,
                Found* found) {
    // A name that can name no entry is skipped and reported as true, because false makes
    // MimeApplications drop the whole result. The length test keeps the name and its NUL within
    // kDesktopIdSize bytes.
    if (!EndsWith(name, kEntrySuffix) || std::strchr(name, '/') != nullptr ||
        std::strlen(name) >= kDesktopIdSize) {
        return true;
    }
    for (int i = 0; i < applications.count; ++i) {
        char* path = FindEntryFile(facts, applications.items[i], name);
        if (path == nullptr) {
            continue;
        }
        DesktopApplication application = {};
        std::memcpy(application.id, name, std::strlen(name) + 1);
        char* exec = nullptr;
        const EntryReading reading = ReadEntry(facts, path, &application, &exec);
        std::free(path);
        // Ends the name but keeps what earlier folders gave: with a usable file in the first
        // folder and a hidden one in the second, the first stays and the third is never looked at.
        if (reading == kEntryGone) {
            return true;
        }
        if (reading == kEntryUsable && !AddFound(found, application, exec)) {
            std::free(exec);
            return false;
        }
    }
    return true;
}

// true when an applications folder before the one at index has an entry of
// name: its associations are that folder's.
bool HasEarlierEntry(const MimeApplicationFacts& facts, const Texts& applications, int index,
                     const char* name) {
    // Only the presence of a file counts; it is not read, so a hidden or refused entry in an
    // earlier folder also takes the name over.
    for (int i = 0; i < index; ++i) {
        char* path = FindEntryFile(facts, applications.items[i], name);
        std::free(path);
        if (path != nullptr) {
            return true;
        }
    }
    return false;
}

// The names a folder's lists and cache give for type, gathered into
// defaults, associated (less blocked, which grows by its removals).
void ReadFolder(const MimeApplicationFacts& facts, const char* folder, int applicationsIndex,
                const Texts& applications, const Texts& desktops, const char* type,
                const Aliases& aliases, Texts* defaults, Texts* associated, Texts* blocked) {
    KeyFile file;
    // The desktops' own lists come before mimeapps.list, so their defaults precede the general
    // ones of the same folder. They are read for defaults only.
    for (int d = 0; d < desktops.count; ++d) {
        char* path = JoinPath(folder, desktops.items[d]);
        if (path != nullptr && LoadKeyFile(facts, path, &file)) {
            AddTypeNames(file, "Default Applications", type, aliases, defaults);
        }
        ReleaseKeyFile(&file);
        std::free(path);
    }
    // This folder's additions and removals are gathered apart first, because its removals must not
    // touch its own additions, only its cache and later folders.
    Texts added = {nullptr, 0, 0};
    Texts removed = {nullptr, 0, 0};
    bool addsToType = false;
    char* path = JoinPath(folder, "mimeapps.list");
    if (path != nullptr && LoadKeyFile(facts, path, &file)) {
        AddTypeNames(file, "Default Applications", type, aliases, defaults);
        addsToType = AddTypeNames(file, "Added Associations", type, aliases, &added);
        AddTypeNames(file, "Removed Associations", type, aliases, &removed);
    }
    ReleaseKeyFile(&file);
    std::free(path);
    // The cache's names follow the list's additions; the list's removals
    // take them out only where the list adds to the type too.
    if (applicationsIndex >= 0) {
        path = JoinPath(folder, "mimeinfo.cache");
        Texts cached = {nullptr, 0, 0};
        if (path != nullptr && LoadKeyFile(facts, path, &file)) {
            AddTypeNames(file, "MIME Cache", type, aliases, &cached);
        }
        ReleaseKeyFile(&file);
        std::free(path);
        for (int i = 0; i < cached.count; ++i) {
            // If the list adds a and removes b, a cache of b and c leaves a and c. If the list
            // only removes b, addsToType is false and both b and c stay.
            if (!addsToType || !Contains(removed, cached.items[i])) {
                AddText(&added, cached.items[i], std::strlen(cached.items[i]));
            }
        }
        ReleaseTexts(&cached);
    }
    for (int i = 0; i < added.count; ++i) {
        const char* name = added.items[i];
        // The test that searches folders comes last, after the two on names in memory.
        // Configuration folders, with index -1, and the first applications folder, with index 0,
        // have no earlier applications folder and skip it.
        if (!Contains(*blocked, name) && !Contains(*associated, name) &&
            (applicationsIndex <= 0 || !HasEarlierEntry(facts, applications, applicationsIndex, name))) {
            AddText(associated, name, std::strlen(name));
        }
    }
    // Must follow the loop above: a name that this folder both adds and removes is still
    // associated here, and is blocked only for later folders.
    for (int i = 0; i < removed.count; ++i) {
        AddNewText(blocked, removed.items[i]);
    }
    ReleaseTexts(&added);
    ReleaseTexts(&removed);
}

// The lists' names of each desktop of $XDG_CURRENT_DESKTOP, in its order.
void AddDesktopLists(const char* desktops, Texts* lists) {
    // "Foo:GNOME:gnome" gives "foo-mimeapps.list" and "gnome-mimeapps.list", the second once,
    // since equal names are added only once. Empty parts are skipped.
    for (const char* d = desktops != nullptr ? desktops : ""; *d != '\0';) {
        const char* end = std::strchr(d, ':');
        const size_t length = end != nullptr ? static_cast<size_t>(end - d) : std::strlen(d);
        if (length > 0) {
            static const char kSuffix[] = "-mimeapps.list";
            // The size of kSuffix counts its NUL, so no extra byte is needed and the copy below
            // also ends the name.
            char* name = static_cast<char*>(std::malloc(length + sizeof(kSuffix)));
            if (name != nullptr) {
                for (size_t i = 0; i < length; ++i) {
                    name[i] = AsciiLower(d[i]);
                }
                std::memcpy(name + length, kSuffix, sizeof(kSuffix));
                AddNewText(lists, name);
                std::free(name);
            }
        }
        // Steps over the ':' only where there is one; after the last part d rests on the NUL and
        // the loop ends.
        d += length + (end != nullptr ? 1 : 0);
    }
}

}  // namespace

// Each application must have a command that is not null, since its length is taken. The input
// keeps its own texts, which the caller still has to release.
DesktopApplication* PackedApplications(const DesktopApplication* applications, int count) {
    if (count <= 0) {
        return nullptr;
    }
    // The block holds the structures first and the commands behind them. Two applications with the
    // commands "a" and "bc %f" need two structures plus 2 + 6 bytes.
    size_t size = sizeof(DesktopApplication) * static_cast<size_t>(count);
    for (int i = 0; i < count; ++i) {
        size += std::strlen(applications[i].exec) + 1;
    }
    DesktopApplication* packed = static_cast<DesktopApplication*>(std::malloc(size));
    if (packed == nullptr) {
        return nullptr;
    }
    char* text = reinterpret_cast<char*>(packed + count);
    for (int i = 0; i < count; ++i) {
        packed[i] = applications[i];
        const size_t length = std::strlen(applications[i].exec) + 1;
        std::memcpy(text, applications[i].exec, length);
        // The structure copied above still points to the source's command; this turns it to the
        // copy inside the block, so the source can be freed afterwards.
        packed[i].exec = text;
        text += length;
    }
    return packed;
}

DesktopApplication* MimeApplications(const char* type, const MimeApplicationFacts& facts,
                                     int* count) {
    *count = 0;
    Texts configurations = {nullptr, 0, 0};
    Texts applications = {nullptr, 0, 0};
    Texts databases = {nullptr, 0, 0};
    if (facts.configurationHome != nullptr) {
        AddFolders(facts.configurationHome, "", &configurations);
    }
    AddFolders(ListOrDefault(facts.configurationDirs, kDefaultConfigurationDirs), "", &configurations);
    if (facts.dataHome != nullptr) {
        // The user's data folder goes in before the shared ones, because earlier folders win both
        // for entries and for aliases.
        AddFolders(facts.dataHome, "applications", &applications);
        // These are paths of alias files rather than folders; AddFolders serves for both, as it
        // only joins texts.
        AddFolders(facts.dataHome, "mime/aliases", &databases);
    }
    AddFolders(ListOrDefault(facts.dataDirs, kDefaultDataDirs), "applications", &applications);
    AddFolders(ListOrDefault(facts.dataDirs, kDefaultDataDirs), "mime/aliases", &databases);

    Aliases aliases = {{nullptr, 0, 0}, {nullptr, 0, 0}};
    for (int i = 0; i < databases.count; ++i) {
        ReadAliases(facts, databases.items[i], &aliases);
    }
    // Needs the complete alias table, and may point into it, so aliases is released only at the
    // end.
    const char* canonical = Unaliased(aliases, type);
    Texts desktops = {nullptr, 0, 0};
    AddDesktopLists(facts.desktops, &desktops);

    Texts names = {nullptr, 0, 0};  // the defaults, then the associated
    Texts associated = {nullptr, 0, 0};
    Texts blocked = {nullptr, 0, 0};
    // Configuration folders come first, so their defaults lead and their removals already hold for
    // the applications folders.
    for (int i = 0; i < configurations.count; ++i) {
        ReadFolder(facts, configurations.items[i], -1, applications, desktops, canonical, aliases,
                   &names, &associated, &blocked);
    }
    for (int i = 0; i < applications.count; ++i) {
        ReadFolder(facts, applications.items[i], i, applications, desktops, canonical, aliases,
                   &names, &associated, &blocked);
    }
    // Associations go behind the defaults of all folders. Removals were applied only to
    // associations, so a name that a list removes is still tried if some list makes it a default.
    for (int i = 0; i < associated.count; ++i) {
        AddText(&names, associated.items[i], std::strlen(associated.items[i]));
    }

    Found found = {nullptr, nullptr, 0, 0};
    Texts tried = {nullptr, 0, 0};
    bool complete = true;
    for (int i = 0; i < names.count && complete; ++i) {
        // A name can be both a default and an association, or a default in several folders; only
        // its first place in the order counts.
        if (!Contains(tried, names.items[i])) {
            complete = AddNewText(&tried, names.items[i]) &&
                       AddEntries(facts, applications, names.items[i], &found);
        }
    }
    // When memory ran out on the way, the applications already found are dropped too: the caller
    // gets null and a count of 0, not a shortened list.
    DesktopApplication* packed = complete ? PackedApplications(found.items, found.count) : nullptr;
    *count = packed != nullptr ? found.count : 0;
    // The commands can go only now, after PackedApplications has copied them into its block.
    for (int i = 0; i < found.count; ++i) {
        std::free(found.execs[i]);
    }
    std::free(found.items);
    std::free(found.execs);
    for (Texts* texts : {&configurations, &applications, &databases, &aliases.names, &aliases.types,
                         &desktops, &names, &associated, &blocked, &tried}) {
        ReleaseTexts(texts);
    }
    return packed;
}

// The profile functions of platform.h on the POSIX layer, on top of the INI
// engine of ini_file.h (the write is in profile_write.cpp); a UTF-16 file is
// read as its text in the locale's character set. Every read gives
// the file as it is at that moment: the last file read is kept, with an index
// of its keys, only while its watch (file_watch.h) tells that it has not
// changed, so an edit made between two reads is seen by the second; while it
// is kept, the answers to the questions asked are remembered too.
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "platform/posix/reads/file_watch.h"
#include "profile/ini_file.h"
#include "profile/ini_index.h"
#include "platform/posix/reads/profile_kept_copy.h"
#include "platform/posix/reads/profile_encoding.h"
#include "platform/posix/reads/profile_file.h"
#include "platform/posix/reads/profile_answer_cache.h"

namespace {

// The integer read looks at the first 29 bytes of the value, as the Win32
// function does.
const size_t kIntegerTextSize = 30;

// The file kept between reads.
struct KeptFile {
    char* path;  // null when nothing is kept
    FileBytes file;
    IniIndex index;
    FileWatch watch;
    bool watching;       // while watch is started
    bool notified;       // the watch was asked for the kernel's notifications
    unsigned long reads; // of this path, while its status was compared
    uint64_t changes;    // its change count (ProfileChangeCount)
};

KeptFile kept = {};
// The last change count given: each file kept gets a new one, and so does
// every question about a file that is not kept.
uint64_t lastChangeCount = 0;

}  // namespace

void ForgetKeptCopy() {
    if (kept.watching) StopFileWatch(&kept.watch);
    ForgetProfileAnswers();
    ReleaseIniIndex(&kept.index);
    std::free(kept.file.bytes);
    std::free(kept.path);
    kept = KeptFile{};
}

namespace {

enum ReadSource {
    kNoFile = 0,       // missing or unreadable: every read gives its default
    kFromKept = 1,     // kept holds the file as it is now
    kFromUnkept = 2,   // read for this read alone, into the caller's FileBytes
};

// Makes kept hold the file at path as it is now, unless it holds it already.
// A file whose copy finds no memory is handed to the caller in unkept
// instead.
//
// A file is first watched by comparing its status at every read (a stat call).
// Once a run has read it kReadsBeforeNotifications times, the kernel's
// notifications watch it, which cost nothing per read but some system calls
// to set up and end: short runs do without.
ReadSource KeepFile(const char* path, FileBytes* unkept) {
    const bool samePath = kept.path != nullptr && std::strcmp(kept.path, path) == 0;
    if (samePath && !FileMayHaveChanged(&kept.watch, path)) {
        if (kept.notified || ++kept.reads < kReadsBeforeNotifications) return kFromKept;
        kept.notified = true;
        WatchWithNotifications(&kept.watch, path);
        if (!FileMayHaveChanged(&kept.watch, path)) return kFromKept;
    }
    const bool notified = samePath && kept.notified;
    const unsigned long reads = samePath ? kept.reads : 0;
    ForgetKeptCopy();
    kept.notified = notified;
    kept.reads = reads;
    const size_t pathSize = std::strlen(path) + 1;
    // The watch starts before the file is read, so that an edit made while it
    // is read is seen at the next read.
    StartFileWatch(&kept.watch, path, notified);
    kept.watching = true;
    struct stat info;
    LoadResult loaded = LoadFile(path, &kept.file, &info, &kept.watch);
    if (loaded == kLoaded && !ReadAsLocaleText(&kept.file)) loaded = kLoadFailed;
    if (loaded == kLoaded) {
        kept.path = static_cast<char*>(std::malloc(pathSize));
        if (kept.path != nullptr) {
            StartIniIndex(kept.file.bytes, kept.file.size, &kept.index);
            std::memcpy(kept.path, path, pathSize);
            kept.changes = ++lastChangeCount;
            return kFromKept;
        }
    }
    *unkept = kept.file;
    kept.file = FileBytes{nullptr, 0};
    ForgetKeptCopy();
    return loaded == kLoaded ? kFromUnkept : kNoFile;
}

// Copies the value of key in section of the file at path into out, as the
// read returns it. false when the read gives its default: no file, no section, no
// key, or a key line without '='.
bool ReadValue(const char* section, const char* key, char* out, size_t outSize, const char* path) {
    FileBytes unkept = {nullptr, 0};
    const ReadSource source = KeepFile(path, &unkept);
    bool hasValue = false;
    IniSpan value = {0, 0};
    const char* bytes = nullptr;
    if (source == kFromKept) {
        bytes = kept.file.bytes;
        // The answer cache answers a question asked before without the index.
        ProfileQuestion question;
        ProfileAnswer answer;
        if (!RecallProfileAnswer(section, key, &question, &answer)) {
            answer.hasValue =
                FindIndexedKey(&kept.index, section, key, &answer.hasValue, &answer.value) &&
                answer.hasValue;
            RememberProfileAnswer(question, answer);
        }
        hasValue = answer.hasValue;
        value = answer.value;
    } else if (source == kFromUnkept) {
        bytes = unkept.bytes;
        IniLookup lookup;
        FindIniKey(bytes, unkept.size, section, key, &lookup);
        hasValue = lookup.keyFound && lookup.keyLine.hasValue;
        value = lookup.keyLine.value;
    }
    if (hasValue) CopyProfileValue(bytes + value.start, value.end - value.start, out, outSize);
    std::free(unkept.bytes);
    return hasValue;
}

}  // namespace

void NoteCurrentDirectoryChanged() {
    if (kept.path != nullptr && kept.path[0] != '/') ForgetKeptCopy();
}

uint64_t ProfileChangeCount(const char* path) {
    FileBytes unkept = {nullptr, 0};
    if (KeepFile(path, &unkept) == kFromKept) return kept.changes;
    std::free(unkept.bytes);
    return ++lastChangeCount;
}

void ReadProfileText(const char* section, const char* key, const char* def, char* out,
                     size_t outSize, const char* path) {
    if (outSize == 0) return;
    if (!ReadValue(section, key, out, outSize, path)) {
        CopyProfileValue(def, ProfileDefaultLength(def), out, outSize);
    }
}

int32_t ReadProfileInt(const char* section, const char* key, int32_t def, const char* path) {
    char text[kIntegerTextSize] = "";
    ReadValue(section, key, text, sizeof(text), path);
    // A missing key and an empty value both give the default.
    return text[0] != '\0' ? ParseProfileInt(text) : def;
}


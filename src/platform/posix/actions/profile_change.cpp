// A write's change: the engine's splice of the text (ini_file.h), which for
// a UTF-16 file is mapped to the file's own bytes through the origins of the
// decoded text and encoded like the file. The result is read back the way
// the reads will read it.
#include "platform/posix/actions/profile_change.h"

#include <cstdlib>
#include <cstring>

#include "platform/posix/reads/profile_encoding.h"
#include "profile/ini_file.h"

namespace {

// old with [start, end) replaced by the inserted bytes.
bool Splice(const FileBytes& old, size_t start, size_t end, const FileBytes& inserted,
            FileBytes* changed) {
    const size_t size = old.size - (end - start) + inserted.size;
    char* out = static_cast<char*>(std::malloc(size > 0 ? size : 1));
    if (out == nullptr) return false;
    if (start > 0) std::memcpy(out, old.bytes, start);
    if (inserted.size > 0) std::memcpy(out + start, inserted.bytes, inserted.size);
    if (old.size > end) std::memcpy(out + start + inserted.size, old.bytes + end, old.size - end);
    *changed = FileBytes{out, size};
    return true;
}

bool ReadsBack(const FileBytes& changed, ProfileEncoding encoding, const char* section,
               const char* key, const char* value) {
    if (encoding == kProfileBytes) {
        return IniReadsBack(changed.bytes, changed.size, section, key, value);
    }
    FileBytes text;
    if (!DecodeProfileText(changed, encoding, &text, nullptr)) return false;
    const bool readsBack = IniReadsBack(text.bytes, text.size, section, key, value);
    std::free(text.bytes);
    return readsBack;
}

bool ChangeBytes(const FileBytes& old, const char* section, const char* key, const char* value,
                 FileBytes* changed, size_t* unchanged) {
    IniSplice splice;
    if (!BuildIniSplice(old.bytes != nullptr ? old.bytes : "", old.size, section, key, value,
                        &splice)) {
        return false;
    }
    const bool ok =
        Splice(old, splice.start, splice.end, FileBytes{splice.text, splice.length}, changed);
    std::free(splice.text);
    *unchanged = splice.start;
    return ok;
}

// The file with its last unit whole: an odd last byte, which the reads take
// for a unit of its value, becomes that unit in the file's order, so that
// what is added after it stays in step. *completed: the copy made, if any.
FileBytes WholeUnits(const FileBytes& old, ProfileEncoding encoding, char** completed) {
    *completed = nullptr;
    if (old.size % 2 == 0) return old;
    *completed = static_cast<char*>(std::malloc(old.size + 1));
    if (*completed == nullptr) return FileBytes{nullptr, 0};
    std::memcpy(*completed, old.bytes, old.size - 1);
    const char last = old.bytes[old.size - 1];
    (*completed)[old.size - 1] = encoding == kProfileUtf16Le ? last : '\0';
    (*completed)[old.size] = encoding == kProfileUtf16Le ? '\0' : last;
    return FileBytes{*completed, old.size + 1};
}

bool ChangeUtf16(const FileBytes& old, ProfileEncoding encoding, const char* section,
                 const char* key, const char* value, FileBytes* changed, size_t* unchanged) {
    char* completed;
    const FileBytes whole = WholeUnits(old, encoding, &completed);
    FileBytes text;
    size_t* origins;
    if (whole.bytes == nullptr || !DecodeProfileText(whole, encoding, &text, &origins)) {
        std::free(completed);
        return false;
    }
    IniSplice splice;
    bool ok = BuildIniSplice(text.bytes, text.size, section, key, value, &splice);
    if (ok) {
        FileBytes inserted = {nullptr, 0};
        // The splice begins and ends at whole characters (a line's start or end,
        // an '='), whose first bytes tell where they are in the file.
        const size_t start = origins[splice.start];
        ok = EncodeProfileText(splice.text, splice.length, encoding, &inserted) &&
             Splice(whole, start, origins[splice.end], inserted, changed);
        // A completed last unit changes the file from its odd byte on.
        const size_t firstChanged = completed != nullptr ? old.size - 1 : old.size;
        *unchanged = start < firstChanged ? start : firstChanged;
        std::free(inserted.bytes);
        std::free(splice.text);
    }
    std::free(origins);
    std::free(text.bytes);
    std::free(completed);
    return ok;
}

}  // namespace

bool BuildChangedFile(const FileBytes& old, const char* section, const char* key, const char* value,
                      FileBytes* changed, size_t* unchanged) {
    const ProfileEncoding encoding = ProfileEncodingOf(old);
    const bool built = encoding == kProfileBytes
                           ? ChangeBytes(old, section, key, value, changed, unchanged)
                           : ChangeUtf16(old, encoding, section, key, value, changed, unchanged);
    if (!built) return false;
    if (ReadsBack(*changed, encoding, section, key, value)) return true;
    std::free(changed->bytes);
    changed->bytes = nullptr;
    return false;
}

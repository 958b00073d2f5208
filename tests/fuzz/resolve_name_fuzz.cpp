// Fuzzes ResolveName, the long and short form of an argument, on a file
// system of one entry.
//
// Input: the options byte (bit 0: lead bytes; bit 1: '/' as the system's
// separator, else '\'; bits 2-3: missing, a file, a directory, a directory;
// bit 4: the file search finds the entry), then the path, the entry's stored
// name and its short name (any bytes but a separator, which a stored name
// never holds; an empty stored name becomes "x"). The forms go into heap
// blocks of exactly kTextBufferSize bytes, so that AddressSanitizer sees any
// write past them. Properties:
//   - an empty path gives two empty forms; a path the system does not know
//     gives the path in both forms (kResolveMissing);
//   - otherwise only the last component is replaced, by the stored name in
//     the long form and by the short name (when there is one) in the short
//     form; the directory part stays exactly as given; a last component "."
//     or ".." is never replaced;
//   - a directory gets one separator at the end of both forms, unless the
//     long form's last byte already is one;
//   - nothing is cut: when a form would pass 1023 bytes the result is
//     kResolveTooLong, else both forms are whole.
#include <cstring>
#include <string>

#include "dispatch/resolve_name.h"
#include "fuzz_input.h"
#include "fuzz_platform.h"
#include "text/file_name_start.h"
#include "text/lead_byte_walk.h"

namespace {

struct Expected {
    ResolveResult result;
    std::string longForm;
    std::string shortForm;
};

Expected Expect(const std::string& path, const FuzzEntry& entry, char separator) {
    if (path.size() > kTextBufferSize - 1) {
        return {kResolveTooLong, "", ""};
    }
    if (path.empty()) {
        return {kResolved, "", ""};
    }
    if (entry.kind == kPathMissing) {
        return {kResolveMissing, path, path};
    }
    const size_t start = FileNameStart(path.c_str());
    const std::string directory = path.substr(0, start);
    const std::string last = path.substr(start);
    // A name too long for the search's buffers counts as not found.
    const bool fits =
        entry.storedName.size() < kEntryNameSize && entry.shortName.size() < kEntryNameSize;
    const bool replaced = entry.found && fits && last != "." && last != "..";
    std::string longForm = replaced ? directory + entry.storedName : path;
    std::string shortForm =
        replaced && !entry.shortName.empty() ? directory + entry.shortName : path;
    if (entry.kind == kPathDirectory && longForm.back() != separator) {
        longForm += separator;
        shortForm += separator;
    }
    if (longForm.size() > kTextBufferSize - 1 || shortForm.size() > kTextBufferSize - 1) {
        return {kResolveTooLong, "", ""};
    }
    return {kResolved, longForm, shortForm};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input = ReadFuzzInput(data, size);
    input.texts.resize(3);
    SetShiftJisLeadBytes((input.options & 1) != 0);
    const PathKind kinds[] = {kPathMissing, kPathFile, kPathDirectory, kPathDirectory};
    FuzzWorld world;
    world.separator = (input.options & 2) != 0 ? '/' : '\\';
    const std::string& path = input.texts[0];
    std::string stored = WithoutSeparators(input.texts[1]);
    FuzzEntry entry{path, kinds[(input.options >> 2) & 3], (input.options & 16) != 0,
                    stored.empty() ? "x" : stored, WithoutSeparators(input.texts[2])};
    world.entries.push_back(entry);
    FuzzWorldInUse inUse(&world);

    HeapText pathText(path);
    HeapText longForm(std::string(kTextBufferSize - 1, '-'));
    HeapText shortForm(std::string(kTextBufferSize - 1, '-'));
    ResolveResult result = ResolveName(pathText.get(), longForm.get(), shortForm.get());

    const Expected expected = Expect(path, entry, world.separator);
    FUZZ_CHECK(result == expected.result);
    if (result != kResolveTooLong) {
        FUZZ_CHECK(longForm.get() == expected.longForm);
        FUZZ_CHECK(shortForm.get() == expected.shortForm);
    }
    return 0;
}

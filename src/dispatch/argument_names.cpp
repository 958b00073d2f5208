// The table of resolved argument names: per argument a null pointer until it
// is resolved, then one block of exactly the size it needs: the result of
// ResolveName (as a byte, plus one), the index at which the tested name
// begins in the long form, the long form and the short form.
#include "dispatch/argument_names.h"

#include <cstdlib>
#include <cstring>

#include "text/file_name_start.h"

namespace {

const size_t kHeaderSize = 1 + sizeof(size_t);

const char* LongFormOf(const char* kept) { return kept + kHeaderSize; }

size_t TestedAtOf(const char* kept) {
    size_t testedAt;
    std::memcpy(&testedAt, kept + 1, sizeof(testedAt));
    return testedAt;
}

// The block of argument i, made now when it is not yet: null when there is no
// table or no memory for it (name then holds the resolution).
const char* KeptBlock(const RunState& run, int i, ResolvedName* name) {
    if (run.argumentNames == nullptr) {
        Resolve(run.argv[i], name);
        return nullptr;
    }
    if (run.argumentNames[i] != nullptr) {
        return run.argumentNames[i];
    }
    Resolve(run.argv[i], name);
    const size_t longSize = std::strlen(name->longForm) + 1;
    const size_t shortSize = std::strlen(name->shortForm) + 1;
    char* kept = static_cast<char*>(std::malloc(kHeaderSize + longSize + shortSize));
    if (kept != nullptr) {
        const size_t testedAt = FileNameStart(name->longForm);
        kept[0] = static_cast<char>(name->result + 1);
        std::memcpy(kept + 1, &testedAt, sizeof(testedAt));
        std::memcpy(kept + kHeaderSize, name->longForm, longSize);
        std::memcpy(kept + kHeaderSize + longSize, name->shortForm, shortSize);
        run.argumentNames[i] = kept;
    }
    return kept;
}

}  // namespace

char** AllocateArgumentNames(int count) {
    if (count <= 0) {
        return nullptr;
    }
    return static_cast<char**>(std::calloc(static_cast<size_t>(count), sizeof(char*)));
}

void ReleaseArgumentNames(char** names, int count) {
    if (names == nullptr) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        std::free(names[i]);
    }
    std::free(names);
}

void ResolveArgument(const RunState& run, int i, ResolvedName* name) {
    const char* kept = KeptBlock(run, i, name);
    if (kept == nullptr) {
        return;
    }
    name->result = static_cast<ResolveResult>(kept[0] - 1);
    const char* longForm = LongFormOf(kept);
    const size_t longSize = std::strlen(longForm) + 1;
    std::memcpy(name->longForm, longForm, longSize);
    std::memcpy(name->shortForm, longForm + longSize, std::strlen(longForm + longSize) + 1);
}

const char* TestedName(const RunState& run, int i, ResolvedName* scratch, ResolveResult* result) {
    const char* kept = KeptBlock(run, i, scratch);
    if (kept == nullptr) {
        *result = scratch->result;
        return scratch->longForm + FileNameStart(scratch->longForm);
    }
    *result = static_cast<ResolveResult>(kept[0] - 1);
    return LongFormOf(kept) + TestedAtOf(kept);
}

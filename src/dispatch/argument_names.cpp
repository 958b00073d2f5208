// The table of resolved argument names: per argument a null pointer until it
// is resolved, then one block of exactly the size it needs: the result of
// ResolveName (as a byte, plus one), the long form and the short form.
#include "dispatch/argument_names.h"

#include <cstdlib>
#include <cstring>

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
    char* kept = run.argumentNames != nullptr ? run.argumentNames[i] : nullptr;
    if (kept != nullptr) {
        name->result = static_cast<ResolveResult>(kept[0] - 1);
        const size_t longSize = std::strlen(kept + 1) + 1;
        std::memcpy(name->longForm, kept + 1, longSize);
        std::memcpy(name->shortForm, kept + 1 + longSize, std::strlen(kept + 1 + longSize) + 1);
        return;
    }
    Resolve(run.argv[i], name);
    if (run.argumentNames == nullptr) {
        return;
    }
    const size_t longSize = std::strlen(name->longForm) + 1;
    const size_t shortSize = std::strlen(name->shortForm) + 1;
    kept = static_cast<char*>(std::malloc(1 + longSize + shortSize));
    if (kept != nullptr) {
        kept[0] = static_cast<char>(name->result + 1);
        std::memcpy(kept + 1, name->longForm, longSize);
        std::memcpy(kept + 1 + longSize, name->shortForm, shortSize);
        run.argumentNames[i] = kept;
    }
}

// The buffer is sized for the longest result, a path without an extension
// that gets a dot and "ini", so the settings path is never cut here: whether
// it fits Pondel's own buffer is decided where it is used.
#include "settings/settings_beside_program.h"

#include <cstdlib>
#include <cstring>

#include "settings/replace_extension.h"
#include "text/bounded_text.h"

namespace {

const char kSettingsExtension[] = "ini";

}  // namespace

char* SettingsBesideProgram(const char* programPath) {
    size_t length = std::strlen(programPath);
    // The path, a dot, "ini" and the NUL.
    size_t size = length + 1 + sizeof(kSettingsExtension);
    char* path = static_cast<char*>(std::malloc(size));
    if (path == nullptr) {
        return nullptr;
    }
    std::memcpy(path, programPath, length + 1);
    ReplaceExtension(path, size);
    AppendText(path, size, kSettingsExtension);
    return path;
}

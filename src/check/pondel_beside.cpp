// The name rule: in the last path component, the part before its last dot
// loses a final "-check" (in any letter case); a name without one becomes
// "pondel". The extension stays, so Pondel-check.exe gives Pondel.exe. The
// settings file follows from that path by DefaultSettingsPath,
// the same read that Pondel's LoadSettings makes.
#include "check/pondel_beside.h"

#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "settings/settings_location.h"
#include "settings/settings_names.h"
#include "text/ascii.h"
#include "text/file_name_start.h"

namespace {

const char kCheckSuffix[] = "-check";
const char kDefaultName[] = "pondel";

bool EndsWithCheck(const std::string& stem) {
    size_t length = sizeof(kCheckSuffix) - 1;
    return stem.size() >= length &&
           EqualBytesIgnoringAsciiCase(stem.c_str() + stem.size() - length, kCheckSuffix, length);
}

}  // namespace

std::string PondelBeside(const char* checkPath) {
    std::string path = checkPath;
    size_t nameStart = FileNameStart(checkPath);
    size_t dot = path.rfind('.');
    size_t stemEnd = dot != std::string::npos && dot > nameStart ? dot : path.size();
    std::string stem = path.substr(nameStart, stemEnd - nameStart);
    if (EndsWithCheck(stem)) {
        stem.resize(stem.size() - (sizeof(kCheckSuffix) - 1));
    } else {
        stem = kDefaultName;
    }
    return path.substr(0, nameStart) + stem + path.substr(stemEnd);
}

std::string PondelSettingsPath(const std::string& pondelPath) {
    SettingsLocation location;
    char* place = DefaultSettingsPath(pondelPath.c_str(), &location);
    if (place == nullptr) {
        return std::string();
    }
    std::string settingsPath = place;
    std::free(place);
    if (settingsPath.size() >= kTextBufferSize) {
        return std::string();
    }
    return settingsPath;
}

// The name rule: in the last path component, the part before its last dot
// loses the "-check" of a final "-check" or "-check-utf8" (in any letter
// case, the rest as written); any other name becomes the build's own Pondel.
// The extension stays, so Pondel-check.EXE gives Pondel.EXE and
// pondel-check-utf8.exe pondel-utf8.exe. The settings file follows from that
// path by DefaultSettingsPath, the same read that Pondel's LoadSettings makes.
#include "check/pondel_beside.h"

#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "settings/settings_location.h"
#include "settings/settings_names.h"
#include "text/ascii.h"
#include "text/file_name_start.h"

namespace {

const char kCheck[] = "-check";
const char kUtf8[] = "-utf8";
const char kPondel[] = "pondel";
const char kUtf8Pondel[] = "pondel-utf8";
const size_t kCheckLength = sizeof(kCheck) - 1;
const size_t kUtf8Length = sizeof(kUtf8) - 1;

// true when stem ends with suffix (of length bytes) in any letter case.
bool EndsWith(const std::string& stem, const char* suffix, size_t length) {
    return stem.size() >= length &&
           EqualBytesIgnoringAsciiCase(stem.c_str() + stem.size() - length, suffix, length);
}

// The Pondel's stem for the check's stem.
std::string PondelStem(const std::string& stem, bool utf8Check) {
    if (EndsWith(stem, kCheck, kCheckLength)) {
        return stem.substr(0, stem.size() - kCheckLength);
    }
    if (EndsWith(stem, kUtf8, kUtf8Length)) {
        std::string base = stem.substr(0, stem.size() - kUtf8Length);
        if (EndsWith(base, kCheck, kCheckLength)) {
            return base.substr(0, base.size() - kCheckLength) + stem.substr(base.size());
        }
    }
    return utf8Check ? kUtf8Pondel : kPondel;
}

}  // namespace

std::string PondelBeside(const char* checkPath, bool utf8Check) {
    std::string path = checkPath;
    size_t nameStart = FileNameStart(checkPath);
    size_t dot = path.rfind('.');
    size_t stemEnd = dot != std::string::npos && dot > nameStart ? dot : path.size();
    std::string stem = path.substr(nameStart, stemEnd - nameStart);
    return path.substr(0, nameStart) + PondelStem(stem, utf8Check) + path.substr(stemEnd);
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

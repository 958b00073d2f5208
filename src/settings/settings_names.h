// Section and key names of the settings file, and the sizes of its texts.
#ifndef PONDEL_SETTINGS_SETTINGS_NAMES_H
#define PONDEL_SETTINGS_SETTINGS_NAMES_H

#include <cstddef>

// Every text the program reads from the settings file, and the path of the
// file itself, fits in a buffer of this size (1023 bytes and the NUL).
constexpr size_t kTextBufferSize = 1024;

constexpr const char kSectionProgram[] = "Pondel";
constexpr const char kSectionDefault[] = "Default";
constexpr const char kSectionEditor[] = "IniEdit";
constexpr const char kPatternSectionFormat[] = "Pattern%d";
constexpr const char kMaskKeyFormat[] = "MaskStr%d";

constexpr const char kKeyVersion[] = "Version";
constexpr const char kKeyInformation[] = "Information";
constexpr const char kKeyIniEdit[] = "IniEdit";
constexpr const char kKeyFormVisible[] = "FormVisible";
constexpr const char kKeyDebug[] = "Debug";
constexpr const char kKeyExecProg[] = "ExecProg";
constexpr const char kKeyExecState[] = "ExecState";
constexpr const char kKeyExecPath[] = "ExecPath";
constexpr const char kKeySingleProc[] = "SingleProc";
constexpr const char kKeyUseDosName[] = "UseDosName";
constexpr const char kKeyFirstMask[] = "MaskStr1";
constexpr const char kFirstPatternSection[] = "Pattern1";

// The template of [Default] when its ExecProg is missing.
constexpr const char kDefaultExecProg[] = "notepad.exe $P";

#endif

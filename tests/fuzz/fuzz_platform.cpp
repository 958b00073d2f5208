// The fuzz targets' platform: IsLeadByte follows SetShiftJisLeadBytes; every
// other service aborts with its name, as a link-time stub for what the fuzzed
// text functions must never need.
#include "fuzz_platform.h"

#include <cstdio>
#include <cstdlib>

#include "platform/platform.h"

namespace {

bool gShiftJis = false;

[[noreturn]] void NotAvailable(const char* service) {
    std::fprintf(stderr, "fuzz platform: %s was called; the fuzz targets have no system\n",
                 service);
    std::abort();
}

}  // namespace

void SetShiftJisLeadBytes(bool on) { gShiftJis = on; }

bool IsLeadByte(unsigned char byte) {
    return gShiftJis && ((byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC));
}

void ReadProfileText(const char*, const char*, const char*, char*, size_t, const char*) {
    NotAvailable("ReadProfileText");
}
int32_t ReadProfileInt(const char*, const char*, int32_t, const char*) {
    NotAvailable("ReadProfileInt");
}
bool WriteProfileText(const char*, const char*, const char*, const char*) {
    NotAvailable("WriteProfileText");
}
MessageAnswer ShowMessage(WindowHandle, const TextPiece*, int, const char*, MessageKind) {
    NotAvailable("ShowMessage");
}
PathKind GetPathKind(const char*) { NotAvailable("GetPathKind"); }
bool FindEntryNames(const char*, char*, char*) { NotAvailable("FindEntryNames"); }
char PathSeparator() { NotAvailable("PathSeparator"); }
bool ChangeCurrentDirectory(const char*) { NotAvailable("ChangeCurrentDirectory"); }
bool StartProcess(const char*, int32_t) { NotAvailable("StartProcess"); }
bool CodePageIsUtf8() { return false; }
const char* LostArgumentName(int) { return nullptr; }
bool RunsBatchFilesThroughInterpreter() { NotAvailable("RunsBatchFilesThroughInterpreter"); }
int32_t* AllocateArgStates(int) { NotAvailable("AllocateArgStates"); }
void ReleaseArgStates(int32_t*) { NotAvailable("ReleaseArgStates"); }
WindowHandle MainWindow() { NotAvailable("MainWindow"); }
void SetEndTimerInterval(uint32_t) { NotAvailable("SetEndTimerInterval"); }
void ShowMainForm() { NotAvailable("ShowMainForm"); }
void PumpMessages() { NotAvailable("PumpMessages"); }
void ObservePatternSection(const char*, bool) { NotAvailable("ObservePatternSection"); }
void ObserveMaskTest(const char*, int, const char*, const char*, const char*, MaskTestResult) {
    NotAvailable("ObserveMaskTest");
}
void ObserveListEntry(const char*, int, const char*, ListAdd) { NotAvailable("ObserveListEntry"); }
void ObserveCommand(const char*, const char*, const char*) { NotAvailable("ObserveCommand"); }

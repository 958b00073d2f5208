// The fuzz targets' platform: IsLeadByte follows SetShiftJisLeadBytes; every
// other service aborts with its name, as a link-time stub for what the fuzzed
// text functions must never need.
#include "fuzz_platform.h"

#include <cstdio>
#include <cstdlib>

#include "platform/platform.h"

namespace {

int gShiftJis = 0;

[[noreturn]] void NotAvailable(const char* service) {
    std::fprintf(stderr, "fuzz platform: %s was called; the fuzz targets have no system\n",
                 service);
    std::abort();
}

}  // namespace

void SetShiftJisLeadBytes(int on) { gShiftJis = on != 0; }

int IsLeadByte(unsigned char byte) {
    return gShiftJis && ((byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC));
}

void ReadProfileText(const char*, const char*, const char*, char*, size_t, const char*) {
    NotAvailable("ReadProfileText");
}
int32_t ReadProfileInt(const char*, const char*, int32_t, const char*) {
    NotAvailable("ReadProfileInt");
}
int WriteProfileText(const char*, const char*, const char*, const char*) {
    NotAvailable("WriteProfileText");
}
int ShowMessage(WindowHandle, const TextPiece*, int, const char*, int) {
    NotAvailable("ShowMessage");
}
int GetPathKind(const char*) { NotAvailable("GetPathKind"); }
int FindEntryNames(const char*, char*, char*) { NotAvailable("FindEntryNames"); }
char PathSeparator() { NotAvailable("PathSeparator"); }
int ChangeCurrentDirectory(const char*) { NotAvailable("ChangeCurrentDirectory"); }
int StartProcess(const char*, int32_t) { NotAvailable("StartProcess"); }
int32_t* AllocateArgStates(int) { NotAvailable("AllocateArgStates"); }
void ReleaseArgStates(int32_t*) { NotAvailable("ReleaseArgStates"); }
WindowHandle MainWindow() { NotAvailable("MainWindow"); }
void SetEndTimerInterval(uint32_t) { NotAvailable("SetEndTimerInterval"); }
void ShowMainForm() { NotAvailable("ShowMainForm"); }
void PumpMessages() { NotAvailable("PumpMessages"); }
void ObservePatternSection(const char*, int) { NotAvailable("ObservePatternSection"); }
void ObserveMaskTest(const char*, int, const char*, const char*, const char*, int) {
    NotAvailable("ObserveMaskTest");
}
void ObserveListEntry(const char*, int, const char*, int) { NotAvailable("ObserveListEntry"); }
void ObserveCommand(const char*, const char*, const char*) { NotAvailable("ObserveCommand"); }

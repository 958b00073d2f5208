// The platform the fuzz targets link in place of a real one: the lead-byte
// test, switchable per input, and nothing else. Every other service of
// platform.h stops the target loudly, so a target that reaches the system by
// mistake shows it at once instead of fuzzing a stand-in.
#ifndef PONDEL_TESTS_FUZZ_FUZZ_PLATFORM_H
#define PONDEL_TESTS_FUZZ_FUZZ_PLATFORM_H

// 1: IsLeadByte answers as for code page 932 (0x81-0x9F, 0xE0-0xFC); 0: as
// for a code page without lead bytes (UTF-8, single-byte sets).
void SetShiftJisLeadBytes(bool on);

#endif

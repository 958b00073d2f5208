// The system's ANSI code page: its lead-byte test, and whether it is UTF-8
// (the UTF-8 program's manifest asks Windows for it: Windows 10 version 1903
// and later).
#include <windows.h>

#include "platform/platform.h"

bool IsLeadByte(unsigned char byte) { return IsDBCSLeadByte(byte) != 0; }

bool CodePageIsUtf8() { return GetACP() == CP_UTF8; }

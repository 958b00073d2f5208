// The lead-byte test of the system's ANSI code page.
#include <windows.h>

#include "platform/platform.h"

bool IsLeadByte(unsigned char byte) { return IsDBCSLeadByte(byte) != 0; }

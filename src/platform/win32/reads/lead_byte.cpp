// The lead-byte test of the system's ANSI code page.
#include <windows.h>

#include "platform/platform.h"

int IsLeadByte(unsigned char byte) { return IsDBCSLeadByte(byte) ? 1 : 0; }

// The native program gets its arguments as the bytes its caller gave: no code
// page stands between them and the program, so no name loses a character.
#include "platform/platform.h"

const char* LostArgumentName(int) { return nullptr; }

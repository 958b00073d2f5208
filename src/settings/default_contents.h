// The contents the program writes into a new settings file.
#ifndef PONDEL_SETTINGS_DEFAULT_CONTENTS_H
#define PONDEL_SETTINGS_DEFAULT_CONTENTS_H

// Writes the default rows, in their order, into the settings file at
// settingsPath. true when every write succeeded.
bool WriteDefaultContents(const char* settingsPath);

#endif

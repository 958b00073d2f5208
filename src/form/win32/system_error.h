// Reporting a failure of the system to give the program what it needs.
#ifndef PONDEL_FORM_WIN32_SYSTEM_ERROR_H
#define PONDEL_FORM_WIN32_SYSTEM_ERROR_H

// Shows the system's text for the last error with the stop icon and OK.
void ShowSystemError(const char* caption);

#endif

// Identifiers of pondel.exe's resources, shared by pondel.rc and the window
// code that loads them.
#ifndef PONDEL_FORM_WIN32_RESOURCES_RESOURCE_IDS_H
#define PONDEL_FORM_WIN32_RESOURCES_RESOURCE_IDS_H

// The program's icon: the file's icon in Explorer, and the window's.
#define IDI_PONDEL 1

#endif

// The version and the names that the Windows programs carry in their version
// resource, in one place (each program's own file names are in the
// program_names.h that CMake writes for it). Plain ASCII throughout, so that no character set comes into
// question when the resource compiler stores them. The version is the
// program's (text/program_version.h, written by CMake), that of the window and
// the application title; the settings contents and the notices carry one of
// their own (0.21).
#ifndef PONDEL_FORM_WIN32_RESOURCES_VERSION_H
#define PONDEL_FORM_WIN32_RESOURCES_VERSION_H

#include "text/program_version.h"

#define PONDEL_PRODUCT_NAME "Pondel"
#define PONDEL_FILE_DESCRIPTION "Pondel file launcher"
#define PONDEL_COMPANY_NAME "the Pondel developers"
#define PONDEL_COPYRIGHT "Copyright (C) 2026 the Pondel developers"

#endif

// Opening the settings file on Windows: a device name (CON, COM1, a pipe)
// opens like a file, and a read of the console would wait for the user; the
// handle's type tells a file on a disk from the rest.
#include <windows.h>

#include <io.h>

#include "check/check_system.h"

std::FILE* OpenForReading(const char* path, OpenedKind* kind, unsigned long long* size) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return nullptr;
    }
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    BY_HANDLE_FILE_INFORMATION information;
    if (GetFileType(handle) != FILE_TYPE_DISK ||
        !GetFileInformationByHandle(handle, &information)) {
        *kind = kOpenedOther;
        *size = 0;
        return file;
    }
    *kind = (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? kOpenedFolder
                                                                            : kOpenedFile;
    *size = static_cast<unsigned long long>(information.nFileSizeHigh) << 32 |
            information.nFileSizeLow;
    return file;
}

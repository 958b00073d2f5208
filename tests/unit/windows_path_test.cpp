// The Windows path grammar: each form, its root, and a path read in a
// current directory as the system reads it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "fake_platform.h"
#include "text/windows_path.h"

namespace {

TEST(WindowsPath, TheFormsAndTheirRoots) {
    ResetFake();
    struct FormCase {
        const char* path;
        WindowsPathForm form;
        size_t root;
        bool bare;
    };
    const FormCase cases[] = {
        {"x.exe", kWindowsRelativePath, 0, true},
        {"..\\x", kWindowsRelativePath, 0, false},
        {"sub/x", kWindowsRelativePath, 0, false},
        {"", kWindowsRelativePath, 0, true},
        {"D:x", kWindowsDriveRelativePath, 2, false},
        {"d:", kWindowsDriveRelativePath, 2, false},
        {"1:x", kWindowsRelativePath, 0, false},  // no drive letter, but no bare name
        {"\\x", kWindowsRootRelativePath, 0, false},
        {"/x", kWindowsRootRelativePath, 0, false},
        {"C:\\x", kWindowsDrivePath, 2, false},
        {"c:/x", kWindowsDrivePath, 2, false},
        {"\\\\server\\share\\x", kWindowsNetworkPath, 14, false},
        {"//server/share/x", kWindowsNetworkPath, 14, false},
        {"\\\\server", kWindowsNetworkPath, 8, false},
        {"\\\\?\\C:\\x", kWindowsDevicePath, 6, false},
        {"\\\\.\\pipe\\x", kWindowsDevicePath, 8, false},
        {"//?/C:/x", kWindowsDevicePath, 6, false},
        {"\\\\?x", kWindowsNetworkPath, 4, false},  // no separator after the mark: a server "?x"
        // The second byte of ソ is 0x5C: no separator.
        {"\\\\\x83\x5C\\s\\x", kWindowsNetworkPath, 6, false},
        {"\x83\x5C.exe", kWindowsRelativePath, 0, true},
    };
    for (const FormCase& c : cases) {
        EXPECT_EQ(c.form, WindowsPathFormOf(c.path)) << c.path;
        EXPECT_EQ(c.root, WindowsRootLength(c.path)) << c.path;
        EXPECT_EQ(c.bare, IsWindowsBareName(c.path)) << c.path;
        const bool absolute = c.form == kWindowsDrivePath || c.form == kWindowsNetworkPath ||
                              c.form == kWindowsDevicePath;
        EXPECT_EQ(absolute, IsWindowsAbsolutePath(c.path)) << c.path;
    }
}

TEST(WindowsPath, APathReadInTheCurrentDirectory) {
    ResetFake();
    Fake().driveDirectories = {{'D', "D:\\Kept\\Dir"}, {'e', "E:\\"}, {'F', "G:\\Other"}};
    struct ReadCase {
        const char* current;
        const char* path;
        const char* read;  // "" when it cannot be read
    };
    const ReadCase cases[] = {
        {"C:\\Work", "x.exe", "C:\\Work\\x.exe"},
        {"C:\\", "x.exe", "C:\\x.exe"},
        {"C:\\Work\\", "..\\x", "C:\\Work\\..\\x"},
        {"C:\\Work", "\\Apps\\x", "C:\\Apps\\x"},
        {"C:\\Work", "/Apps/x", "C:/Apps/x"},
        {"\\\\srv\\share\\dir", "\\x", "\\\\srv\\share\\x"},
        {"\\\\srv\\share\\dir", "x", "\\\\srv\\share\\dir\\x"},
        // Drive-relative: the current directory on its drive, else the one
        // kept for the drive, else the drive's root.
        {"C:\\Work", "C:x", "C:\\Work\\x"},
        {"C:\\Work", "c:x", "C:\\Work\\x"},
        {"C:\\Work", "D:x", "D:\\Kept\\Dir\\x"},
        {"C:\\Work", "d:x", "D:\\Kept\\Dir\\x"},
        {"C:\\Work", "D:", "D:\\Kept\\Dir"},
        {"C:\\Work", "E:x", "E:\\x"},
        {"C:\\Work", "F:x", "F:\\x"},  // what is kept for F names another drive
        {"C:\\Work", "H:x", "H:\\x"},
        {"C:\\Work", "h:x", "H:\\x"},
        {"", "D:x", "D:\\Kept\\Dir\\x"},
        // Absolute paths as they are.
        {"C:\\Work", "E:\\x", "E:\\x"},
        {"C:\\Work", "\\\\srv\\s\\x", "\\\\srv\\s\\x"},
        {"C:\\Work", "\\\\?\\C:\\x", "\\\\?\\C:\\x"},
        {"", "C:\\x", "C:\\x"},
        // Nothing to read a relative path in.
        {"", "x.exe", ""},
        {"", "\\x", ""},
        // A folder ending in ソ has no separator at its end.
        {"C:\\\x83\x5C", "x", "C:\\\x83\x5C\\x"},
    };
    for (const ReadCase& c : cases) {
        char out[64];
        const bool read = ReadWindowsPath(c.current, c.path, &DriveCurrentDirectory, out,
                                          sizeof(out));
        EXPECT_EQ(c.read[0] != '\0', read) << c.current << " " << c.path;
        EXPECT_STREQ(c.read, out) << c.current << " " << c.path;
    }
}

TEST(WindowsPath, APathThatDoesNotFitIsNotCut) {
    ResetFake();
    char out[14];
    EXPECT_TRUE(ReadWindowsPath("C:\\Work", "x.exe", nullptr, out, sizeof(out)));
    EXPECT_FALSE(ReadWindowsPath("C:\\Work", "xy.exe", nullptr, out, sizeof(out)));
    EXPECT_STREQ("", out);
    EXPECT_FALSE(ReadWindowsPath("C:\\", "D:\\abcdefghijk", nullptr, out, sizeof(out)));
    EXPECT_STREQ("", out);
}

}  // namespace

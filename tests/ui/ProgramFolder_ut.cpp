#include "ui/ProgramFolder.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

TEST(ProgramFolderTest, CutBeforeTheLastSeparatorKeepingARoot) {
    struct Case {
        const char* path;
        char separator;
        bool doubleByte;
        const char* folder;
    };
    const Case cases[] = {
        {"C:\\Users\\me\\Downloads\\authcode.exe", '\\', true, "C:\\Users\\me\\Downloads"},
        {"C:\\authcode.exe", '\\', true, "C:\\"},  // "C:" would be the drive's remembered folder
        {"\\authcode.exe", '\\', true, "\\"},
        {"\\\\server\\share\\authcode.exe", '\\', true, "\\\\server\\share"},
        // 0xB1 0x5C is one double-byte character whose second byte is a backslash.
        {"C:\\\xB1\x5C\\authcode.exe", '\\', true, "C:\\\xB1\x5C"},
        {"C:\\\xB1\x5C"
         "authcode.exe",
         '\\', true, "C:\\"},
        {"C:\\\xB1\x5C"
         "authcode.exe",
         '\\', false, "C:\\\xB1"},  // byte by byte
        {"authcode.exe", '\\', true, ""},
        {"", '\\', true, ""},
        {"/usr/bin/authcode", '/', false, "/usr/bin"},
        {"/authcode", '/', false, "/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            ProgramFolder(c.path, c.separator, c.doubleByte ? platform::IsLeadByteCp936 : nullptr),
            c.folder)
            << c.path;
    }
}

}  // namespace
}  // namespace ui

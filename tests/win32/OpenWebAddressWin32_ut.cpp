#include "platform/win32/OpenWebAddressWin32.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace platform {
namespace {

constexpr char kAddress[] = "http://auth.example.com/authkolvan";

// A shell that answers with a chosen value, a registry from a table, and a WinExec that
// records the command lines it was given.
struct FakeShellState {
    // Both defaults are above 32, which the cases treat as success for the shell and for WinExec.
    INT_PTR shellResult = 42;
    UINT winExecResult = 33;
    std::map<std::string, std::string> registry;  // sub-key of HKEY_CLASSES_ROOT -> default value
    std::vector<std::string> calls;
    std::vector<std::string> commandLines;
} g_shell;

HINSTANCE WINAPI FakeShellExecute(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters,
                                  LPCSTR directory, INT show) {
    // Unexpected arguments are logged with '(odd)' instead of failing the call, so the comparison
    // of the exact call list catches them.
    const bool asExpected = owner == nullptr && std::string(verb) == "open" &&
                            parameters == nullptr && directory == nullptr && show == kShow;
    g_shell.calls.push_back(std::string(asExpected ? "shell " : "shell(odd) ") + file);
    return reinterpret_cast<HINSTANCE>(g_shell.shellResult);
}
RegistryValueWin32 FakeReadKey(HKEY root, const authcode::Text& subKey) {
    g_shell.calls.push_back("read " + subKey);
    RegistryValueWin32 result;
    const auto found = g_shell.registry.find(subKey);
    // Any root other than HKEY_CLASSES_ROOT reads as a missing key.
    if (root != HKEY_CLASSES_ROOT || found == g_shell.registry.end()) {
        result.status = ERROR_FILE_NOT_FOUND;
    } else {
        result.value = found->second;
    }
    return result;
}
UINT WINAPI FakeWinExec(LPCSTR commandLine, UINT show) {
    g_shell.calls.push_back(show == kShow ? "exec" : "exec(odd)");
    g_shell.commandLines.push_back(commandLine);
    return g_shell.winExecResult;
}

ShellApiWin32 FakeShellApi() {
    ShellApiWin32 api;
    api.shellExecute = FakeShellExecute;
    api.readKeyDefaultValue = FakeReadKey;
    api.winExec = FakeWinExec;
    // The one real routine in the set: the lead-byte test for code page 936 text.
    api.isLeadByte = IsLeadByteCp936;
    return api;
}

const std::map<std::string, std::string> kBrowserRegistered = {
    {".htm", "htmlfile"},
    {"htmlfile\\shell\\open\\command", "\"C:\\Browser\\browser.exe\" -url \"%1\""},
};

TEST(OpenWebAddressWin32Test, ShellFirstThenTheHtmBrowser) {
    using V = std::vector<std::string>;
    const std::string shell = std::string("shell ") + kAddress;
    struct Case {
        const char* name;
        INT_PTR shellResult;
        std::map<std::string, std::string> registry;
        UINT winExecResult;
        bool opened;
        V calls;
    };
    // Every fallback case logs these same four calls; the cases differ only in whether WinExec's
    // answer counts as success.
    const V fallback = {shell, "read .htm", "read htmlfile\\shell\\open\\command", "exec"};
    // Results above 32 count as success and 32 itself does not, for ShellExecute and WinExec
    // alike. A missing .htm or command key ends the fallback before WinExec.
    const Case cases[] = {
        {"shell opens it", 33, kBrowserRegistered, 33, true, V{shell}},
        {"exactly 32 is a failure", 32, kBrowserRegistered, 33, true, fallback},
        {"no association", SE_ERR_NOASSOC, kBrowserRegistered, 33, true, fallback},
        {"browser does not start", 2, kBrowserRegistered, 2, false, fallback},
        {"WinExec answering 32 failed too", 2, kBrowserRegistered, 32, false, fallback},
        {"no .htm key", 2, {}, 33, false, V{shell, "read .htm"}},
        {"no command key",
         2,
         {{".htm", "htmlfile"}},
         33,
         false,
         V{shell, "read .htm", "read htmlfile\\shell\\open\\command"}},
    };
    for (const Case& c : cases) {
        g_shell = FakeShellState{};
        g_shell.shellResult = c.shellResult;
        g_shell.registry = c.registry;
        g_shell.winExecResult = c.winExecResult;
        EXPECT_EQ(OpenWebAddressWin32(FakeShellApi(), kAddress, kShow), c.opened) << c.name;
        EXPECT_EQ(g_shell.calls, c.calls) << c.name;
        // Only cases that reached WinExec log a command line. For this registry, the expected
        // command line is the quoted browser path, " -url ", one more blank, then the address.
        if (!g_shell.commandLines.empty()) {
            // The part before the quoted placeholder, its blank included, then one more blank.
            EXPECT_EQ(g_shell.commandLines[0],
                      std::string("\"C:\\Browser\\browser.exe\" -url  ") + kAddress)
                << c.name;
        }
    }
}

// Turned away in front of the shell (platform/OpenWebAddress.cpp, whose table runs on Linux).
TEST(OpenWebAddressWin32Test, EmptyAddressStartsNothing) {
    EXPECT_FALSE(OpenWebAddress("", kShow));
}

// A 250-character command and a 300-character address do not fit together, so the fallback returns
// false without calling WinExec, even though the registry lookups succeed.
TEST(OpenWebAddressWin32Test, CommandThatDoesNotFitIsNeverRun) {
    g_shell = FakeShellState{};
    g_shell.shellResult = 2;
    g_shell.registry = {{".htm", "htmlfile"},
                        {"htmlfile\\shell\\open\\command", std::string(250, 'b')}};
    const std::string longAddress = "http://" + std::string(300, 'a');
    EXPECT_FALSE(OpenWebAddressWin32(FakeShellApi(), longAddress, kShow));
    EXPECT_TRUE(g_shell.commandLines.empty());
}

// A key of our own under the current user's software, removed again at the end.
class RegistryWin32Test : public testing::Test {
protected:
    // SetDefault appends each sub-key name to this path; TearDown deletes the whole
    // Software\AuthcodeTests tree, so keys from a failed test do not remain.
    static constexpr char kTestKey[] = "Software\\AuthcodeTests\\ReadKeyDefaultValue";
    void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\AuthcodeTests"); }
    // Stores the data bytes exactly as given as the default value, so a text with no trailing zero
    // byte is stored without one.
    void SetDefault(const std::string& subKey, DWORD type, const std::string& data) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, (std::string(kTestKey) + subKey).c_str(), 0,
                                  nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        EXPECT_EQ(RegSetValueExA(key, nullptr, 0, type, reinterpret_cast<const BYTE*>(data.data()),
                                 static_cast<DWORD>(data.size())),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
};

TEST_F(RegistryWin32Test, ReadsDefaultValuesThatFitTheBuffer) {
    // 259 characters plus the zero byte make 260 bytes, the most that still reads. 260 characters
    // with a zero byte (261 bytes), or 260 without one, do not.
    const std::string longest(259, 'x');
    SetDefault("\\plain", REG_SZ, std::string("htmlfile") + '\0');
    SetDefault("\\longest", REG_SZ, longest + '\0');
    SetDefault("\\too long", REG_SZ, std::string(260, 'y') + '\0');
    SetDefault("\\no zero byte", REG_SZ, std::string(260, 'z'));
    const std::string base = kTestKey;

    RegistryValueWin32 value = ReadKeyDefaultValue(HKEY_CURRENT_USER, base + "\\plain");
    EXPECT_EQ(value.status, ERROR_SUCCESS);
    EXPECT_EQ(value.value, "htmlfile");
    value = ReadKeyDefaultValue(HKEY_CURRENT_USER, base + "\\longest");
    EXPECT_EQ(value.status, ERROR_SUCCESS);
    EXPECT_EQ(value.value, longest);
    // A value that does not fit is no value: nothing is built from bytes that were not read.
    EXPECT_NE(ReadKeyDefaultValue(HKEY_CURRENT_USER, base + "\\too long").status, ERROR_SUCCESS);
    EXPECT_NE(ReadKeyDefaultValue(HKEY_CURRENT_USER, base + "\\no zero byte").status,
              ERROR_SUCCESS);
    // A key that was never created must report ERROR_FILE_NOT_FOUND exactly, while the too-long
    // values only need some status other than success.
    EXPECT_EQ(ReadKeyDefaultValue(HKEY_CURRENT_USER, base + "\\missing").status,
              ERROR_FILE_NOT_FOUND);
}

}  // namespace
}  // namespace platform

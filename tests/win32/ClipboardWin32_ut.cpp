/*
 * Tests PutTextOnClipboardWin32 by passing it a table of fake clipboard and memory functions that
 * record each call and can fail at a chosen step. Tests PutTextOnClipboard against the real system
 * clipboard, including while a child clipboard_holder process keeps the clipboard open. All fakes
 * share the one g_clip record, and each case resets it before the call. ClipboardText reads the
 * real clipboard back by opening it itself, so it must only run while this process does not hold
 * the clipboard.
 */
#include "platform/win32/ClipboardWin32.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace platform {
namespace {

// The steps are listed in call order; their number is printed to tell the cases apart.
enum class Fail { None, Alloc, Lock, Open, Empty, SetData };

// Stand-ins that record what happened to the clipboard and the block.
struct FakeClipboardState {
    Fail failAt = Fail::None;
    std::vector<std::string> calls;
    UINT allocFlags = 0;
    SIZE_T allocSize = 0;
    std::vector<char> block;
    bool blockFreed = false;
    bool blockHandedOver = false;
} g_clip;

// A fake handle that is never dereferenced; FakeLock gives out g_clip.block's memory instead.
HGLOBAL const kBlock = reinterpret_cast<HGLOBAL>(0x4242);

HGLOBAL WINAPI FakeAlloc(UINT flags, SIZE_T size) {
    g_clip.calls.push_back("alloc");
    g_clip.allocFlags = flags;
    g_clip.allocSize = size;
    if (g_clip.failAt == Fail::Alloc) return nullptr;
    // Without GMEM_ZEROINIT the block is filled with '?', so a missing zero byte would show in the
    // content check.
    g_clip.block.assign(size, (flags & GMEM_ZEROINIT) ? '\0' : '?');
    return kBlock;
}
LPVOID WINAPI FakeLock(HGLOBAL block) {
    g_clip.calls.push_back("lock");
    if (block != kBlock || g_clip.failAt == Fail::Lock) return nullptr;
    return g_clip.block.data();
}
// Returns FALSE with NO_ERROR, as GlobalUnlock does when the lock count reaches zero; the success
// case shows this must not be treated as a failure.
BOOL WINAPI FakeUnlock(HGLOBAL) {
    g_clip.calls.push_back("unlock");
    SetLastError(NO_ERROR);
    return FALSE;
}
HGLOBAL WINAPI FakeFree(HGLOBAL block) {
    g_clip.calls.push_back("free");
    g_clip.blockFreed = block == kBlock;
    return nullptr;
}
// "open" means no owner window was passed; any owner is logged differently so the calls comparison
// notices it.
BOOL WINAPI FakeOpen(HWND owner) {
    g_clip.calls.push_back(owner == nullptr ? "open" : "open(owner)");
    return g_clip.failAt != Fail::Open;
}
BOOL WINAPI FakeEmpty() {
    g_clip.calls.push_back("empty");
    return g_clip.failAt != Fail::Empty;
}
// Once SetData succeeds, the block belongs to the clipboard; blockHandedOver records that the
// handle given was kBlock.
HANDLE WINAPI FakeSetData(UINT format, HANDLE data) {
    g_clip.calls.push_back(format == CF_TEXT ? "set" : "set(other format)");
    if (g_clip.failAt == Fail::SetData) return nullptr;
    g_clip.blockHandedOver = data == kBlock;
    return data;
}
BOOL WINAPI FakeClose() {
    g_clip.calls.push_back("close");
    return TRUE;
}

ClipboardApiWin32 FakeClipboardApi() {
    ClipboardApiWin32 api;
    api.globalAlloc = FakeAlloc;
    api.globalLock = FakeLock;
    api.globalUnlock = FakeUnlock;
    api.globalFree = FakeFree;
    api.openClipboard = FakeOpen;
    api.emptyClipboard = FakeEmpty;
    api.setClipboardData = FakeSetData;
    api.closeClipboard = FakeClose;
    return api;
}

TEST(ClipboardWin32Test, FailuresLeaveTheClipboardAsItWasAndFreeTheBlock) {
    using V = std::vector<std::string>;
    struct Case {
        Fail failAt;
        bool copied;
        bool freed;
        V calls;
    };
    // The block is freed in every case after a successful alloc except success, where the
    // clipboard keeps it. Once opened, the clipboard is closed on every path.
    const Case cases[] = {
        {Fail::None, true, false, V{"alloc", "lock", "unlock", "open", "empty", "set", "close"}},
        // No memory: the clipboard is not even opened, so the user's contents stay.
        {Fail::Alloc, false, false, V{"alloc"}},
        {Fail::Lock, false, true, V{"alloc", "lock", "free"}},
        // Another program holds the clipboard.
        {Fail::Open, false, true, V{"alloc", "lock", "unlock", "open", "free"}},
        {Fail::Empty, false, true, V{"alloc", "lock", "unlock", "open", "empty", "free", "close"}},
        // The clipboard refused the block: it is still ours, and the copy did not happen.
        {Fail::SetData, false, true,
         V{"alloc", "lock", "unlock", "open", "empty", "set", "free", "close"}},
    };
    for (const Case& c : cases) {
        g_clip = FakeClipboardState{};
        g_clip.failAt = c.failAt;
        const int step = static_cast<int>(c.failAt);
        EXPECT_EQ(PutTextOnClipboardWin32(FakeClipboardApi(), "5AAFBA-037C99"), c.copied)
            << "step " << step;
        EXPECT_EQ(g_clip.calls, c.calls) << "step " << step;
        EXPECT_EQ(g_clip.blockFreed, c.freed) << "step " << step;
        EXPECT_EQ(g_clip.allocFlags, static_cast<UINT>(GMEM_MOVEABLE | GMEM_ZEROINIT));
        // 14 is the 13 characters of the code plus the zero byte; alloc is always the first call,
        // so both values hold in every case.
        EXPECT_EQ(g_clip.allocSize, 14u);
    }
}

TEST(ClipboardWin32Test, BlockHoldsTheTextAndOneZeroByte) {
    // The empty string yields a block of exactly one zero byte.
    for (const std::string text : {"5AAFBA-037C99", "-", ""}) {
        g_clip = FakeClipboardState{};
        ASSERT_TRUE(PutTextOnClipboardWin32(FakeClipboardApi(), text));
        EXPECT_TRUE(g_clip.blockHandedOver);
        EXPECT_FALSE(g_clip.blockFreed);
        EXPECT_EQ(std::string(g_clip.block.begin(), g_clip.block.end()), text + '\0');
    }
}

// The CF_TEXT item on the system's clipboard, up to its zero byte.
std::string ClipboardText() {
    if (!OpenClipboard(nullptr)) return "<clipboard busy>";
    std::string result = "<no text>";
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        if (const char* text = static_cast<const char*>(GlobalLock(data))) {
            const SIZE_T size = GlobalSize(data);
            const std::size_t length = strnlen(text, size);
            // strnlen is bounded by the block's size, so a block without a zero byte gives a
            // marker instead of a read past its end.
            result = length < size ? std::string(text, length) : "<no zero byte>";
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return result;
}

TEST(ClipboardWin32Test, SystemClipboardReadsBackTheText) {
    ASSERT_TRUE(PutTextOnClipboard("5AAFBA-037C99"));
    EXPECT_EQ(ClipboardText(), "5AAFBA-037C99");
    ASSERT_TRUE(PutTextOnClipboard("-"));
    EXPECT_EQ(ClipboardText(), "-");
}

// A handle closed on every path.
struct OwnedHandle {
    HANDLE h = nullptr;
    ~OwnedHandle() {
        if (h) CloseHandle(h);
    }
};

// The holder must sit beside this test's executable. find_last_of + 1 keeps the trailing
// backslash, and with no backslash npos + 1 is 0, leaving the bare file name.
std::string HolderPath() {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, length);
    return folder.substr(0, folder.find_last_of('\\') + 1) + "clipboard_holder.exe";
}

TEST(ClipboardWin32Test, ClipboardHeldByAnotherProcessIsLeftAlone) {
    ASSERT_TRUE(PutTextOnClipboard("earlier contents"));
    OwnedHandle holding{CreateEventA(nullptr, TRUE, FALSE, nullptr)};
    OwnedHandle release{CreateEventA(nullptr, TRUE, FALSE, nullptr)};
    ASSERT_TRUE(holding.h && release.h);
    // The handles are made inheritable and passed as decimal numbers; with inheritance on, the
    // child sees the same values and parses them with strtoull.
    SetHandleInformation(holding.h, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    SetHandleInformation(release.h, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);

    std::string commandLine = "\"" + HolderPath() + "\" " +
                              std::to_string(reinterpret_cast<ULONG_PTR>(holding.h)) + " " +
                              std::to_string(reinterpret_cast<ULONG_PTR>(release.h));
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                               nullptr, &startup, &process))
        << "could not start " << HolderPath();
    OwnedHandle child{process.hProcess};
    OwnedHandle thread{process.hThread};

    // The holder sets this event only after OpenClipboard succeeds, so a timeout means it never
    // held the clipboard.
    const DWORD waited = WaitForSingleObject(holding.h, 20000);
    EXPECT_EQ(waited, WAIT_OBJECT_0) << "the holder did not open the clipboard";
    if (waited == WAIT_OBJECT_0) {
        EXPECT_FALSE(PutTextOnClipboard("5AAFBA-037C99"));
    }
    // Release is set even after a failed wait, so the child does not sit out its own 30-second
    // wait.
    SetEvent(release.h);
    ASSERT_EQ(WaitForSingleObject(child.h, 20000), WAIT_OBJECT_0);
    DWORD exitCode = 1;
    GetExitCodeProcess(child.h, &exitCode);
    // Exit code 0 means the holder got the release before its own timeout.
    EXPECT_EQ(exitCode, 0u);
    // The failed put must not have emptied the clipboard, so the earlier text is still there.
    EXPECT_EQ(ClipboardText(), "earlier contents");
}

}  // namespace
}  // namespace platform

// The program's life in order, and the handlers over a window that only holds a text, with
// desktop services that write down what they were asked.
#include "ui/StartUp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/Form.h"

namespace ui {
namespace {

// Every step and service call is appended here in order, and each test compares the whole
// sequence; SetUp clears it.
std::vector<std::string> g_log;
authcode::Text g_code = "5AAFBA-037C99";

// Built once as a static, so the lambdas capture nothing and read g_code and write g_log at call
// time; later changes to g_code still take effect.
const DesktopServices& FakeServices() {
    static const DesktopServices services{
        [] { return g_code; },
        [](const authcode::Text& text) {
            g_log.push_back("copy:" + text);
            return true;
        },
        [](const authcode::Text& address, int show) {
            g_log.push_back("open:" + address + " show:" + std::to_string(show));
            return true;
        }};
    return services;
}

// A window that is only its edit box's text.
struct FakeWindow {
    // The edit box starts with the form's caption, so a "show:" entry reveals whether the code was
    // written before the window was shown.
    authcode::Text editBox = "认证码";
    bool created = true;
    bool threadInitialised = true;
    bool existsAfterCreation = true;
};
FakeWindow g_window;

authcode::Text ReadCode(void* w) { return static_cast<FakeWindow*>(w)->editBox; }
void WriteCode(void* w, const authcode::Text& code) {
    g_log.push_back("write:" + code);
    static_cast<FakeWindow*>(w)->editBox = code;
}
authcode::Text Address(void*) { return "http://host/authkolvan"; }
CodeWindow CodeWindowOf(FakeWindow& w) { return {&w, ReadCode, WriteCode, Address}; }

void ReportFatal(const authcode::Text&) {}

// Each step logs its name. The create step fails without touching *created when the fake window
// says it was not created.
ProgramSteps FakeSteps() {
    return {
        &g_window,
        [](void* w) {
            g_log.push_back("initialise");
            return static_cast<FakeWindow*>(w)->threadInitialised;
        },
        [](void*) { g_log.push_back("release"); },
        [](void*) { g_log.push_back("folder"); },
        ReportFatal,
        [](void* w, const DesktopServices&, CodeWindow* created) {
            g_log.push_back("create");
            auto* window = static_cast<FakeWindow*>(w);
            if (!window->created) return false;
            *created = CodeWindowOf(*window);
            return true;
        },
        [](void*, const char* text) { g_log.push_back(std::string("report:") + text); },
        [](void* w) { return static_cast<FakeWindow*>(w)->existsAfterCreation; },
        [](void* w) { g_log.push_back("show:" + static_cast<FakeWindow*>(w)->editBox); },
        [](void*) {
            g_log.push_back("loop");
            return 0;
        },
    };
}

class StartUpTest : public testing::Test {
protected:
    // The globals outlive a test, so each test starts from the default window and code.
    void SetUp() override {
        g_log.clear();
        g_window = FakeWindow{};
        g_code = "5AAFBA-037C99";
    }
};

// The code is written before the window is shown, so the show step sees it; release comes last,
// after the loop.
TEST_F(StartUpTest, TheWindowIsShownOnlyWithTheCodeInIt) {
    EXPECT_EQ(RunProgram(FakeSteps(), FakeServices()), 0);
    const std::vector<std::string> expected{
        "initialise",         "folder", "create", "write:5AAFBA-037C99",
        "show:5AAFBA-037C99", "loop",   "release"};
    EXPECT_EQ(g_log, expected);
}

TEST_F(StartUpTest, StartUpPathsTable) {
    struct Case {
        const char* name;
        bool threadInitialised, created, exists;
        int exitCode;
        std::vector<std::string> log;
    };
    const std::string report = std::string("report:") + kStartFailedText;
    const Case cases[] = {
        {"no window: reported, released, -1",
         true,
         false,
         true,
         -1,
         {"initialise", "folder", "create", report, "release"}},
        {"no window, thread never initialised: nothing to release",
         false,
         false,
         true,
         -1,
         {"initialise", "folder", "create", report}},
        {"thread not initialised: runs all the same, releases nothing",
         false,
         true,
         true,
         0,
         {"initialise", "folder", "create", "write:-", "show:-", "loop"}},
        {"window gone during its creation event: not shown",
         true,
         true,
         false,
         0,
         {"initialise", "folder", "create", "write:-", "loop", "release"}},
    };
    // The fixture's SetUp runs once per test, not once per case, so each case resets the log and
    // window itself. The code "-" makes the write entries easy to tell apart.
    for (const Case& c : cases) {
        g_log.clear();
        g_window = FakeWindow{"认证码", c.created, c.threadInitialised, c.exists};
        g_code = "-";
        EXPECT_EQ(RunProgram(FakeSteps(), FakeServices()), c.exitCode) << c.name;
        EXPECT_EQ(g_log, c.log) << c.name;
    }
}

// Which click copies what and asks for the page is a row of the behaviour table; what the
// table's windows cannot show: the address is the window's own, the show command the
// platform's, and the edit box is only read.
TEST_F(StartUpTest, ThePageIsTheWindowsAddressAndTheEditBoxIsOnlyRead) {
    // The copy entry carries the text read from the edit box, and the open entry carries the
    // address from Address.
    FakeWindow window{"5AAFBA-037C99"};
    CopyAndOpenAuthPage(CodeWindowOf(window), FakeServices());
    const std::vector<std::string> expected{"copy:5AAFBA-037C99",
                                            "open:http://host/authkolvan show:5"};
    EXPECT_EQ(g_log, expected);
    // No "write:" entry was logged and the text is unchanged, so the handler only read the edit
    // box.
    EXPECT_EQ(window.editBox, "5AAFBA-037C99");
}

}  // namespace
}  // namespace ui

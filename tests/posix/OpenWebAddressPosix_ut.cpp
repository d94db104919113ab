// Opening a web address on a desktop: the opener on PATH first, then the default text/html
// application of the XDG MIME associations. Each case runs in a child process of its own,
// because GIO reads the XDG folders once per process.
#include "platform/posix/OpenWebAddressPosix.h"

#include <dirent.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/Platform.h"
#include "platform/posix/ChildProcessPosix.h"

namespace {

using namespace std::chrono_literals;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Lines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

void WriteFile(const std::string& path, const std::string& text, bool executable = false) {
    std::ofstream(path) << text;
    if (executable) chmod(path.c_str(), 0755);
}

// Children of this process that have ended but were never waited for.
int ZombieChildren() {
    int zombies = 0;
    DIR* proc = opendir("/proc");
    if (proc == nullptr) return -1;
    while (dirent* entry = readdir(proc)) {
        const std::string stat = ReadFile(std::string("/proc/") + entry->d_name + "/stat");
        const auto close = stat.rfind(')');
        if (close == std::string::npos) continue;
        char state = 0;
        int parent = 0;
        if (std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &parent) == 2 &&
            parent == getpid() && state == 'Z') {
            ++zombies;
        }
    }
    closedir(proc);
    return zombies;
}

// Runs body in a forked child and gives back its exit status (or 255 when it did not exit).
int InChild(const std::function<int()>& body) {
    const pid_t pid = fork();
    if (pid == 0) _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 255;
}

// Exit statuses of a child that could not adopt what it starts, or whose processes did not
// all end in time.
constexpr int kNoSubreaper = 253;
constexpr int kStillRunning = 254;

// As InChild, but the child also adopts every process body starts, detached ones included,
// and ends only once all of them have ended: afterwards none of them can write to a log.
int InChildUntilAllEnded(const std::function<int()>& body) {
    return InChild([&] {
        if (prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) return kNoSubreaper;
        const int result = body();
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        for (;;) {
            // An orphan is handed to this process before its parent can be reaped here, so
            // "no children" means every process started from body has ended.
            const pid_t ended = waitpid(-1, nullptr, WNOHANG);
            if (ended < 0) return result;
            if (ended > 0) continue;
            if (std::chrono::steady_clock::now() > deadline) return kStillRunning;
            std::this_thread::sleep_for(10ms);
        }
    });
}

enum class Opener { Succeeds, Fails, Missing, Slow };
enum class HtmlDefault { Present, Absent };

class OpenWebAddressTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/authcode-open-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        openerLog_ = root_ + "/opener.log";
        browserLog_ = root_ + "/browser.log";
        // Each stand-in logs its argument count and its first argument, one line per call.
        const std::string log = "printf '%s|%s\\n' \"$#\" \"$1\" >> '" + openerLog_ + "'\n";
        for (const char* dir : {"/ok", "/fail", "/missing", "/slow", "/browser", "/with",
                                "/with/data", "/with/data/applications", "/with/config", "/without",
                                "/without/data", "/without/config"}) {
            mkdir((root_ + dir).c_str(), 0755);
        }
        WriteFile(root_ + "/ok/xdg-open", "#!/bin/sh\n" + log + "exit 0\n", true);
        WriteFile(root_ + "/fail/xdg-open", "#!/bin/sh\n" + log + "exit 4\n", true);
        WriteFile(root_ + "/slow/xdg-open",
                  "#!/bin/sh\n" + log + "echo $$ > '" + root_ + "/slow.pid'\nexec sleep 30\n",
                  true);
        WriteFile(root_ + "/browser/fakebrowser",
                  "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> '" + browserLog_ + "'\n", true);
        WriteFile(root_ + "/with/data/applications/fakebrowser.desktop",
                  "[Desktop Entry]\nType=Application\nName=Fake browser\nExec=" + root_ +
                      "/browser/fakebrowser %u\nMimeType=text/html;x-scheme-handler/http;\n");
        WriteFile(root_ + "/with/config/mimeapps.list",
                  "[Default Applications]\ntext/html=fakebrowser.desktop\n");
    }

    void TearDown() override {
        const std::string command = "rm -rf '" + root_ + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }

    // The environment of a desktop with only this opener on PATH and only this XDG tree.
    void UseDesktop(Opener opener, HtmlDefault html) const {
        const char* bin = opener == Opener::Succeeds ? "/ok"
                          : opener == Opener::Fails  ? "/fail"
                          : opener == Opener::Slow   ? "/slow"
                                                     : "/missing";
        const std::string tree = root_ + (html == HtmlDefault::Present ? "/with" : "/without");
        setenv("PATH", (root_ + bin + ":/usr/bin:/bin").c_str(), 1);
        setenv("XDG_DATA_HOME", (tree + "/data").c_str(), 1);
        setenv("XDG_DATA_DIRS", (tree + "/data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (tree + "/config").c_str(), 1);
        setenv("XDG_CONFIG_DIRS", (tree + "/config").c_str(), 1);
        unsetenv("XDG_CURRENT_DESKTOP");
    }

    std::string root_;
    std::string openerLog_;
    std::string browserLog_;
};

struct OpenCase {
    const char* name;
    Opener opener;
    HtmlDefault html;
    const char* address;
    bool opened;
    int openerCalls;
    int browserCalls;
};

TEST_F(OpenWebAddressTest, OpenerFirstThenHtmlDefault) {
    const char* page = "http://auth.example.com/authkolvan";
    // Shell characters and blanks reach the opener as one argument, untouched.
    const char* awkward = "http://h/a b;touch x'\"$(id)";
    const OpenCase cases[] = {
        {"empty address", Opener::Succeeds, HtmlDefault::Present, "", false, 0, 0},
        {"opener succeeds", Opener::Succeeds, HtmlDefault::Present, page, true, 1, 0},
        {"awkward address", Opener::Succeeds, HtmlDefault::Absent, awkward, true, 1, 0},
        {"opener fails, html default", Opener::Fails, HtmlDefault::Present, page, true, 1, 1},
        {"opener fails, no default", Opener::Fails, HtmlDefault::Absent, page, false, 1, 0},
        {"opener missing, html default", Opener::Missing, HtmlDefault::Present, page, true, 0, 1},
        {"opener missing, no default", Opener::Missing, HtmlDefault::Absent, page, false, 0, 0},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.name);
        unlink(openerLog_.c_str());
        unlink(browserLog_.c_str());
        // GIO starts the browser detached, so the case ends only when that has ended too.
        const int result = InChildUntilAllEnded([&] {
            UseDesktop(c.opener, c.html);
            return platform::OpenWebAddress(c.address, platform::kShow) ? 0 : 1;
        });
        ASSERT_NE(result, kNoSubreaper) << "could not become the reaper of the processes it starts";
        ASSERT_NE(result, kStillRunning) << "a process it started was still running after 10 s";
        EXPECT_EQ(result, c.opened ? 0 : 1);
        const std::string expected = std::string("1|") + c.address;
        EXPECT_EQ(Lines(openerLog_), std::vector<std::string>(c.openerCalls, expected));
        EXPECT_EQ(Lines(browserLog_), std::vector<std::string>(c.browserCalls, expected));
    }
    EXPECT_EQ(ZombieChildren(), 0);
}

// An opener that keeps running (it became the browser) counts as started; the click does not
// wait for it, and it is reaped as soon as it ends.
TEST_F(OpenWebAddressTest, LingeringOpenerIsStartedAndReaped) {
    const int result = InChild([&] {
        UseDesktop(Opener::Slow, HtmlDefault::Absent);
        const auto start = std::chrono::steady_clock::now();
        if (!platform::OpenWebAddress("http://h/p", platform::kShow)) return 1;
        if (std::chrono::steady_clock::now() - start > platform::kOpenerBoundPosix + 2s) return 2;
        if (platform::LingeringChildrenPosix() != 1) return 3;
        const pid_t opener = std::atoi(ReadFile(root_ + "/slow.pid").c_str());
        if (opener <= 0 || kill(opener, SIGTERM) != 0) return 4;
        for (int i = 0; i < 500 && platform::LingeringChildrenPosix() != 0; ++i) {
            std::this_thread::sleep_for(10ms);
        }
        if (platform::LingeringChildrenPosix() != 0) return 5;
        return ZombieChildren() == 0 ? 0 : 6;
    });
    EXPECT_EQ(result, 0) << "1 not opened, 2 blocked past the bound, 3 not handed to the reaper, "
                            "4 no opener to end, 5 never reaped, 6 zombie left";
}

TEST_F(OpenWebAddressTest, HundredRequestsLeaveNoZombies) {
    const int result = InChild([&] {
        UseDesktop(Opener::Succeeds, HtmlDefault::Absent);
        for (int i = 0; i < 100; ++i) {
            if (!platform::OpenWebAddress("http://h/p", platform::kShow)) return 1;
        }
        return ZombieChildren() == 0 && platform::LingeringChildrenPosix() == 0 ? 0 : 2;
    });
    EXPECT_EQ(result, 0) << "1 a request failed, 2 children left behind";
    EXPECT_EQ(Lines(openerLog_).size(), 100u);
}

}  // namespace

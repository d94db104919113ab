#include "platform/posix/ChildProcessPosix.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

extern char** environ;

namespace platform {

namespace {

std::atomic<int> g_lingering{0};

// Children whose reaper thread could not be started; polled at every start of a new child.
std::mutex g_unwatchedLock;
std::vector<pid_t> g_unwatched;

void ReapUnwatched() {
    std::lock_guard<std::mutex> lock(g_unwatchedLock);
    auto ended = [](pid_t pid) {
        int status = 0;
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == 0) return false;
        --g_lingering;
        return true;
    };
    g_unwatched.erase(std::remove_if(g_unwatched.begin(), g_unwatched.end(), ended),
                      g_unwatched.end());
}

// posix_spawn attributes that give the child the default signal handling and an empty signal
// mask, whatever the toolkit has set up in this process.
class SpawnAttributesPosix {
public:
    SpawnAttributesPosix() {
        valid_ = posix_spawnattr_init(&attributes_) == 0;
        if (!valid_) return;
        sigset_t none;
        sigset_t defaults;
        sigemptyset(&none);
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        sigaddset(&defaults, SIGCHLD);
        sigaddset(&defaults, SIGINT);
        sigaddset(&defaults, SIGTERM);
        valid_ = posix_spawnattr_setsigmask(&attributes_, &none) == 0 &&
                 posix_spawnattr_setsigdefault(&attributes_, &defaults) == 0 &&
                 posix_spawnattr_setflags(&attributes_,
                                          POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0;
    }
    ~SpawnAttributesPosix() {
        if (valid_) posix_spawnattr_destroy(&attributes_);
    }
    SpawnAttributesPosix(const SpawnAttributesPosix&) = delete;
    SpawnAttributesPosix& operator=(const SpawnAttributesPosix&) = delete;

    const posix_spawnattr_t* Get() const { return valid_ ? &attributes_ : nullptr; }

private:
    posix_spawnattr_t attributes_{};
    bool valid_ = false;
};

// Owns a started child until it has been reaped, here or by the reaper.
class ChildPosix {
public:
    explicit ChildPosix(pid_t pid) : pid_(pid) {}
    ~ChildPosix() {
        if (pid_ > 0) HandToReaper();
    }
    ChildPosix(const ChildPosix&) = delete;
    ChildPosix& operator=(const ChildPosix&) = delete;

    // The exit status when the child has ended within bound; nothing when it is still running.
    bool WaitAtMost(std::chrono::milliseconds bound, int* status) {
        const auto deadline = std::chrono::steady_clock::now() + bound;
        auto pause = std::chrono::milliseconds(1);
        for (;;) {
            const pid_t r = waitpid(pid_, status, WNOHANG);
            if (r == pid_) {
                pid_ = 0;
                return true;
            }
            if (r < 0 && errno != EINTR) {
                // Someone else reaped it (SIGCHLD ignored process-wide): nothing is left to wait
                // for, and how it ended is unknown.
                pid_ = 0;
                *status = -1;
                return true;
            }
            const auto now = std::chrono::steady_clock::now();
            if (now >= deadline) return false;
            std::this_thread::sleep_for(
                std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
            if (pause < std::chrono::milliseconds(20)) pause *= 2;
        }
    }

private:
    // A thread that only waits for this one child: it is reaped the moment it ends, even when
    // the user never clicks again, and the window never waits for it.
    void HandToReaper() {
        const pid_t pid = pid_;
        pid_ = 0;
        ++g_lingering;
        try {
            std::thread([pid] {
                int status = 0;
                while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
                }
                --g_lingering;
            }).detach();
        } catch (const std::system_error&) {
            // No thread to be had: the next start polls for it, so the click still returns
            // within its bound.
            std::lock_guard<std::mutex> lock(g_unwatchedLock);
            g_unwatched.push_back(pid);
        }
    }

    pid_t pid_;
};

}  // namespace

ChildOutcomePosix RunProgramPosix(const char* program, const authcode::Text& argument,
                                  std::chrono::milliseconds bound) {
    ReapUnwatched();
    SpawnAttributesPosix attributes;
    authcode::Text programCopy(program);
    authcode::Text argumentCopy(argument);
    char* argv[] = {programCopy.data(), argumentCopy.data(), nullptr};
    pid_t pid = 0;
    // glibc reports a program that cannot be executed here (ENOENT, EACCES), not as exit 127.
    if (posix_spawnp(&pid, program, nullptr, attributes.Get(), argv, environ) != 0) {
        return ChildOutcomePosix::NotStarted;
    }
    ChildPosix child(pid);
    int status = 0;
    if (!child.WaitAtMost(bound, &status)) return ChildOutcomePosix::StillRunning;
    // An unknown status (-1) means the child was reaped elsewhere: it started, and no failure
    // reached us.
    if (status == -1 || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
        return ChildOutcomePosix::Succeeded;
    }
    return ChildOutcomePosix::Failed;
}

int LingeringChildrenPosix() { return g_lingering.load(); }

}  // namespace platform

#include <pthread.h>

#include <cstring>

#include "lib/ForkGuard.h"

namespace library {

namespace {

// Calls hold it to read, fork() to write. Writers first, so that calls in a loop on many
// threads cannot keep a fork waiting for good.
const pthread_rwlock_t kFreeLock = PTHREAD_RWLOCK_WRITER_NONRECURSIVE_INITIALIZER_NP;
pthread_rwlock_t g_lock = PTHREAD_RWLOCK_WRITER_NONRECURSIVE_INITIALIZER_NP;

void TakeBeforeFork() {
    // Fails only when this thread holds it already, inside a call, which never forks.
    (void)pthread_rwlock_wrlock(&g_lock);
}

void ReleaseInParent() { (void)pthread_rwlock_unlock(&g_lock); }

// The child's only thread has another thread id than the writer the lock remembers, so it is
// made free anew rather than unlocked; no other thread exists there to hold it.
void FreeInChild() { std::memcpy(&g_lock, &kFreeLock, sizeof g_lock); }

// From the library's load on, before any call can take the lock. glibc drops the handlers when
// the library is unloaded (they are registered with its handle). Registering fails only when
// memory runs out; a fork in a call would then be as unsafe as without them, which is no reason
// to fail the load.
[[maybe_unused]] const int g_registered =
    pthread_atfork(TakeBeforeFork, ReleaseInParent, FreeInChild);

}  // namespace

// Should the lock refuse another reader (glibc's limit is billions), the call goes on unheld.
ForkGuard::ForkGuard() : held_(pthread_rwlock_rdlock(&g_lock) == 0) {}

ForkGuard::~ForkGuard() {
    if (held_) (void)pthread_rwlock_unlock(&g_lock);
}

}  // namespace library

// What a fork() must not copy half-used: the digest service's binding, and the system's digest
// library, whose own locks a child would find held for good by a thread it does not have.
#pragma once

namespace library {

// Held by a call for as long as it binds or uses the service, by many calls at once; fork()
// waits until no call holds it and keeps new ones out while it copies the process, so that
// parent and child each go on with everything whole. Nothing where the system has no fork().
class ForkGuard {
public:
    ForkGuard();
    ~ForkGuard();
    ForkGuard(const ForkGuard&) = delete;
    ForkGuard& operator=(const ForkGuard&) = delete;

private:
    bool held_ = false;
};

}  // namespace library

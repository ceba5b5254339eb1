#pragma once

#include <spawn.h>

#include <csignal>

namespace orlith_core {

// Attributes for `posix_spawn` that give the child an empty signal mask and
// SIGPIPE's default action: this process blocks its quit signals for the one
// thread that waits on them and ignores SIGPIPE, and a child must inherit
// neither, or it could no longer be stopped by them.
class SpawnAttributes {
public:
    SpawnAttributes() noexcept {
        if (posix_spawnattr_init(&attr_) != 0) return;
        ok_ = true;
        sigset_t none, defaults;
        sigemptyset(&none);
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        (void)posix_spawnattr_setsigmask(&attr_, &none);
        (void)posix_spawnattr_setsigdefault(&attr_, &defaults);
        (void)posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnAttributes() {
        if (ok_) posix_spawnattr_destroy(&attr_);
    }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;

    // Puts the child at the head of a process group of its own, so that it and
    // whatever it starts can be ended together.
    void own_process_group() noexcept {
        if (!ok_) return;
        short flags = 0;
        (void)posix_spawnattr_getflags(&attr_, &flags);
        (void)posix_spawnattr_setpgroup(&attr_, 0);
        (void)posix_spawnattr_setflags(&attr_, static_cast<short>(flags | POSIX_SPAWN_SETPGROUP));
    }

    // Null, the system's defaults, when the attributes could not be made.
    const posix_spawnattr_t* get() const noexcept { return ok_ ? &attr_ : nullptr; }

private:
    posix_spawnattr_t attr_{};
    bool ok_ = false;
};

}  // namespace orlith_core

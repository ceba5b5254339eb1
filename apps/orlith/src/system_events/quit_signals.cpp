#include "system_events/quit_signals.h"

#include <pthread.h>

#include <csignal>

#include "orlith_core/thread.h"

namespace orlith::system_events {

namespace {

sigset_t quit_signals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGHUP);
    return set;
}

}  // namespace

void block_quit_signals() {
    const sigset_t set = quit_signals();
    (void)pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void start_quit_signal_thread(std::shared_ptr<Events> events) {
    orlith_core::thread::spawn("signals", [events = std::move(events)] {
        const sigset_t set = quit_signals();
        for (;;) {
            int signal = 0;
            if (sigwait(&set, &signal) != 0) return;
            events->push(Quit{});
        }
    }).detach();
}

}  // namespace orlith::system_events

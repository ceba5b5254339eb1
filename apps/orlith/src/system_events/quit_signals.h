#pragma once

#include <memory>

#include "system_events/events.h"

namespace orlith::system_events {

// Blocks SIGTERM, SIGINT and SIGHUP in the calling thread. Called by `main`
// before any thread starts, so that every thread inherits the mask and only
// the waiting thread below receives them.
void block_quit_signals();

// Starts the detached thread "signals", which queues a Quit for each of the
// blocked signals it receives.
void start_quit_signal_thread(std::shared_ptr<Events> events);

}  // namespace orlith::system_events

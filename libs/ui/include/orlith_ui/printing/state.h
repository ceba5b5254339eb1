#pragma once

namespace orlith_ui::printing {

// Printing progress as the window's close guard reads it.
struct State {
    bool job_running = false;  // a job is being handed to the spooler

    bool job_pending() const noexcept { return job_running; }
};

}  // namespace orlith_ui::printing

#include "services/picker_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "services/spawn.h"

namespace orlith::services {

using orlith_ui::ChooserEnd;

std::unique_ptr<PickerRun> PickerRun::start(const std::string& zenity, const std::vector<std::string>& args) {
    int pipe_fds[2];
    if (pipe2(pipe_fds, O_CLOEXEC | O_NONBLOCK) != 0) return nullptr;
    // Only our end may be non-blocking: the chooser writes as programs expect.
    (void)fcntl(pipe_fds[1], F_SETFL, 0);
    auto child = start_program(zenity, args, pipe_fds[1], true);
    close(pipe_fds[1]);
    if (!child) {
        close(pipe_fds[0]);
        return nullptr;
    }
    return std::make_unique<PickerRun>(child.value(), pipe_fds[0]);
}

PickerRun::~PickerRun() {
    if (!end_) {
        kill(-child_, SIGKILL);
        while (waitpid(child_, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    close(output_);
}

void PickerRun::read_output() {
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(output_, buffer, sizeof buffer);
        if (got > 0) printed_.append(buffer, std::size_t(got));
        else if (got == 0 || errno != EINTR) return;
    }
}

std::optional<ChooserEnd> PickerRun::poll() {
    if (end_) return end_;
    read_output();
    int status = 0;
    const pid_t done = waitpid(child_, &status, WNOHANG);
    if (done == 0 || (done < 0 && errno == EINTR)) return std::nullopt;
    read_output();
    if (done < 0 || !WIFEXITED(status) || (WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 1)) {
        end_ = ChooserEnd{ChooserEnd::Kind::Failed, {}};
    } else {
        if (printed_.ends_with('\n')) printed_.pop_back();
        const bool chosen = WEXITSTATUS(status) == 0 && !printed_.empty();
        end_ = chosen ? ChooserEnd{ChooserEnd::Kind::Chosen, printed_} : ChooserEnd{ChooserEnd::Kind::Cancelled, {}};
    }
    return end_;
}

}  // namespace orlith::services

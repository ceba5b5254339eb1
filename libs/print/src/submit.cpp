/*
 * Sends a document to lp and turns what comes back into a receipt or an error message. A second
 * thread writes the document while the calling thread reads lp's output; on one thread, both sides
 * could wait for each other on full pipes. The caller then reaps lp, joins the writer and judges
 * the result, with lp's own exit status weighed before any write error. The call blocks
 * throughout, and the document's bytes must stay valid until it returns.
 */
#include "orlith_print/submit.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <memory>
#include <thread>

#include "child.h"
#include "lossy_text.h"
#include "orlith_core/thread.h"
#include "orlith_core/utf8.h"

namespace orlith_print {
namespace {

// The most bytes asked of one write call; a longer document takes several.
constexpr std::size_t MAX_WRITE = 2147483647;
constexpr std::string_view NOT_SENT = "the print job could not be sent to the spooler";
constexpr std::string_view NO_SPOOLER = "the print spooler is not available: ";

// What the writer thread left behind; Aborted until its body returns.
struct WriterOutcome {
    // Set by the writer and read only after the join, so no lock is needed.
    enum class End { Aborted, Done, Failed } end = End::Aborted;
    std::string error;
};

// Closes the pipe however the writer stops, so lp sees the end of the document.
struct InputEnd {
    int fd;
    ~InputEnd() { child::close_fd(fd); }
};

// Gives the reason for a failure, or an empty string when every byte was written. An empty
// document writes nothing and counts as done.
std::string write_document(int fd, std::span<const std::byte> document) {
    if (fd < 0) return "no pipe to the spooler";
    // lp may leave without reading: the write then fails with EPIPE instead of
    // the signal ending the process. The signal stays with this thread and dies with it.
    sigset_t pipe_signal;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);
    while (!document.empty()) {
        const ssize_t wrote = ::write(fd, document.data(), std::min(document.size(), MAX_WRITE));
        // Interrupted before any byte was taken, so the same piece is tried again.
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0) return std::strerror(errno);
        if (wrote == 0) return "failed to write whole buffer";
        // A pipe may take only part of a piece; the loop goes on with the rest.
        document = document.subspan(static_cast<std::size_t>(wrote));
    }
    return {};
}

std::string with_reason(std::string_view text, std::string_view reason) {
    std::string message(text);
    message += reason;
    return message;
}

// Runs the document through a started lp.
orlith_core::Result<std::string> submit_via(child::Child& lp, std::span<const std::byte> document) {
    auto outcome = std::make_shared<WriterOutcome>();
    std::thread writer;
    try {
        // The thread gets only a view of the document, which is why every path past this point
        // joins it before returning.
        writer = orlith_core::thread::spawn("print job", [outcome, fd = lp.input, document] {
            InputEnd input{fd};
            outcome->error = write_document(input.fd, document);
            outcome->end = outcome->error.empty() ? WriterOutcome::End::Done : WriterOutcome::End::Failed;
        });
        lp.input = -1;  // the writer owns it now
    } catch (const std::exception& e) {
        ::kill(lp.pid, SIGKILL);
        // lp has been sent SIGKILL by now, so the wait below does not depend on it finishing by
        // itself, and it leaves no zombie behind.
        child::close_fd(lp.input);
        child::close_fd(lp.output);
        child::close_fd(lp.error);
        (void)child::wait(lp.pid);
        return orlith_core::fail(with_reason(NOT_SENT, with_reason(": ", e.what())));
    }

    std::string output, error;
    // Must come before the wait: an lp blocked on a full output pipe would never exit.
    const auto drained = child::drain(lp, output, error);
    const auto status = child::wait(lp.pid);
    // An lp that ended without reading no longer holds the read end, so a writer stuck on a full
    // pipe gets EPIPE and the join returns.
    writer.join();
    if (!drained) return orlith_core::fail(with_reason(NO_SPOOLER, drained.error()));
    if (!status) return orlith_core::fail(with_reason(NO_SPOOLER, std::strerror(errno)));
    // Also covers -1, an lp ended by a signal. An lp that exits with 1 unread is reported with its
    // own words here, not with the broken pipe it caused.
    if (*status != 0) {
        std::string refused(orlith_core::utf8::trim(lossy(error)));
        return orlith_core::fail(refused.empty() ? "the print job was refused" : std::move(refused));
    }
    if (outcome->end == WriterOutcome::End::Aborted) return orlith_core::fail(std::string(NOT_SENT));
    if (outcome->end == WriterOutcome::End::Failed)
        return orlith_core::fail(with_reason(NOT_SENT, with_reason(": ", outcome->error)));
    return job_message(output);
}

}  // namespace

std::string job_message(std::string_view output) {
    constexpr std::string_view NO_FILES = "(0 file(s))";
    std::string text(orlith_core::utf8::trim(lossy(output)));
    // Works on trimmed text, since a line feed after the suffix would hide it.
    if (text.size() > 10 && std::string_view(text).ends_with(NO_FILES)) {
        text.resize(text.size() - NO_FILES.size());
        // "request id is Office-12 (0 file(s))" loses its 11-byte suffix, then the blank that
        // stood before it.
        text.resize(orlith_core::utf8::trim_end(text).size());
    }
    return text;
}

orlith_core::Result<std::string> submit_with_progress(std::span<const std::byte> document, const Job& job,
                                                      const Tools& tools) {
    // lp inherits the environment unchanged, unlike lpstat, so its messages follow the user's
    // locale.
    auto started = child::start(tools.lp, lp_args(job), std::nullopt, true, true);
    if (!started) return orlith_core::fail(with_reason(NO_SPOOLER, started.error()));
    return submit_via(*started, document);
}

}  // namespace orlith_print

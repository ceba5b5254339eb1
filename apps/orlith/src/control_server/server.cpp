#include "control_server/server.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <deque>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "control_server/admission.h"
#include "control_server/connection.h"
#include "control_server/line_reader.h"
#include "control_server/wire.h"
#include "orlith_core/log.h"
#include "orlith_core/thread.h"

namespace orlith::control_server {
namespace {

using Clock = std::chrono::steady_clock;
using orlith_core::Sender;
using orlith_ui::control::ControlRequest;
using orlith_ui::gui::RepaintHandle;

// A connection whose first line has not come yet. Its reader never waits:
// it takes what has arrived and keeps a partial line for later.
struct Pending {
    Socket socket;
    std::unique_ptr<LineReader> reader;
    Clock::time_point deadline;  // to authenticate by
};

// A connection whose wrong token came while the login budget was spent, with its answer.
struct Refused {
    Pending connection;
    std::string reply_line;
};

void start_connection(Admitted connection, const Sender<ControlRequest>& requests,
                      const std::shared_ptr<ServerState>& server) {
    // std::function copies its target, so the connection rides in a shared holder;
    // when the thread cannot start, the holder dies with it: closed, its place given back.
    auto held = std::make_shared<Admitted>(std::move(connection));
    try {
        orlith_core::thread::spawn("control-conn", [held, requests, server] {
            serve(std::move(*held), requests, *server);
        }).detach();
    } catch (const std::exception&) {
    }
}

// Reads first lines and admits connections on one thread that waits on none of
// them, so the listen queue is drained whatever its connections do or do not send.
class Acceptor {
public:
    Acceptor(const Socket& listener, Sender<ControlRequest> requests, std::shared_ptr<ServerState> server)
        : listener_(listener),
          requests_(std::move(requests)),
          server_(std::move(server)),
          failures_(server_->limits.login_burst, server_->limits.login_interval) {}

    [[noreturn]] void run() {
        (void)::fcntl(listener_.fd(), F_SETFL, ::fcntl(listener_.fd(), F_GETFL) | O_NONBLOCK);
        std::vector<pollfd> ready;
        for (;;) {
            try {
                step(ready);
            } catch (const std::exception&) {
                // Out of memory: the connections that waited are closed, and accepting goes on.
                pending_.clear();
                refused_.clear();
            }
        }
    }

private:
    // Waits for the first of: a connection to accept, bytes of a waiting first line, a deadline,
    // a wrong token's answer the login budget lets go.
    void step(std::vector<pollfd>& ready) {
        const auto now = Clock::now();
        answer_refused(now);
        const bool accepting = now >= accept_after_;
        ready.clear();
        ready.push_back({.fd = accepting ? listener_.fd() : -1, .events = POLLIN, .revents = 0});
        for (const Pending& p : pending_) ready.push_back({.fd = p.socket.fd(), .events = POLLIN, .revents = 0});
        // Deadlines come in the order of the connections.
        auto wake = accepting ? Clock::time_point::max() : accept_after_;
        if (!pending_.empty()) wake = std::min(wake, pending_.front().deadline);
        if (!refused_.empty()) wake = std::min(wake, failures_.next_gain());
        const long long left = std::chrono::ceil<std::chrono::milliseconds>(wake - now).count();
        const int wait = wake == Clock::time_point::max() ? -1 : int(std::clamp<long long>(left, 0, INT_MAX));
        if (::poll(ready.data(), ready.size(), wait) < 0) return;
        // Lines that have come are read before newcomers may close their connections.
        std::deque<Pending> waiting;
        for (std::size_t i = 0; i < pending_.size(); ++i)
            if (!advance(pending_[i], ready[i + 1].revents != 0)) waiting.push_back(std::move(pending_[i]));
        pending_ = std::move(waiting);
        if (accepting && ready[0].revents != 0) accept_some();
    }

    // Accepts what the queue holds, but at most as many connections as may wait,
    // so each gets one look at its first line before a later one can close it.
    void accept_some() {
        const Limits& limits = server_->limits;
        for (std::size_t n = 0; n < std::max<std::size_t>(limits.max_unauthenticated, 1); ++n) {
            Socket connection(::accept4(listener_.fd(), nullptr, nullptr, SOCK_CLOEXEC));
            if (!connection) {
                // Out of descriptors or memory: retrying at once would only spin.
                if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
                    accept_after_ = Clock::now() + std::chrono::milliseconds(100);
                if (errno == EINTR || errno == ECONNABORTED || errno == EPROTO) continue;
                return;
            }
            if (server_->open.load() >= limits.max_connections || limits.max_unauthenticated == 0) {
                turn_away(connection);
                continue;
            }
            if (pending_.size() >= limits.max_unauthenticated) {
                turn_away(pending_.front().socket);
                pending_.pop_front();
            }
            try {
                auto reader = std::make_unique<LineReader>(connection.fd(), limits.max_auth_line,
                                                           LineReader::Overlong::Stop);
                // A deadline long past: the reader takes what is there and never waits.
                reader->set_deadline(Clock::time_point{});
                pending_.push_back({std::move(connection), std::move(reader), Clock::now() + limits.auth_wait});
            } catch (const std::exception&) {
                continue;  // the connection closes
            }
            if (advance(pending_.back(), true)) pending_.pop_back();
        }
    }

    // Reads what a waiting connection has sent and acts on its first line; true
    // when it waits no longer: admitted, answered or closed.
    bool advance(Pending& p, bool readable) noexcept {
        const bool late = Clock::now() >= p.deadline;
        if (!readable && !late) return false;
        try {
            std::string line;
            switch (p.reader->next(line)) {
                case LineReader::Kind::Line: admit_line(p, line); return true;
                case LineReader::Kind::TooLarge: (void)send_now(p.socket, bare_line(too_large())); return true;
                case LineReader::Kind::End: return true;
                case LineReader::Kind::TimedOut:
                    if (late) (void)send_now(p.socket, bare_line(authentication_required()));
                    return late;
            }
        } catch (const std::exception&) {
            // Nothing is owed before authentication: the connection closes.
        }
        return true;
    }

    void admit_line(Pending& p, std::string_view line) {
        const auto now = Clock::now();
        // With the budget spent and no room to hold a wrong answer back, no token is compared.
        if (refused_.size() >= server_->limits.max_tokens_waiting && !failures_.allows(now)) {
            (void)send_now(p.socket, bare_line(too_many_failed_logins()));
            return;
        }
        Admission admission = admit(line, server_->token, failures_, now);
        if (!admission.waits) return settle(p, std::move(admission));
        refused_.push_back({std::move(p), std::move(*admission.reply_line)});
    }

    // Wrong tokens are answered in the order they came, one for each failure the budget allows.
    void answer_refused(Clock::time_point now) {
        while (!refused_.empty() && failures_.allows(now)) {
            failures_.spend();
            (void)send_now(refused_.front().connection.socket, refused_.front().reply_line);
            refused_.pop_front();
        }
    }

    void settle(Pending& p, Admission admission) {
        if (!admission.granted) {
            if (admission.reply_line) (void)send_now(p.socket, *admission.reply_line);
            return;
        }
        // Places may have filled while this connection waited. Only this thread
        // takes them, so none can be taken between this test and the slot.
        if (server_->open.load() >= server_->limits.max_connections) {
            turn_away(p.socket);
            return;
        }
        start_connection(Admitted{std::move(p.socket), std::move(p.reader), std::move(*admission.reply_line),
                                  Slot(server_)},
                         requests_, server_);
    }

    // Answers a connection that finds no place and lets it go, without waiting on a slow peer.
    static void turn_away(const Socket& connection) {
        static const std::string line = bare_line(too_many_connections());
        (void)send_now(connection, line);
    }

    const Socket& listener_;
    const Sender<ControlRequest> requests_;
    const std::shared_ptr<ServerState> server_;
    LoginBudget failures_;  // only this thread judges logins
    std::deque<Pending> pending_;  // oldest first
    std::deque<Refused> refused_;  // oldest first; no deadline, the budget's pace bounds their wait
    Clock::time_point accept_after_;
};

}  // namespace

orlith_core::Result<Inbox> start_on(Socket listener, std::uint16_t port, RepaintHandle repaint, std::string token,
                                    Limits limits) {
    auto [requests, inbox] = orlith_core::channel<ControlRequest>();
    auto server = std::make_shared<ServerState>(std::move(repaint), std::move(token), limits);
    auto held = std::make_shared<Socket>(std::move(listener));
    try {
        orlith_core::thread::spawn("control", [held, requests = std::move(requests), server] {
            Acceptor(*held, requests, server).run();
        }).detach();
    } catch (const std::system_error& error) {
        return orlith_core::fail(error.code().message());
    }
    orlith_core::log::emit(orlith_core::log::Level::Info, "orlith::control_server",
                           [&] { return "control channel listening on 127.0.0.1:" + std::to_string(port); });
    return std::move(inbox);
}

orlith_core::Result<Inbox> start(std::uint16_t port, RepaintHandle repaint, std::string token, Limits limits) {
    auto listener = listen_loopback(port);
    if (!listener) return orlith_core::fail(listener.error().message);
    return start_on(std::move(listener).value(), port, std::move(repaint), std::move(token), limits);
}

}  // namespace orlith::control_server

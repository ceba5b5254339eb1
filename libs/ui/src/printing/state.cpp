/*
 * Runs printer discovery and follows the print job through receivers that are polled instead of
 * waited on. refresh starts a discovery when nothing is pending, poll later collects the results
 * of discovery and job and turns them into a status, and ready tells whether a listed printer is
 * chosen with nothing pending. A receiver that is set marks its work as pending, so poll must keep
 * being called for either to finish.
 */
#include "orlith_ui/printing/state.h"

#include <algorithm>
#include <chrono>

#include "orlith_ui/gui/context.h"

namespace orlith_ui::printing {
namespace {

bool listed(const std::vector<Printer>& printers, std::string_view name) {
    return std::any_of(printers.begin(), printers.end(), [&](const Printer& p) { return p.name == name; });
}

// The chosen name when it is still listed, else the default, else the first, else none.
std::string chosen_from(const std::vector<Printer>& printers, std::string chosen) {
    if (listed(printers, chosen)) return chosen;
    const auto fallback = std::find_if(printers.begin(), printers.end(), [](const Printer& p) { return p.is_default; });
    if (fallback != printers.end()) return fallback->name;
    return printers.empty() ? std::string() : printers.front().name;
}

}  // namespace

void State::start_discovery(const DiscoveryService& discover) {
    discovery = discover();
    started = true;
    status = status::FindingPrinters{};
}

void State::poll(const gui::Context& ctx) {
    if (discovery) {
        auto got = discovery->try_recv();
        if (got) {
            printers = std::move(*got);
            printer = chosen_from(printers, std::move(printer));
            status = printers.empty() ? std::optional<Status>(status::NoPrinters{}) : std::nullopt;
            discovery.reset();
        } else if (got.error() == orlith_core::RecvError::Disconnected) {
            // The chosen name stays although the list is emptied, so a later discovery that lists
            // it again keeps it; until then ready is false.
            printers.clear();
            status = status::DiscoveryFailed{};
            discovery.reset();
        }
    }
    // Handled after discovery, so the job's status wins if both end in the same poll.
    if (job) {
        auto got = job->try_recv();
        if (got) {
            if (got->ok())
                status = status::Submitted{std::move(got->value())};
            else
                status = status::Failed{got->error()};
            job.reset();
        } else if (got.error() == orlith_core::RecvError::Disconnected) {
            status = status::WorkerStopped{};
            job.reset();
        }
    }
    // Keeps frames coming while work is pending, so a result is picked up without user input.
    if (discovery || job) ctx.request_repaint_after(std::chrono::milliseconds(100));
}

bool State::ready() const { return !discovery && !job && listed(printers, printer); }

bool State::refresh(const DiscoveryService& discover) {
    if (discovery || job) return false;
    start_discovery(discover);
    return true;
}

}  // namespace orlith_ui::printing

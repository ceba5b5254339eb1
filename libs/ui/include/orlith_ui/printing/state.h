#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_core/channel.h"
#include "orlith_ui/printing/printer.h"
#include "orlith_ui/printing/status.h"

namespace orlith_ui::gui {
struct Context;
}

namespace orlith_ui::printing {

// The panel's texts, already translated.
struct Labels {
    std::string printer, select_printer, refresh, copies, printer_default, two_sided, one_sided, long_edge,
        short_edge, grayscale;
};

// The chosen printer and job settings, the discovered printers, and the work
// pending on the printing threads. Interface thread only; it only ever tries
// to receive, so it never waits for a worker.
struct State {
    std::optional<orlith_core::Receiver<std::vector<Printer>>> discovery;
    std::optional<orlith_core::Receiver<JobResult>> job;
    std::optional<Status> status;
    std::string printer;  // empty: none chosen
    std::uint32_t copies = 1;
    bool grayscale = false;
    std::optional<Duplex> duplex;
    std::vector<Printer> printers;
    bool started = false;  // the first discovery happens once per process

    // Starts the first discovery, polls, and draws the panel under `id` with ImGui.
    void show(const gui::Context& ctx, std::string_view id, const DiscoveryService& discover, const Labels& labels);
    // Takes whatever the workers sent; asks for a repaint while work is pending.
    void poll(const gui::Context& ctx);
    // No work pending and the chosen printer is listed.
    bool ready() const;
    // Starts a discovery unless one or a job is pending.
    bool refresh(const DiscoveryService& discover);

    bool job_pending() const noexcept { return job.has_value(); }
    bool discovering() const noexcept { return discovery.has_value(); }

private:
    void start_discovery(const DiscoveryService& discover);
};

}  // namespace orlith_ui::printing

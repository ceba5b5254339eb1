#include "print/services.h"

#include <algorithm>
#include <exception>
#include <span>

#include "orlith_core/thread.h"
#include "orlith_print/printers.h"
#include "orlith_print/submit.h"
#include "print/jobs.h"

namespace orlith::print {

namespace ui = orlith_ui::printing;

namespace {

orlith_print::Duplex spooler_duplex(ui::Duplex duplex) {
    switch (duplex) {
        case ui::Duplex::Off: return orlith_print::Duplex::Off;
        case ui::Duplex::LongEdge: return orlith_print::Duplex::LongEdge;
        case ui::Duplex::ShortEdge: return orlith_print::Duplex::ShortEdge;
    }
    return orlith_print::Duplex::Off;
}

}  // namespace

orlith_print::Job job_for(const ui::Settings& settings) {
    orlith_print::Job job;
    job.title = "Plenara Zarara document";
    job.printer = settings.printer;
    job.copies = std::clamp<std::uint32_t>(settings.copies, 1, 999);
    job.collate = true;
    job.fit_to_page = true;
    job.grayscale = settings.grayscale;
    if (settings.duplex) job.duplex = spooler_duplex(*settings.duplex);
    return job;
}

ui::DiscoveryService discover(orlith_print::Tools tools) {
    return [tools = std::move(tools)] {
        auto [sender, receiver] = orlith_core::channel<std::vector<ui::Printer>>();
        try {
            orlith_core::thread::spawn("print-discovery", [sender = std::move(sender), tools]() mutable {
                std::vector<ui::Printer> printers;
                for (auto& p : orlith_print::printers(tools)) printers.push_back({std::move(p.name), p.is_default});
                (void)sender.send(std::move(printers));
            }).detach();
        } catch (const std::exception&) {
            // The sender went with the thread that never started: the state shows a failed discovery.
        }
        return std::move(receiver);
    };
}

ui::SubmitService submit(orlith_print::Tools tools) {
    return [tools = std::move(tools)](std::vector<std::uint8_t> pdf, ui::Settings settings) {
        auto [sender, receiver] = orlith_core::channel<ui::JobResult>();
        auto end = std::make_shared<JobEnd>();
        try {
            auto thread = orlith_core::thread::spawn(
                "print-submit", [sender = std::move(sender), pdf = std::move(pdf), job = job_for(settings), tools,
                                 end]() mutable {
                    JobEndMark mark(end);
                    auto receipt = orlith_print::submit_with_progress(std::as_bytes(std::span(pdf)), job, tools);
                    (void)sender.send(receipt ? ui::JobResult(std::move(*receipt))
                                              : ui::JobResult(orlith_core::fail(receipt.error())));
                    mark.done();
                });
            add_job({std::move(thread), std::move(end)});
        } catch (const std::exception&) {
            // No thread, no sender: the state shows a stopped worker.
        }
        return std::move(receiver);
    };
}

}  // namespace orlith::print

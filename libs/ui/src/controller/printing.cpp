#include <string>

#include "orlith_engine/io/base64.h"
#include "orlith_ui/now_ms.h"
#include "orlith_ui/sheet_app.h"

namespace orlith_ui {

using json = nlohmann::json;

Outcome<json> SheetApp::submit_print(json params) {
    const bool spooler = static_cast<bool>(services.print_submit);
    if (spooler && !printing.ready())
        return orlith_core::fail("Select an available printer in File > Print before submitting.");
    auto printed = run_command("file.print", std::move(params));
    if (!printed) return printed;
    return hand_over(*printed);
}

Outcome<json> SheetApp::hand_over(const json& printed) {
    const bool spooler = static_cast<bool>(services.print_submit);
    const auto base64 = printed.is_object() ? printed.find("base64") : printed.end();
    if (!printed.is_object() || base64 == printed.end() || !base64->is_string())
        return orlith_core::fail("The print command did not produce a PDF.");
    auto pdf = orlith_engine::io::base64_decode(base64->get_ref<const std::string&>());
    if (!pdf) return orlith_core::fail("Couldn't decode the generated PDF.");
    const std::size_t bytes = pdf->size();
    if (spooler) {
        printing::Settings settings{printing.printer, printing.copies, printing.grayscale, printing.duplex};
        printing.job = services.print_submit(std::move(*pdf), std::move(settings));
        printing.status = printing::status::Submitting{};
        // The coming outcome is reported even when it repeats the last one.
        print_seen.reset();
    } else if (services.print_pdf) {
        services.print_pdf(std::move(*pdf));
    } else {
        return orlith_core::fail("Printing is unavailable here; export a PDF instead.");
    }
    return json{{"printing", true}, {"bytes", bytes}, {"pending", spooler}};
}

void SheetApp::poll_printing(gui::Context& ctx) {
    printing.poll(ctx);
    if (!printing.status) {
        print_seen.reset();
        return;
    }
    if (print_seen == printing.status) return;
    print_seen = printing.status;
    const auto& status = *printing.status;
    if (std::holds_alternative<printing::status::Submitted>(status)) {
        toast = Toast{printing::feedback(status, state.language), now_ms()};
    } else if (std::holds_alternative<printing::status::Failed>(status) ||
               std::holds_alternative<printing::status::WorkerStopped>(status)) {
        alert(printing::feedback(status, state.language));
    }
}

}  // namespace orlith_ui

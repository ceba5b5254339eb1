/*
 * Turns a print status into a fixed name, a detail text and a translated message for the user.
 * status_name and status_detail feed the JSON report in settings, and feedback feeds the text that
 * show draws. Name and message are chosen by std::visit over the variant, so a new alternative
 * fails to compile until both have a case for it, while status_detail would simply return an empty
 * view.
 */
#include "orlith_ui/printing/status.h"

#include "orlith_core/utf8.h"
#include "orlith_ui/i18n/shown_message.h"

namespace orlith_ui::printing {
namespace {

// Merges several lambdas into one callable, whose overloads std::visit picks by alternative.
template <typename... F>
struct Visit : F... {
    using F::operator()...;
};
template <typename... F>
Visit(F...) -> Visit<F...>;

// Replaces each occurrence in one pass: with the placeholder {error} and the value offline, "Print
// failed: {error}" gives "Print failed: offline". Inserted text isn't searched again, so a value
// that contains the placeholder is kept as it is. The placeholder must not be empty, or the loop
// would never advance.
std::string filled(std::string_view text, std::string_view placeholder, std::string_view value) {
    std::string out;
    for (;;) {
        const auto at = text.find(placeholder);
        out += text.substr(0, at);
        if (at == std::string_view::npos) return out;
        out += value;
        text.remove_prefix(at + placeholder.size());
    }
}

}  // namespace

std::string_view status_name(const Status& status) {
    return std::visit(Visit{[](const status::FindingPrinters&) { return "findingPrinters"; },
                            [](const status::NoPrinters&) { return "noPrinters"; },
                            [](const status::DiscoveryFailed&) { return "discoveryFailed"; },
                            [](const status::Submitting&) { return "submitting"; },
                            [](const status::Submitted&) { return "submitted"; },
                            [](const status::Failed&) { return "failed"; },
                            [](const status::WorkerStopped&) { return "workerStopped"; }},
                      status);
}

// The view points into the status, so a caller must copy it before the status changes, as report
// does.
std::string_view status_detail(const Status& status) {
    if (const auto* s = std::get_if<status::Submitted>(&status)) return s->receipt;
    if (const auto* f = std::get_if<status::Failed>(&status)) return f->error;
    return {};
}

std::string feedback(const Status& status, const i18n::Language& language) {
    const auto tr = [&](std::string_view english) { return std::string(language.tr(english)); };
    return std::visit(
        Visit{[&](const status::FindingPrinters&) { return tr("Finding printers…"); },
              [&](const status::NoPrinters&) {
                  return tr("No printers found. Configure a system printer or export a PDF.");
              },
              [&](const status::DiscoveryFailed&) { return tr("Printer discovery failed."); },
              [&](const status::Submitting&) { return tr("Submitting print job…"); },
              [&](const status::Submitted& s) {
                  // A receipt of nothing but blanks counts as none, which avoids a message that
                  // ends in a bare colon.
                  if (orlith_core::utf8::trim(s.receipt).empty()) return tr("Print job submitted.");
                  return filled(language.tr("Print job submitted: {receipt}"), "{receipt}", s.receipt);
              },
              [&](const status::Failed& f) {
                  return filled(language.tr("Print failed: {error}"), "{error}", i18n::shown_message(language, f.error));
              },
              [&](const status::WorkerStopped&) { return tr("Print failed: the printing worker stopped."); }},
        status);
}

}  // namespace orlith_ui::printing

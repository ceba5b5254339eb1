/*
 * Follows a print job from the request to the text the user reads. submit_print renders the
 * workbook and hand_over takes a finished PDF as base64; either way the bytes go to
 * services.print_submit, which returns a channel for the result. poll_printing takes that result
 * once and turns it into a toast or a message. The last test needs no controller and checks the
 * wording of each status.
 */
#include <gtest/gtest.h>

#include "controller_fixture.h"
#include "orlith_engine/io/base64.h"
#include "orlith_ui/gui/context.h"
#include "orlith_ui/i18n/language.h"

namespace {

using namespace orlith_ui::printing;
using json = nlohmann::json;
using orlith_core::Sender;

// The controller with a made spooler: discovery and submission channels the test holds.
class ControllerPrinting : public Controller {
protected:
    // Each submission is recorded and gets its own channel. The sender stays in jobs, so a job is
    // pending until the test sends on it or destroys it. A printer is listed and selected from the
    // start, because submit_print refuses without one that is ready.
    ControllerPrinting() {
        app.services.print_submit = [this](std::vector<std::uint8_t> pdf, Settings settings) {
            submitted.emplace_back(std::move(pdf), std::move(settings));
            auto [sender, receiver] = orlith_core::channel<JobResult>();
            jobs.push_back(std::move(sender));
            return std::move(receiver);
        };
        app.on_route = [this](std::string_view, std::string_view id, const json&) { routed.emplace_back(id); };
        app.printing.printers = {{"Office", true}};
        app.printing.printer = "Office";
    }

    // Sends the pending job's result and lets a frame take it.
    void job_ends(JobResult result) {
        // Needs an earlier submission, as back() on an empty vector is undefined. A failed ASSERT
        // here leaves this helper but not the test that called it.
        ASSERT_TRUE(jobs.back().send(std::move(result)));
        app.poll_printing(ctx);
    }

    // Builds what hand_over expects from the print command: an object with the PDF's bytes under
    // "base64".
    static json base64_of(std::string_view text) {
        const std::vector<std::uint8_t> bytes(text.begin(), text.end());
        return {{"base64", orlith_engine::io::base64_encode(bytes)}};
    }

    orlith_ui::gui::Context ctx;
    std::vector<std::pair<std::vector<std::uint8_t>, Settings>> submitted;
    std::vector<Sender<JobResult>> jobs;
    std::vector<std::string> routed;
};

TEST_F(ControllerPrinting, RendersTheWorkbookAndHandsThePdfOver) {
    app.printing.copies = 3;
    app.printing.grayscale = true;
    app.printing.duplex = Duplex::ShortEdge;
    const auto result = app.submit_print(json::object());
    ASSERT_TRUE(result) << result.error();
    ASSERT_EQ(submitted.size(), 1u);
    const auto& [pdf, settings] = submitted[0];
    // The job is pending because its channel has no answer yet; the byte count is that of the PDF
    // the spooler got.
    EXPECT_EQ(*result, (json{{"bytes", pdf.size()}, {"pending", true}, {"printing", true}}));
    EXPECT_EQ(std::string(pdf.begin(), pdf.begin() + 5), "%PDF-");
    EXPECT_EQ(settings.printer, "Office");
    EXPECT_EQ(settings.copies, 3u);
    EXPECT_TRUE(settings.grayscale);
    EXPECT_EQ(settings.duplex, Duplex::ShortEdge);
    EXPECT_EQ(app.printing.status, Status(status::Submitting{}));
    EXPECT_TRUE(app.printing.job_pending());
}

TEST_F(ControllerPrinting, RefusesWithoutAReadyPrinterAndRendersNothing) {
    // The receiver is kept while its sender goes away with the temporary pair. As long as a
    // discovery is set, the printer does not count as ready, though "Office" is still selected.
    app.printing.discovery = orlith_core::channel<std::vector<Printer>>().second;
    const auto result = app.submit_print(json::object());
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "Select an available printer in File > Print before submitting.");
    // No command was routed, so the refusal came before the workbook was rendered.
    EXPECT_TRUE(routed.empty());
    EXPECT_TRUE(submitted.empty());
}

TEST_F(ControllerPrinting, HandOverNeedsADecodablePdf) {
    struct Case {
        const char* name;
        json printed;
        bool spooler, host;
        std::string error;
    };
    const Case cases[] = {
        {"no base64", {{"pages", 1}}, true, false, "The print command did not produce a PDF."},
        {"not an object", json::array(), true, false, "The print command did not produce a PDF."},
        {"bad base64", {{"base64", "%%%"}}, true, false, "Couldn't decode the generated PDF."},
        {"no way to print", base64_of("%PDF"), false, false, "Printing is unavailable here; export a PDF instead."},
    };
    for (const auto& c : cases) {
        // Clearing the spooler lasts for the rest of the test, so the case without one has to
        // stand last. The part after the loop relies on it too: with no print_submit, the PDF goes
        // to print_pdf.
        if (!c.spooler) app.services.print_submit = nullptr;
        const auto result = app.hand_over(c.printed);
        ASSERT_FALSE(result) << c.name;
        EXPECT_EQ(result.error(), c.error) << c.name;
    }
    EXPECT_TRUE(submitted.empty());

    std::vector<std::uint8_t> taken;
    app.services.print_pdf = [&](std::vector<std::uint8_t> pdf) { taken = std::move(pdf); };
    const auto result = app.hand_over(base64_of("%PDF-1.7"));
    ASSERT_TRUE(result);
    // print_pdf gives no result to wait for, so nothing is pending. The eight bytes are the text
    // "%PDF-1.7" after decoding.
    EXPECT_EQ(*result, (json{{"bytes", 8}, {"pending", false}, {"printing", true}}));
    EXPECT_EQ(taken.size(), 8u);
}

TEST_F(ControllerPrinting, ReportsEachJobsEndOnce) {
    ASSERT_TRUE(app.hand_over(base64_of("%PDF")));
    // The job has not answered yet, so this poll must leave no message.
    app.poll_printing(ctx);
    EXPECT_FALSE(app.message.has_value());
    job_ends(JobResult(std::string("request id is Office-12")));
    ASSERT_TRUE(app.toast.has_value());
    EXPECT_EQ(app.toast->text, "Print job submitted: request id is Office-12");
    // Clearing the toast makes a second report visible: the next poll must not set it again.
    app.toast.reset();
    app.poll_printing(ctx);
    EXPECT_FALSE(app.toast.has_value());

    // The same failure twice: each submission is reported.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(app.hand_over(base64_of("%PDF")));
        job_ends(JobResult(orlith_core::fail("lp: Error - no default destination")));
        ASSERT_TRUE(app.message.has_value()) << i;
        EXPECT_EQ(app.message->second, "Print failed: lp: Error - no default destination");
        app.message.reset();
        app.poll_printing(ctx);
        EXPECT_FALSE(app.message.has_value());
    }

    ASSERT_TRUE(app.hand_over(base64_of("%PDF")));
    // Destroying the senders closes the channel without a result, which poll_printing reports as a
    // stopped worker.
    jobs.clear();  // the worker died
    app.poll_printing(ctx);
    ASSERT_TRUE(app.message.has_value());
    EXPECT_EQ(app.message->second, "Print failed: the printing worker stopped.");
}

TEST_F(ControllerPrinting, FilePrintOpensThePrintPageAfterCommittingTheEdit) {
    const auto journal = app.session.journal.size();
    app.begin_edit("42", false);
    // The open edit is committed first, seen in the longer journal, so the page shows the workbook
    // with the new value. The command itself opens the page and is not routed; counting its id
    // alone leaves room for whatever the commit routes.
    app.run_or_alert("file.print", json::object());
    EXPECT_FALSE(app.editor.has_value());
    EXPECT_GT(app.session.journal.size(), journal);
    ASSERT_TRUE(app.backstage.has_value());
    EXPECT_EQ(app.backstage->page, orlith_ui::backstage::Page::Print);
    EXPECT_TRUE(submitted.empty());
    EXPECT_EQ(std::count(routed.begin(), routed.end(), "file.print"), 0);
}

TEST(PrintFeedback, TextsOfEveryStatus) {
    const orlith_ui::i18n::Language english;
    struct Case {
        Status status;
        const char* name;
        const char* text;
    };
    // A receipt goes into the sentence as plain text, so the "{receipt}" inside it is not filled
    // in again. A receipt of nothing but white space counts as none and gives the short sentence.
    const Case cases[] = {
        {status::FindingPrinters{}, "findingPrinters", "Finding printers…"},
        {status::NoPrinters{}, "noPrinters", "No printers found. Configure a system printer or export a PDF."},
        {status::DiscoveryFailed{}, "discoveryFailed", "Printer discovery failed."},
        {status::Submitting{}, "submitting", "Submitting print job…"},
        {status::Submitted{"id {receipt} 7"}, "submitted", "Print job submitted: id {receipt} 7"},
        {status::Submitted{" \n"}, "submitted", "Print job submitted."},
        {status::Failed{"refused"}, "failed", "Print failed: refused"},
        {status::WorkerStopped{}, "workerStopped", "Print failed: the printing worker stopped."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(status_name(c.status), c.name);
        EXPECT_EQ(feedback(c.status, english), c.text) << c.name;
    }
    // The reason is shown in the chosen language too.
    EXPECT_EQ(feedback(status::Failed{"Printing is unavailable here; export a PDF instead."},
                       orlith_ui::i18n::Language::German),
              "Drucken fehlgeschlagen: Drucken ist hier nicht verfügbar; exportieren Sie stattdessen ein PDF.");
}

}  // namespace

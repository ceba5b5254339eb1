/*
 * Plays the worker's side of two channels by hand, one for the printer list and one for a job's
 * result, and checks the status the print state shows. The fake discovery keeps the sending ends,
 * so a test chooses when a list comes, or drops a sender to end the worker without one. An answer
 * is taken up by a poll, called directly or made while a frame is drawn, so the tests send first,
 * then poll, then look at the status.
 */
#include <gtest/gtest.h>
#include <imgui.h>

#include "imgui_context.h"
#include "orlith_ui/gui/context.h"
#include "orlith_ui/printing/state.h"

namespace {

using namespace orlith_ui::printing;
using orlith_core::Sender;
using Printers = std::vector<Printer>;

// A discovery service whose senders the test holds, one per started discovery.
struct FakeDiscovery {
    std::vector<Sender<Printers>> senders;
    DiscoveryService service() {
        // Captures this, so the service must not outlive the fake. A call adds one sender, which
        // makes senders.size() the number of discoveries started.
        return [this] {
            auto [sender, receiver] = orlith_core::channel<Printers>();
            senders.push_back(std::move(sender));
            return std::move(receiver);
        };
    }
};

class PrintState : public ImGuiTest {
protected:
    PrintState() {
        headless_io(ImVec2(800, 600));
        build_font_atlas();
    }
    void show() {
        ImGui::NewFrame();
        ImGui::Begin("print");
        state.show(ctx, "orlith_print_settings", fake.service(), Labels{});
        ImGui::End();
        ImGui::EndFrame();
    }
    // Runs one whole discovery: refresh starts it, the list goes in through the newest sender,
    // poll takes it up. A failed ASSERT returns from this helper but not from the test that called
    // it.
    void discovered(Printers printers) {
        ASSERT_TRUE(state.refresh(fake.service()));
        ASSERT_TRUE(fake.senders.back().send(std::move(printers)));
        state.poll(ctx);
    }

    orlith_ui::gui::Context ctx;
    FakeDiscovery fake;
    State state;
};

TEST_F(PrintState, OnlyTheFirstShowStartsADiscovery) {
    show();
    show();
    EXPECT_EQ(fake.senders.size(), 1u);
    EXPECT_EQ(state.status, Status(status::FindingPrinters{}));
    EXPECT_TRUE(ctx.repaint->deadline().has_value());

    fake.senders.clear();  // the worker ends without a list
    show();
    EXPECT_EQ(state.status, Status(status::DiscoveryFailed{}));
    EXPECT_FALSE(state.discovering());
    // Drawing again does not retry a failed discovery; a new start would have put a sender back
    // into the cleared vector.
    show();
    EXPECT_TRUE(fake.senders.empty());
}

TEST_F(PrintState, ChoosesAListedPrinter) {
    struct Case {
        const char* name;
        std::string chosen;
        Printers listed;
        std::string expected;
        // Empty when a list with printers came: the status of the search is then gone.
        std::optional<Status> status;
    };
    const Case cases[] = {
        {"kept", "B", {{"A", true}, {"B", false}}, "B", std::nullopt},
        {"missing: the default", "Gone", {{"A", false}, {"B", true}}, "B", std::nullopt},
        {"missing, no default: the first", "Gone", {{"A", false}, {"B", false}}, "A", std::nullopt},
        {"none listed", "Gone", {}, "", status::NoPrinters{}},
    };
    for (const auto& c : cases) {
        state = State{};
        state.printer = c.chosen;
        discovered(c.listed);
        EXPECT_EQ(state.printer, c.expected) << c.name;
        EXPECT_EQ(state.printers, c.listed) << c.name;
        EXPECT_EQ(state.status, c.status) << c.name;
        EXPECT_FALSE(state.discovering()) << c.name;
    }
}

TEST_F(PrintState, JobOutcomes) {
    auto [sender, receiver] = orlith_core::channel<JobResult>();
    state.job = std::move(receiver);
    // An open channel with nothing in it yet must leave the job pending.
    state.poll(ctx);
    EXPECT_TRUE(state.job_pending());

    ASSERT_TRUE(sender.send(JobResult(std::string("request id is Office-12"))));
    state.poll(ctx);
    EXPECT_EQ(state.status, Status(status::Submitted{"request id is Office-12"}));
    EXPECT_FALSE(state.job_pending());

    auto [failing, failed] = orlith_core::channel<JobResult>();
    state.job = std::move(failed);
    ASSERT_TRUE(failing.send(JobResult(orlith_core::fail("the print job was refused"))));
    state.poll(ctx);
    EXPECT_EQ(state.status, Status(status::Failed{"the print job was refused"}));

    // A closed channel without a result has its own status, apart from a job that was refused.
    state.job = orlith_core::channel<JobResult>().second;  // its sender is already gone
    state.poll(ctx);
    EXPECT_EQ(state.status, Status(status::WorkerStopped{}));
}

TEST_F(PrintState, RefreshAndReadinessWaitForPendingWork) {
    discovered({{"Office", true}});
    EXPECT_TRUE(state.ready());

    auto [job, pending] = orlith_core::channel<JobResult>();
    state.job = std::move(pending);
    state.status = status::Submitting{};
    EXPECT_FALSE(state.ready());
    // A pending job blocks refresh: it returns false, starts no second discovery and leaves the
    // status as it was.
    EXPECT_FALSE(state.refresh(fake.service()));
    EXPECT_EQ(fake.senders.size(), 1u);
    EXPECT_EQ(state.status, Status(status::Submitting{}));
    state.job.reset();

    ASSERT_TRUE(state.refresh(fake.service()));
    EXPECT_FALSE(state.ready());  // discovering
    EXPECT_EQ(state.printers, (Printers{{"Office", true}}));  // kept until the new list comes
    ASSERT_TRUE(fake.senders.back().send({{"Office", true}}));
    state.poll(ctx);
    // No work is pending now, but the chosen printer must also be in the list, and that holds just
    // Office.
    state.printer = "Other";
    EXPECT_FALSE(state.ready());
}

}  // namespace

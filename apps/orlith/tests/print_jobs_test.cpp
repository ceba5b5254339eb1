#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <stdexcept>

#include "orlith_core/thread.h"
#include "print/jobs.h"
#include "print/services.h"
#include "temp_dir.h"

namespace {

using namespace std::chrono_literals;
namespace ui = orlith_ui::printing;

std::string program(const TempDir& dir, const std::string& name, const std::string& body) {
    const auto path = dir.path() / name;
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    chmod(path.c_str(), 0755);
    return path.string();
}

template <typename T>
orlith_core::Result<T, orlith_core::RecvError> first(orlith_core::Receiver<T>& receiver) {
    return receiver.recv_for(20s);
}

TEST(PrintJobs, ExitWaitsForRunningJobsAndPassesOverStoppedOnes) {
    auto finished = std::make_shared<std::atomic<bool>>(false);
    auto slow = std::make_shared<orlith::print::JobEnd>();
    orlith::print::add_job({orlith_core::thread::spawn("print-submit",
                                                       [slow, finished] {
                                                           orlith::print::JobEndMark mark(slow);
                                                           std::this_thread::sleep_for(50ms);
                                                           finished->store(true);
                                                           mark.done();
                                                       }),
                            slow});
    auto broken = std::make_shared<orlith::print::JobEnd>();
    orlith::print::add_job({orlith_core::thread::spawn("print-submit",
                                                       [broken] {
                                                           orlith::print::JobEndMark mark(broken);
                                                           throw std::runtime_error("out of memory");
                                                       }),
                            broken});
    EXPECT_EQ(orlith::print::finish_pending_jobs(), 1u);
    EXPECT_TRUE(finished->load());
    EXPECT_EQ(orlith::print::finish_pending_jobs(), 0u);
}

TEST(PrintJobs, SubmissionRunsLpWithTheJobsSettings) {
    TempDir dir;
    orlith_print::Tools tools;
    tools.lp = program(dir, "lp", "printf '%s ' \"$@\" > '" + (dir.path() / "args").string() + "'\n"
                                  "echo \"request id is Office-12 ($(wc -c) bytes) (0 file(s))\"");
    const std::vector<std::uint8_t> pdf(100000, '%');
    auto receiver = orlith::print::submit(tools)(pdf, ui::Settings{"Office", 0, true, ui::Duplex::LongEdge});
    const auto result = first(receiver);
    ASSERT_TRUE(result.ok());
    ASSERT_TRUE(result.value().ok()) << result.value().error();
    EXPECT_EQ(result.value().value(), "request id is Office-12 (100000 bytes)");
    (void)orlith::print::finish_pending_jobs();
    EXPECT_EQ(read_file(dir.path() / "args"),
              "-d Office -n 1 -t Plenara Zarara document -o collate=true -o sides=two-sided-long-edge "
              "-o print-color-mode=monochrome -o print-scaling=auto-fit ");

    tools.lp = (dir.path() / "missing").string();
    auto missing = orlith::print::submit(tools)(pdf, ui::Settings{});
    const auto failed = first(missing);
    ASSERT_TRUE(failed.ok());
    ASSERT_FALSE(failed.value().ok());
    EXPECT_EQ(failed.value().error(), "the print spooler is not available: No such file or directory");
    (void)orlith::print::finish_pending_jobs();
}

TEST(PrintJobs, DiscoverySendsOneList) {
    TempDir dir;
    orlith_print::Tools tools;
    tools.lpstat = program(dir, "lpstat", "[ \"$1\" = -e ] && exit 1\n"
                                          "printf 'system default destination: B\\nprinter A idle\\nprinter B idle\\n'");
    auto receiver = orlith::print::discover(tools)();
    const auto listed = first(receiver);
    ASSERT_TRUE(listed.ok());
    EXPECT_EQ(listed.value(), (std::vector<ui::Printer>{{"A", false}, {"B", true}}));
    EXPECT_EQ(first(receiver).error(), orlith_core::RecvError::Disconnected);
}

}  // namespace

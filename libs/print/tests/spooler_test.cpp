/*
 * Runs discovery and submission against small shell scripts that stand in for lp and lpstat, so
 * real processes, pipes and exit codes are covered without a spooler. Each test writes its scripts
 * into its own folder and passes their full paths in Tools. Some scripts record their arguments
 * and environment in files there, which the test reads after the call has returned.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "orlith_print/printers.h"
#include "orlith_print/submit.h"

namespace {

namespace fs = std::filesystem;
using orlith_print::Printer;

// A folder of made spooler programs, removed afterwards.
class Spooler : public testing::Test {
protected:
    Spooler() {
        // The process id and test name keep tests that run at the same time out of each other's
        // folders.
        dir_ = fs::temp_directory_path() / ("orlith_print_" + std::to_string(getpid()) + "_" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same process id may have left.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // A marker that the scripts echo, to show that the inherited environment reaches them.
        setenv("ORLITH_PRINT_MARK", "kept", 1);
    }
    ~Spooler() override { fs::remove_all(dir_); }

    // A shell script standing in for lp or lpstat.
    std::string program(const std::string& name, const std::string& body) {
        const auto path = dir_ / name;
        // The stream is a temporary and closes at the end of this statement, so the script is
        // complete, and no longer open for writing, before it is run.
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        chmod(path.c_str(), 0755);
        return path.string();
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Only a view: the string must live until the submission returns. A temporary made in the
    // call's own argument list does.
    static std::span<const std::byte> bytes(const std::string& text) { return std::as_bytes(std::span(text)); }

    orlith_print::Job job() const {
        orlith_print::Job job;
        job.title = "T";
        job.printer = "Office";
        return job;
    }

    fs::path dir_;
};

TEST_F(Spooler, DiscoveryRunsLpstatInTheCLocale) {
    orlith_print::Tools tools;
    // Appends one line for each run, so the file shows both calls and their order.
    tools.lpstat = program("lpstat",
                           "echo \"$@|$LC_ALL|$LANG|$SOFTWARE|$ORLITH_PRINT_MARK\" >> '" + path("seen") + "'\n"
                           "if [ \"$1\" = -e ]; then printf 'Office\\nRemote\\n'; exit 0; fi\n"
                           "printf 'system default destination: Office\\nprinter Office is idle.\\n'");
    // Office is in both listings but appears once, with the mark from the first.
    EXPECT_EQ(orlith_print::printers(tools), (std::vector<Printer>{{"Office", true}, {"Remote", false}}));
    // The overrides arrive in both runs, and the marker shows that the rest of the environment was
    // kept.
    EXPECT_EQ(read(path("seen")), "-p -d|C|C|Kestro|kept\n-e|C|C|Kestro|kept\n");
}

TEST_F(Spooler, DiscoveryFailuresGiveWhatWasListed) {
    orlith_print::Tools tools;
    // Holds a "/", so PATH is not searched and the start fails.
    tools.lpstat = path("missing");
    EXPECT_TRUE(orlith_print::printers(tools).empty());

    // Both runs exit with 1. What the first printed still counts, and the second's complaint goes
    // to standard error, which discovery discards.
    tools.lpstat = program("lpstat", "if [ \"$1\" = -e ]; then echo 'lpstat: error' >&2; exit 1; fi\n"
                                     "printf 'printer A idle\\n'; exit 1");
    EXPECT_EQ(orlith_print::printers(tools), (std::vector<Printer>{{"A", false}}));
}

TEST_F(Spooler, LpReceivesTheWholeDocumentAndArgumentsAsGiven) {
    orlith_print::Tools tools;
    // Records arguments one to a line, then answers with the number of bytes read from standard
    // input, which becomes the receipt.
    tools.lp = program("lp", "printf '%s\\n' \"$@\" > '" + path("args") + "'\n"
                             "echo \"$LC_ALL|$SOFTWARE|$ORLITH_PRINT_MARK\" > '" + path("env") + "'\n"
                             "wc -c");
    // Removes any value inherited from outside, so the empty field expected below shows that
    // submission adds none.
    unsetenv("SOFTWARE");
    // 50 MiB, or 52428800 bytes, far more than one pipe write takes, so the writer has to loop.
    const std::string document(50u << 20, '%');
    auto hostile = job();
    // No shell takes part, so the ";" and "~" must arrive as ordinary characters, and the leading
    // "-" must stay part of the value after "-d".
    hostile.printer = "-x; rm -rf ~";
    const auto receipt = orlith_print::submit_with_progress(bytes(document), hostile, tools);
    ASSERT_TRUE(receipt) << receipt.error();
    EXPECT_EQ(*receipt, std::to_string(document.size()));
    EXPECT_TRUE(read(path("args")).starts_with("-d\n-x; rm -rf ~\n-n\n1\n"));
    EXPECT_EQ(read(path("env")), "||kept\n");
}

TEST_F(Spooler, LpOutcomes) {
    struct Case {
        const char* name;
        std::string body;
        bool ok;
        std::string text;
    };
    // "refused with reason" never reads its input either, yet its own message wins because the
    // exit status is judged first. "leaves without reading" exits with 0, so there the writer's
    // error is what remains. "killed" has no exit code and prints nothing, which gives the general
    // refusal.
    const Case cases[] = {
        {"receipt", "cat > /dev/null; echo 'request id is Office-12 (0 file(s))'", true, "request id is Office-12"},
        {"no output", "cat > /dev/null", true, ""},
        {"refused silently", "cat > /dev/null; exit 1", false, "the print job was refused"},
        {"refused with reason", "echo ' lp: Error - no default destination ' >&2; exit 1", false,
         "lp: Error - no default destination"},
        {"leaves without reading", "exit 0", false, "the print job could not be sent to the spooler: Broken pipe"},
        {"killed", "kill -9 $$", false, "the print job was refused"},
    };
    // A document small enough to fit in the pipe could be written in full to an lp that never
    // reads, and the broken pipe case would then succeed.
    const std::string document(1u << 20, 'x');  // more than a pipe holds
    for (const auto& c : cases) {
        orlith_print::Tools tools;
        tools.lp = program("lp", c.body);
        const auto result = orlith_print::submit_with_progress(bytes(document), job(), tools);
        // Stops on a mismatch, since the next line reads the value or the error according to the
        // expected outcome.
        ASSERT_EQ(result.ok(), c.ok) << c.name;
        EXPECT_EQ(c.ok ? *result : result.error(), c.text) << c.name;
    }
}

TEST_F(Spooler, MissingLpIsReported) {
    orlith_print::Tools tools;
    tools.lp = path("missing");
    const auto result = orlith_print::submit_with_progress(bytes("%PDF"), job(), tools);
    ASSERT_FALSE(result);
    // The text after the prefix is the system's message for the error number that the spawn call
    // returned.
    EXPECT_EQ(result.error(), "the print spooler is not available: No such file or directory");
}

}  // namespace

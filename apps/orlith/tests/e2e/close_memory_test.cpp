/*
 * Compares the window process's resident memory before a million-row workbook is opened, while it
 * is open and after it is closed, and expects at least three quarters of the growth to be given
 * back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "orlith_test.h"
#include "orlith_core/sanitized.h"

using nlohmann::json;

namespace {

// The kernel reports kB, so "VmRSS: 204800 kB" gives 200. A process that is gone gives 0.
long resident_mib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmRSS:")) return std::strtol(line.c_str() + 6, nullptr, 10) / 1024;
    return 0;
}

}  // namespace

class OrlithCloseMemory : public orlith_e2e::OrlithTest {};

// A closed workbook's pages go back to the system with no later request to set it off.
TEST_F(OrlithCloseMemory, ClosingAMillionRowWorkbookGivesItsMemoryBack) {
#if ORLITH_ADDRESS_SANITIZER || !defined(__GLIBC__)
    GTEST_SKIP() << "the sanitizer's allocator keeps freed memory in quarantine";
#endif
    const std::filesystem::path csv = orlith->process().home() / "rows.csv";
    {
        std::string text = "id,name,value\n";
        for (int row = 0; row < 1'000'000; ++row)
            text += std::to_string(row) + ",item" + std::to_string(row % 5000) + "," + std::to_string(row % 977) + ".5\n";
        // The unnamed stream closes here, so the file is complete before the program opens it.
        std::ofstream(csv, std::ios::binary) << text;
    }
    const pid_t pid = orlith->process().pid();
    const auto command = [&](const std::string& name, const json& params) {
        return agent->ask("command", {{"command", name}, {"params", params}});
    };
    const long before = resident_mib(pid);
    ASSERT_EQ(command("file.open", {{"path", csv.string()}})["ok"], true);
    const long open = resident_mib(pid);
    // Without a clear growth the bound below would say nothing about memory given back.
    ASSERT_GT(open - before, 60) << "the workbook takes memory";
    ASSERT_EQ(command("file.close", {{"force", true}})["ok"], true);

    std::this_thread::sleep_for(std::chrono::seconds(5));
    const long closed = resident_mib(pid);
    // With 100 MiB before and 300 MiB open, the closed size must be below 150 MiB.
    EXPECT_LT(closed, before + (open - before) / 4)
        << "before " << before << " MiB, open " << open << " MiB, closed " << closed << " MiB";
}

/*
 * Exports a two-page workbook to PDF over the control channel, then checks the reply against the
 * file on disk and against pdfinfo.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "orlith_test.h"
#include "../temp_dir.h"
#include "command_output.h"

using nlohmann::json;

class OrlithPrintExport : public orlith_e2e::OrlithTest {};

// An agent exports through the channel; poppler counts the pages of the file written.
TEST_F(OrlithPrintExport, ExportsAPdfThroughTheChannel) {
    TempDir dir;
    auto command = [&](const std::string& name, const json& params) {
        return agent->ask("command", {{"command", name}, {"params", params}});
    };
    ASSERT_EQ(command("cell.set", {{"cell", "A1"}, {"input", "first"}})["ok"], true);
    // Row 60 lies far enough below A1 for the printout to need a second page, which the expected
    // count of 2 rests on.
    ASSERT_EQ(command("cell.set", {{"cell", "A60"}, {"input", "second"}})["ok"], true);

    const std::string path = (dir.path() / "out.pdf").string();
    const json reply = command("file.exportPdf", {{"path", path}});
    ASSERT_EQ(reply["ok"], true) << reply;
    EXPECT_EQ(reply["result"]["pages"], 2) << reply;
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(reply["result"]["bytes"], std::filesystem::file_size(path));

    const std::string info = orlith_test::command_output("pdfinfo " + path);
    // The closing newline is part of the match, so a count such as 20 does not pass for 2.
    EXPECT_NE(info.find("Pages:           2\n"), std::string::npos) << info;
}

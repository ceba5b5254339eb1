#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "services/clipboard_formats.h"
#include "services/desktop.h"
#include "services/file_dialogs.h"
#include "services/links.h"
#include "temp_dir.h"

namespace services = orlith::services;
using Lines = std::vector<std::string>;

namespace {

// A stand-in program: writes its arguments, one a line, to `record`, prints
// `output` and exits with `status`.
std::filesystem::path fake_program(const TempDir& dir, const std::string& name, const std::string& output,
                                   int status) {
    const auto path = dir.path() / name;
    std::ofstream script(path);
    script << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << (dir.path() / (name + ".args")).string() << "'\n"
           << "printf '" << output << "'\nexit " << status << "\n";
    script.close();
    chmod(path.c_str(), 0755);
    return path;
}

Lines recorded_args(const TempDir& dir, const std::string& name) {
    std::ifstream in(dir.path() / (name + ".args"));
    Lines lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

TEST(ClipboardFormats, WrapsTheHtmlAndConvertsTheTextFlavours) {
    EXPECT_EQ(services::clipboard_document("<table></table>"),
              "<html><head><meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\"></head><body>"
              "<table></table></body></html>");
    EXPECT_EQ(services::latin1_from_utf8("caf\u00e9 \u20ac \xff"), "caf\xe9 ? ?");
    EXPECT_EQ(services::utf8_from_latin1("caf\xe9"), "caf\u00e9");
    struct Case {
        std::string bytes, utf8;
    };
    const Case html[] = {
        {"<b>x</b>", "<b>x</b>"},
        {std::string("\xff\xfe<\0b\0>\0\xe9\0", 10), "<b>\u00e9"},
        {std::string("\xfe\xff\0<\xd8\x3d\xde\x00", 8), "<\U0001F600"},
        {std::string("\xff\xfe\x3d\xd8x", 5), "\ufffd\ufffd"},  // a lone surrogate, an odd last byte
    };
    for (const auto& c : html) EXPECT_EQ(services::html_as_utf8(c.bytes), c.utf8);
}

TEST(FileDialogs, SaveProposesANameAndPutsItsKindFirst) {
    struct Case {
        std::string suggested, name, first;
    };
    const Case cases[] = {
        {"Report.CSV", "Report.csv", "CSV UTF-8 (.csv)"},
        {"Budget.json", "Budget.xlsx", "Excel Workbook (.xlsx)"},
        {"", "Book1.xlsx", "Excel Workbook (.xlsx)"},
        {"q1/Sales.PDF", "Sales.pdf", "PDF (.pdf)"},
        {".profile.html", ".profile.html", "Web Page (.html)"},
        {"\xff\xfe.csv", "Book1.csv", "CSV UTF-8 (.csv)"},
    };
    for (const auto& c : cases) {
        const auto proposal = services::save_proposal(c.suggested);
        EXPECT_EQ(proposal.file_name, c.name) << c.suggested;
        ASSERT_EQ(proposal.filters.size(), 4u);
        EXPECT_EQ(proposal.filters[0].name, c.first) << c.suggested;
    }
    Lines others;
    for (const auto& filter : services::save_proposal("a.pdf").filters) others.push_back(filter.name);
    EXPECT_EQ(others, (Lines{"PDF (.pdf)", "Excel Workbook (.xlsx)", "CSV UTF-8 (.csv)", "Web Page (.html)"}));
}

TEST(FileDialogs, ZenityGetsTheFiltersAndGivesTheChosenPathsBytes) {
    TempDir dir;
    const std::string chosen = "/home/u/Q\xff 1.xlsx";  // not UTF-8, still the user's file
    const auto zenity = fake_program(dir, "zenity", chosen + "\\n", 0);
    const auto desktop = services::desktop({.zenity = zenity.string(), .opener = "xdg-open"}, nullptr);
    ASSERT_TRUE(desktop.pick_workbook && desktop.pick_picture && desktop.pick_save_path);
    EXPECT_FALSE(desktop.set_clipboard || desktop.clipboard_html || desktop.clipboard_text);

    EXPECT_EQ(desktop.pick_workbook(), chosen);
    EXPECT_EQ(recorded_args(dir, "zenity"),
              (Lines{"--file-selection",
                     "--file-filter=Spreadsheets | *.xlsx *.xlsm *.xls *.xlsb *.ods *.csv *.tsv *.txt *.json *.XLSX "
                     "*.XLSM *.XLS *.XLSB *.ODS *.CSV *.TSV *.TXT *.JSON",
                     "--file-filter=Excel Workbook | *.xlsx *.xlsm *.XLSX *.XLSM",
                     "--file-filter=Excel 97-2003 Workbook (import) | *.xls *.XLS",
                     "--file-filter=Excel Binary Workbook (data import) | *.xlsb *.XLSB",
                     "--file-filter=OpenDocument Spreadsheet (data import) | *.ods *.ODS",
                     "--file-filter=CSV | *.csv *.CSV"}));
    EXPECT_EQ(desktop.pick_picture(), chosen);
    EXPECT_EQ(recorded_args(dir, "zenity"),
              (Lines{"--file-selection", "--file-filter=Pictures (PNG, JPEG) | *.png *.jpg *.jpeg *.PNG *.JPG *.JPEG"}));
    EXPECT_EQ(desktop.pick_save_path("Report.CSV"), chosen);
    EXPECT_EQ(recorded_args(dir, "zenity"),
              (Lines{"--file-selection", "--file-filter=CSV UTF-8 (.csv) | *.csv *.CSV",
                     "--file-filter=Excel Workbook (.xlsx) | *.xlsx *.XLSX",
                     "--file-filter=Web Page (.html) | *.html *.HTML", "--file-filter=PDF (.pdf) | *.pdf *.PDF",
                     "--save", "--confirm-overwrite", "--filename=Report.csv"}));

    const auto cancelled = fake_program(dir, "cancelled", "", 1);
    const auto cancelling = services::desktop({.zenity = cancelled.string(), .opener = "xdg-open"}, nullptr);
    EXPECT_EQ(cancelling.pick_workbook(), std::nullopt);
    EXPECT_EQ(cancelling.pick_save_path("a.csv"), std::nullopt);

    const auto missing = services::desktop({.zenity = (dir.path() / "none").string(), .opener = "xdg-open"}, nullptr);
    EXPECT_FALSE(missing.pick_workbook || missing.pick_picture || missing.pick_save_path);
    EXPECT_TRUE(missing.open_link);
}

TEST(Links, OnlyWebAndMailLinksReachTheOpener) {
    TempDir dir;
    const auto opener = fake_program(dir, "xdg-open", "", 0).string();
    const auto opened_with = [&](const std::string& link) {
        std::filesystem::remove(dir.path() / "xdg-open.args");
        EXPECT_EQ(services::open_link(opener, link), std::nullopt) << link;
        // Never waited for: the test waits for its record instead.
        for (int i = 0; i < 500 && recorded_args(dir, "xdg-open").empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return recorded_args(dir, "xdg-open");
    };
    EXPECT_EQ(opened_with("mailto:a@b.c"), Lines{"mailto:a@b.c"});
    EXPECT_EQ(opened_with(" https://x.org/a "), Lines{"https://x.org/a"});

    std::filesystem::remove(dir.path() / "xdg-open.args");
    for (const std::string link : {"/etc/hosts", "javascript:alert(1)", "Sheet2!A1"}) {
        EXPECT_EQ(services::open_link(opener, link),
                  "refused to open \"" + link + "\": only http, https and mailto links are opened");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "xdg-open.args")) << "nothing started";

    EXPECT_EQ(services::open_link((dir.path() / "missing" / "xdg-open").string(), "https://x.org/a"),
              "xdg-open https://x.org/a: No such file or directory");
}

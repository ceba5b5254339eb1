#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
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

// Asks the chooser, as the window does once a frame, until it ends.
orlith_ui::ChooserEnd end_of(const std::unique_ptr<orlith_ui::OpenChooser>& chooser) {
    for (int i = 0; i < 1000; ++i) {
        if (auto end = chooser->poll()) return *end;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ADD_FAILURE() << "the chooser never ended";
    return {};
}

// The path a chooser gave; none when it ended otherwise.
std::optional<std::string> chosen_by(const std::unique_ptr<orlith_ui::OpenChooser>& chooser) {
    if (!chooser) return std::nullopt;
    auto end = end_of(chooser);
    if (end.kind != orlith_ui::ChooserEnd::Kind::Chosen) return std::nullopt;
    return end.path;
}

// Whether the process runs: a zombie no one reaped has ended.
bool running(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto state = text.rfind(')');
    return state != std::string::npos && state + 2 < text.size() && text[state + 2] != 'Z';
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

    EXPECT_EQ(chosen_by(desktop.pick_workbook()), chosen);
    EXPECT_EQ(recorded_args(dir, "zenity"),
              (Lines{"--file-selection",
                     "--file-filter=Spreadsheets | *.xlsx *.xlsm *.xls *.xlsb *.ods *.csv *.tsv *.txt *.json *.XLSX "
                     "*.XLSM *.XLS *.XLSB *.ODS *.CSV *.TSV *.TXT *.JSON",
                     "--file-filter=Excel Workbook | *.xlsx *.xlsm *.XLSX *.XLSM",
                     "--file-filter=Excel 97-2003 Workbook (import) | *.xls *.XLS",
                     "--file-filter=Excel Binary Workbook (data import) | *.xlsb *.XLSB",
                     "--file-filter=OpenDocument Spreadsheet (data import) | *.ods *.ODS",
                     "--file-filter=CSV | *.csv *.CSV"}));
    EXPECT_EQ(chosen_by(desktop.pick_picture()), chosen);
    EXPECT_EQ(recorded_args(dir, "zenity"),
              (Lines{"--file-selection", "--file-filter=Pictures (PNG, JPEG) | *.png *.jpg *.jpeg *.PNG *.JPG *.JPEG"}));
    EXPECT_EQ(chosen_by(desktop.pick_save_path("Report.CSV")), chosen);
    EXPECT_EQ(recorded_args(dir, "zenity"),
              (Lines{"--file-selection", "--file-filter=CSV UTF-8 (.csv) | *.csv *.CSV",
                     "--file-filter=Excel Workbook (.xlsx) | *.xlsx *.XLSX",
                     "--file-filter=Web Page (.html) | *.html *.HTML", "--file-filter=PDF (.pdf) | *.pdf *.PDF",
                     "--save", "--confirm-overwrite", "--filename=Report.csv"}));

    using Kind = orlith_ui::ChooserEnd::Kind;
    struct Case {
        std::string output;
        int status;
        Kind end;
    };
    const Case ends[] = {
        {"", 1, Kind::Cancelled},
        {"\\n", 0, Kind::Cancelled},  // nothing chosen
        {"/tmp/a.csv\\n", 5, Kind::Failed},
        {"", 255, Kind::Failed},
    };
    for (const auto& c : ends) {
        const auto ending = fake_program(dir, "ending", c.output, c.status);
        const auto desktop_ending = services::desktop({.zenity = ending.string(), .opener = "xdg-open"}, nullptr);
        const auto chooser = desktop_ending.pick_save_path("a.csv");
        ASSERT_TRUE(chooser);
        EXPECT_EQ(end_of(chooser).kind, c.end) << c.status;
    }

    const auto missing = services::desktop({.zenity = (dir.path() / "none").string(), .opener = "xdg-open"}, nullptr);
    EXPECT_FALSE(missing.pick_workbook || missing.pick_picture || missing.pick_save_path);
    EXPECT_TRUE(missing.open_link);
}

TEST(FileDialogs, AChooserThatCannotStartGivesNone) {
    TempDir dir;
    const auto gone = fake_program(dir, "gone", "", 0);
    const auto desktop = services::desktop({.zenity = gone.string(), .opener = "xdg-open"}, nullptr);
    std::filesystem::remove(gone);
    EXPECT_FALSE(desktop.pick_workbook());
}

TEST(FileDialogs, AChooserShowsWithoutWaitingAndEndsWithEverythingItStartedWhenDropped) {
    TempDir dir;
    const auto started = dir.path() / "started";
    const auto zenity = dir.path() / "zenity";
    std::ofstream(zenity) << "#!/bin/sh\nsleep 30 &\necho $$ $! > '" << started.string() << ".part'\nmv '"
                          << started.string() << ".part' '" << started.string() << "'\nwait\n";
    chmod(zenity.c_str(), 0755);
    const auto desktop = services::desktop({.zenity = zenity.string(), .opener = "xdg-open"}, nullptr);

    const auto begun = std::chrono::steady_clock::now();
    auto chooser = desktop.pick_workbook();
    ASSERT_TRUE(chooser);
    EXPECT_FALSE(chooser->poll()) << "still showing";
    EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(5)) << "never waits for the user";
    for (int i = 0; i < 500 && !std::filesystem::exists(started); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    pid_t shell = 0, sleeper = 0;
    std::ifstream(started) >> shell >> sleeper;
    ASSERT_GT(shell, 0);
    ASSERT_GT(sleeper, 0);
    EXPECT_TRUE(running(shell) && running(sleeper));

    chooser.reset();
    EXPECT_FALSE(running(shell));
    for (int i = 0; i < 200 && running(sleeper); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(running(sleeper)) << "what the chooser started goes with it";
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

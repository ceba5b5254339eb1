#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "backstage_frames.h"
#include "answered_chooser.h"
#include "controller_fixture.h"
#include "orlith_ui/backstage/export.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;
using orlith_ui::backstage::export_as;
using orlith_core::value::Value;

// A controller whose save dialog answers from a queue and remembers what it offered.
class ExportAs : public Controller {
protected:
    ExportAs() {
        dir = fs::temp_directory_path() /
              (std::string("orlith_export_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        app.on_route = [this](std::string_view route, std::string_view id, const json& params) {
            if (route == "run_command") ran.emplace_back(std::string(id), params);
        };
    }
    ~ExportAs() override { fs::remove_all(dir); }

    void pick(std::optional<std::string> answer) {
        app.services.pick_save_path = [this, answer](const std::string& suggested) {
            offered.push_back(suggested);
            return answered_chooser(answer);
        };
    }

    fs::path dir;
    std::vector<std::string> offered;
    std::vector<std::pair<std::string, json>> ran;
};

TEST(ExportStem, NamesTheCopyAfterTheTitle) {
    struct Case {
        std::string title, stem;
    };
    const std::vector<Case> cases = {
        {"sales.2024.xlsx", "sales.2024"}, {"Book3", "Book3"},     {".data", ".data"},
        {"dir/report.csv", "report"},      {"", "Book1"},          {"up/..", "Book1"},
        {"\xFF\xFE.xlsx", "Book1"},        {"plan.xlsx.bak", "plan.xlsx"},
    };
    for (const Case& c : cases) {
        orlith_engine::DocState doc;
        doc.title = c.title;
        EXPECT_EQ(orlith_ui::backstage::export_stem(&doc), c.stem) << c.title;
    }
    EXPECT_EQ(orlith_ui::backstage::export_stem(nullptr), "Book1");
}

TEST_F(ExportAs, WithoutADocumentThePdfIsRefusedAloud) {
    auto empty = orlith_ui::SheetApp::make(orlith_engine::Session{}, orlith_ui::Services{});
    std::vector<std::string> asked;
    std::vector<std::string> commands;
    empty.services.pick_save_path = [&](const std::string& suggested) {
        asked.push_back(suggested);
        return answered_chooser((dir / "out.pdf").string());
    };
    empty.on_route = [&](std::string_view, std::string_view id, const json&) { commands.emplace_back(id); };
    EXPECT_FALSE(export_as(empty, "pdf"));
    EXPECT_EQ(asked, std::vector<std::string>{"Book1.pdf"});
    EXPECT_EQ(commands, std::vector<std::string>{"file.exportPdf"});
    ASSERT_TRUE(empty.message);
    EXPECT_EQ(empty.message->first, "Plenara Zarara");
    EXPECT_FALSE(empty.message->second.empty());
}

TEST_F(ExportAs, TheChosenPathTakesTheKindsExtension) {
    struct Case {
        std::string chosen, written;
    };
    const std::vector<Case> cases = {
        {"report.txt", "report.csv"},
        {"report", "report.csv"},
        {"r\xFF" "port.csv", "r\xFF" "port.csv"},  // not UTF-8: written under the bytes chosen
    };
    sheet().set_value(0, 0, Value::number(7));
    for (const Case& c : cases) {
        ran.clear();
        pick((dir / c.chosen).string());
        EXPECT_TRUE(export_as(app, "csv")) << c.chosen;
        ASSERT_EQ(ran.size(), 1u);
        EXPECT_EQ(ran[0].first, "file.exportCsv");
        EXPECT_EQ(ran[0].second.at("path").get<std::string>(), (dir / c.written).string());
        EXPECT_TRUE(fs::exists(dir / c.written)) << c.written;
        EXPECT_FALSE(app.message);
    }
}

TEST_F(ExportAs, OffersTheTitleWithTheKind) {
    doc().title = "sales.2024.xlsx";
    pick(std::nullopt);
    EXPECT_FALSE(export_as(app, "csv"));
    EXPECT_EQ(offered, std::vector<std::string>{"sales.2024.csv"});
    EXPECT_TRUE(ran.empty()) << "a cancel runs nothing";
    EXPECT_FALSE(app.message) << "and shows nothing";
}

TEST_F(ExportAs, AFailingWriteIsShownCleaned) {
    pick((dir / "missing" / "deeper" / "x.csv").string());
    EXPECT_FALSE(export_as(app, "csv"));
    ASSERT_TRUE(app.message);
    EXPECT_EQ(app.message->first, "Plenara Zarara");
}

TEST_F(ExportAs, ADownloadGetsTheBytesUnderTheirName) {
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> handed;
    app.services.save_file = [&](const std::string& name, std::vector<std::uint8_t> bytes) {
        handed.emplace_back(name, std::move(bytes));
    };
    sheet().set_value(0, 0, Value::number(7));
    EXPECT_TRUE(export_as(app, "csv"));
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].first, "Book1.csv");
    EXPECT_EQ(std::string(handed[0].second.begin(), handed[0].second.end()).substr(0, 1), "7");
    EXPECT_TRUE(ran.empty()) << "the bytes come from the session alone";
}

TEST_F(ExportAs, UnknownKindsRefuseAndMissingServicesOpenTheWindowsOwnChooser) {
    EXPECT_FALSE(export_as(app, "xlsx"));
    EXPECT_FALSE(app.message) << "an unknown kind is not the user's doing";
    EXPECT_FALSE(app.dialog);
    EXPECT_TRUE(export_as(app, "csv"));
    EXPECT_FALSE(app.message);
    ASSERT_TRUE(app.dialog);
    EXPECT_EQ(app.dialog->kind, "fileChooser");
    EXPECT_EQ(app.dialog->values["then"], "file.exportCsv");
    EXPECT_EQ(app.dialog->values["name"], "Book1.csv");
    EXPECT_EQ(app.dialog->values["extension"], "csv");
}

using SaveAsPage = BackstageFrames;

TEST_F(SaveAsPage, TheButtonNamesTheRoadTheFileTakes) {
    app.services.save_file = [](const std::string&, std::vector<std::uint8_t>) {};
    open(Page::SaveAs);
    app.backstage->save_type = "csv";
    frame();
    EXPECT_TRUE(shows("Download (.csv)"));
    app.services.pick_save_path = [](const std::string&) { return answered_chooser(std::nullopt); };
    frame();
    EXPECT_TRUE(shows("Browse…"));
    EXPECT_TRUE(shows("Save as type"));
}

TEST_F(SaveAsPage, TheWorkbookClosesTheViewOnlyWhenItWentSomewhere) {
    const fs::path dir = fs::temp_directory_path() / "orlith_save_as_page";
    fs::create_directories(dir);
    std::optional<std::string> answer;
    app.services.pick_save_path = [&](const std::string&) { return answered_chooser(answer); };
    open(Page::SaveAs);
    click("Browse…");
    EXPECT_TRUE(app.backstage) << "cancelled";

    answer = (dir / "kept.xlsx").string();
    click("Browse…");
    EXPECT_FALSE(app.backstage) << "saved under a new path";
    EXPECT_EQ(doc().path, dir / "kept.xlsx");

    open(Page::SaveAs);
    click("Browse…");
    EXPECT_TRUE(app.backstage) << "an unchanged workbook saved onto its own file";
    fs::remove_all(dir);
}

TEST_F(SaveAsPage, APdfTypeExportsAndTheTypeResetsWithTheView) {
    std::vector<std::string> offered;
    app.services.pick_save_path = [&](const std::string& suggested) {
        offered.push_back(suggested);
        return answered_chooser(std::nullopt);
    };
    open(Page::SaveAs);
    app.backstage->save_type = "pdf";
    frame();
    click("Browse…");
    EXPECT_EQ(offered, std::vector<std::string>{"Book1.pdf"});
    app.backstage.reset();
    open(Page::SaveAs);
    EXPECT_EQ(orlith_ui::backstage::save_type_label(app.backstage->save_type), "Excel Workbook (*.xlsx)");
    EXPECT_EQ(orlith_ui::backstage::save_type_label("ods"), "Excel Workbook (*.xlsx)");
    EXPECT_EQ(orlith_ui::backstage::save_type_label("html"), "Web Page (*.html)");
}

using ExportPage = BackstageFrames;

TEST_F(ExportPage, ARowExportsAndClosesOnSuccess) {
    const fs::path dir = fs::temp_directory_path() / "orlith_export_page";
    fs::create_directories(dir);
    app.services.pick_save_path = [&](const std::string&) { return answered_chooser((dir / "web").string()); };
    open(Page::Export);
    EXPECT_TRUE(shows("Create PDF"));
    click("Web Page (.html)");
    EXPECT_FALSE(app.backstage);
    EXPECT_TRUE(fs::exists(dir / "web.html"));
    fs::remove_all(dir);
}

}  // namespace

#include <fstream>
#include <iterator>
#include <string>

#include "controller_fixture.h"
#include "orlith_engine/io/base64.h"

using nlohmann::json;

using ControllerOpen = Controller;

TEST_F(ControllerOpen, RecentListMovesAPathToTheFrontAndKeepsTwenty) {
    app.state.recent = {"a", "b", "c", "d"};
    app.backstage = orlith_ui::backstage::Backstage::make(orlith_ui::backstage::Page::Open);
    app.after_open("c", json::object());
    EXPECT_EQ(app.state.recent, (std::vector<std::string>{"c", "a", "b", "d"}));
    EXPECT_FALSE(app.backstage);

    app.state.recent.clear();
    for (int i = 1; i <= 21; ++i) app.after_open(std::to_string(i), json::object());
    ASSERT_EQ(app.state.recent.size(), 20u);
    EXPECT_EQ(app.state.recent.front(), "21");
    EXPECT_EQ(app.state.recent.back(), "2");
}

TEST_F(ControllerOpen, ImportWarningsBecomeTheNotice) {
    const std::string macros =
        "This workbook contains VBA macros. Plenara Zarara keeps them intact when you save, but does not run them.";
    struct Case {
        json result;
        std::optional<orlith_ui::Notice> notice;
    };
    const Case cases[] = {
        {{{"warnings", {"the file's Macro sheet was dropped", "a chart was simplified"}}},
         orlith_ui::Notice{macros, true, std::pair<std::string, std::string>{"What this means", "macros"}}},
        {{{"warnings", {"a chart was simplified", "kept the VBA project"}}},
         orlith_ui::Notice{macros, true, std::pair<std::string, std::string>{"What this means", "macros"}}},
        {{{"warnings", {"a chart was simplified", 4, "the vba project"}}},
         orlith_ui::Notice{"2 items in this file were handled differently. First: a chart was simplified", false,
                           std::nullopt}},
        {{{"warnings", {"one", "two", "three"}}},
         orlith_ui::Notice{"3 items in this file were handled differently. First: one", false, std::nullopt}},
        {{{"warnings", {"only one"}}}, orlith_ui::Notice{"only one", false, std::nullopt}},
        {{{"warnings", json::array()}}, std::nullopt},
        {{{"warnings", {7}}}, std::nullopt},
        {json::object(), std::nullopt},
        {json(nullptr), std::nullopt},
    };
    for (const auto& c : cases) {
        app.notice = orlith_ui::Notice{"earlier", false, std::nullopt};
        app.show_open_warnings(c.result);
        EXPECT_EQ(app.notice, c.notice) << c.result;
    }
}

TEST_F(ControllerOpen, AFailedOpenShowsTheCleanedErrorAndLeavesTheRecentList) {
    app.state.recent = {"kept"};
    app.open_path("/nonexistent/folder/book.xlsx");
    ASSERT_TRUE(app.message);
    EXPECT_EQ(app.message->first, "Plenara Zarara");
    EXPECT_EQ(app.message->second.find("command `"), std::string::npos);
    EXPECT_EQ(app.state.recent, (std::vector<std::string>{"kept"}));
}

TEST_F(ControllerOpen, HandedOverFilesOpenOrAskOrFail) {
    app.services.incoming_files = std::make_shared<orlith_ui::IncomingFiles>();
    app.services.incoming_files->files.push_back({"table.csv", {'1', ',', '2', '\n'}});
    app.services.incoming_files->files.push_back({"broken.xlsx", {'P', 'K', 0, 0}});
    orlith_ui::gui::Context ctx;
    app.fonts_ready = true;  // keeps the frame from building fonts
    app.state.recent = {"kept"};
    app.logic(ctx);
    EXPECT_TRUE(app.services.incoming_files->files.empty());
    ASSERT_NE(app.session.active_doc(), nullptr);
    EXPECT_EQ(app.session.active_doc()->display_title(), "table.csv");
    ASSERT_TRUE(app.message) << "the second file does not read";
    EXPECT_EQ(app.message->first, "Plenara Zarara");
    EXPECT_EQ(app.state.recent, (std::vector<std::string>{"kept"}));
}

namespace {

const std::string SECRET = ORLITH_TESTS_DIR "/../../xlsx/tests/corpus/files/agile_secret.xlsx";

std::vector<std::uint8_t> secret_bytes() {
    std::ifstream file(SECRET, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST_F(ControllerOpen, APasswordProtectedFileAsksForThePassword) {
    app.state.recent = {"kept"};
    app.open_path(SECRET);
    ASSERT_TRUE(app.dialog);
    EXPECT_EQ(app.dialog->kind, "openPassword");
    EXPECT_EQ(app.dialog->values, (json{{"password", ""}, {"path", SECRET}}));
    EXPECT_FALSE(app.message);
    EXPECT_EQ(app.state.recent, (std::vector<std::string>{"kept"}));
}

TEST_F(ControllerOpen, APasswordProtectedHandedOverFileCarriesItsBytesToTheDialog) {
    auto bytes = secret_bytes();
    ASSERT_FALSE(bytes.empty());
    app.services.incoming_files = std::make_shared<orlith_ui::IncomingFiles>();
    app.services.incoming_files->files.push_back({"secret.xlsx", bytes});
    app.backstage = orlith_ui::backstage::Backstage::make(orlith_ui::backstage::Page::Open);
    orlith_ui::gui::Context ctx;
    app.fonts_ready = true;
    app.logic(ctx);
    ASSERT_TRUE(app.dialog);
    EXPECT_EQ(app.dialog->kind, "openPassword");
    EXPECT_EQ(app.dialog->values, (json{{"name", "secret.xlsx"},
                                       {"base64", orlith_engine::io::base64_encode(bytes)},
                                       {"password", ""}}));
    EXPECT_FALSE(app.backstage);
}

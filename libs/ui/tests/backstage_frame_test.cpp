#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "backstage_frames.h"
#include "orlith_ui/backstage/rules.h"
#include "orlith_ui/control/handle.h"
#include "orlith_ui/control/inspect.h"

namespace {

using nlohmann::json;
namespace gui = orlith_ui::gui;
namespace backstage = orlith_ui::backstage;

using BackstageFrame = BackstageFrames;

// Waits (a bounded while) for the recent-files worker to finish.
bool worker_done() {
    for (int i = 0; i < 500 && backstage::ASKING.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return !backstage::ASKING.load();
}

TEST_F(BackstageFrame, NavigationKeepsItsWidthAndTheBodyItsLimit) {
    app.state.recent = {"/a/one.xlsx"};
    for (const ImVec2 size : {ImVec2(700, 500), ImVec2(2400, 1200)}) {
        ImGui::GetIO().DisplaySize = size;
        open(Page::Open);
        const auto* home = item("Home");
        ASSERT_NE(home, nullptr);
        EXPECT_EQ(home->rect.min.x, 0);
        EXPECT_EQ(home->rect.width(), 196);
        const auto* row = item("one.xlsx");
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->rect.min.x, 196 + 44);
        EXPECT_LE(row->rect.width(), 760);
        if (size.x > 1200) {
            EXPECT_EQ(row->rect.width(), 760);
        }
        const auto* options = item("Options");
        EXPECT_EQ(options->rect.max.y, size.y - 10) << "at the foot of the column";
        EXPECT_TRUE(worker_done());
    }
}

TEST_F(BackstageFrame, NavigationChoosesPagesAndCloses) {
    open(Page::Home);
    EXPECT_TRUE(item("Home")->on);
    click("New");
    EXPECT_EQ(app.backstage->page, Page::New);
    EXPECT_TRUE(item("New")->on);
    EXPECT_FALSE(item("Home")->on);
    click("Options");
    EXPECT_EQ(app.backstage->page, Page::Options);
    click("Back");
    EXPECT_FALSE(app.backstage);
    EXPECT_TRUE(routes.empty());
}

TEST_F(BackstageFrame, SaveWithoutAPathGoesToSaveAsAndWithOneSaves) {
    open(Page::Home);
    click("Save");
    ASSERT_TRUE(app.backstage);
    EXPECT_EQ(app.backstage->page, Page::SaveAs);
    EXPECT_TRUE(commands().empty());

    const auto path = std::filesystem::temp_directory_path() / ("orlith_backstage_" + std::to_string(getpid()) + ".xlsx");
    doc().path = path;
    click("Save");
    EXPECT_FALSE(app.backstage);
    ASSERT_EQ(commands().size(), 1u);
    EXPECT_EQ(std::get<1>(commands()[0]), "file.save");
    EXPECT_EQ(std::get<2>(commands()[0]), json::object());
    EXPECT_TRUE(std::filesystem::exists(path));
    std::filesystem::remove(path);
}

TEST_F(BackstageFrame, CloseRunsFileCloseAndADirtyDocumentAsks) {
    app.session.new_workbook();
    doc().wb = orlith_engine::WorkbookHandle(doc().wb.get());  // edited
    open(Page::Info);
    click("Close");
    EXPECT_FALSE(app.backstage);
    ASSERT_EQ(commands().size(), 1u);
    EXPECT_EQ(std::get<1>(commands()[0]), "file.close");
    ASSERT_TRUE(app.dialog);
    EXPECT_EQ(app.dialog->kind, "saveChanges");
}

TEST_F(BackstageFrame, PagesNeedingADocumentSayThereIsNone) {
    app.session.close_document(0);
    for (const Page page : {Page::Info, Page::Print}) {
        open(page);
        EXPECT_TRUE(shows("No workbook is open.")) << page.name();
        EXPECT_FALSE(shows("Protect Workbook"));
    }
    open(Page::Options);
    EXPECT_TRUE(shows("Display theme"));
    EXPECT_FALSE(shows("Workbook calculation")) << "no Formulas section without a document";
}

TEST_F(BackstageFrame, EscapeClosesOnlyWhenNothingElseWantsIt) {
    open(Page::Home);
    key(gui::Key::Escape, {.alt = false, .ctrl = false, .shift = true, .mac_cmd = false, .command = false});
    EXPECT_TRUE(app.backstage) << "a modified Escape";
    app.message = orlith_ui::Message{"Plenara Zarara", "Something"};
    key(gui::Key::Escape);
    EXPECT_TRUE(app.backstage) << "a message box is open";
    app.message.reset();
    ctx.request_focus("backstage_props/backstage_prop/title");
    app.backstage->page = Page::Info;
    key(gui::Key::Escape);
    EXPECT_TRUE(app.backstage) << "a property field has the keyboard";
    ctx.focus.clear();
    key(gui::Key::Escape);
    EXPECT_FALSE(app.backstage);
}

TEST_F(BackstageFrame, TilesStartWorkbooksAndClose) {
    const std::pair<std::string_view, json> tiles[] = {
        {"Blank workbook", json::object()},
        {"Household Budget", {{"sample", "budget"}}},
        {"Quarterly Sales Dashboard", {{"sample", "sales"}}},
        {"Gradebook", {{"sample", "grades"}}},
    };
    for (const auto& [caption, params] : tiles) {
        routes.clear();
        open(Page::New);
        click(caption);
        EXPECT_FALSE(app.backstage) << caption << " closes whatever the outcome";
        ASSERT_EQ(commands().size(), 1u) << caption;
        EXPECT_EQ(std::get<1>(commands()[0]), "file.new");
        EXPECT_EQ(std::get<2>(commands()[0]), params);
    }
}

TEST_F(BackstageFrame, ACommandOpeningAnotherPageWins) {
    open(Page::Options);
    // "file.print" has no print service here; opening from inside the frame stands in for it.
    app.backstage->page = Page::Home;
    app.open_dialog("backstage", {{"page", "info"}});
    EXPECT_EQ(app.backstage->page, Page::Info);
    ASSERT_TRUE(app.run_command("ui.backstage", {{"page", "saveAs"}}));
    app.backstage->save_type = "csv";
    app.backstage->print.fit_to_page = true;
    ASSERT_TRUE(app.run_command("ui.backstage", {{"page", "print"}}));
    EXPECT_EQ(app.backstage->save_type, "csv") << "switching keeps the state";
    EXPECT_TRUE(app.backstage->print.fit_to_page);
    ASSERT_TRUE(app.run_command("ui.backstage", {{"page", ""}}));
    ASSERT_TRUE(app.run_command("ui.backstage", {{"page", "print"}}));
    EXPECT_EQ(app.backstage->save_type, "xlsx") << "reopening starts afresh";
    EXPECT_FALSE(app.backstage->print.fit_to_page);
}

class BackstageRecent : public BackstageFrames {
protected:
    void SetUp() override { ASSERT_TRUE(worker_done()); }
    void TearDown() override { EXPECT_TRUE(worker_done()); }

    // Reads no file: every path is missing but "now.xlsx", modified two minutes ago.
    static backstage::Modified fake(const std::string& path) {
        if (path != "/w/now.xlsx") return {};
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        return {std::chrono::duration<double>(now).count() - 125};
    }
    void use_fake() { app.backstage->recent.read = fake; }
};

TEST_F(BackstageRecent, HomeShowsEightAndOffersMoreFromNine) {
    for (int i = 1; i <= 8; ++i) app.state.recent.push_back("/w/book" + std::to_string(i) + ".xlsx");
    app.open_backstage(Page::Home);
    use_fake();
    frame();
    frame();
    EXPECT_FALSE(shows("More workbooks"));
    app.state.recent.push_back("/w/book9.xlsx");
    frame();
    EXPECT_TRUE(shows("book8.xlsx"));
    EXPECT_FALSE(shows("book9.xlsx"));
    click("More workbooks");
    EXPECT_EQ(app.backstage->page, Page::Open);
    frame();
    EXPECT_TRUE(shows("book9.xlsx"));
}

TEST_F(BackstageRecent, TimesComeFromTheWorkerWithoutHoldingFrames) {
    app.state.recent = {"/w/now.xlsx", "/w/gone.xlsx", "notes"};
    app.open_backstage(Page::Open);
    // Each path takes 200 ms to read; frames go on meanwhile.
    app.backstage->recent.read = [](const std::string& path) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return fake(path);
    };
    frame();
    EXPECT_TRUE(backstage::ASKING.load()) << "the first path is still being read";
    EXPECT_FALSE(shows("Not available"));
    EXPECT_FALSE(shows("2 min ago"));
    frame();  // a second frame starts no second worker
    EXPECT_EQ(app.backstage->recent.asked, app.state.recent);
    ASSERT_TRUE(worker_done());
    frame();
    EXPECT_TRUE(shows("2 min ago"));
    EXPECT_EQ(count("label", "Not available"), 2u) << "a missing file and a bare name that is not there";
    const auto* bare = item("notes");
    ASSERT_NE(bare, nullptr) << "a bare file name is its own name";
}

TEST_F(BackstageRecent, OneWorkerAtATimeInTheProcess) {
    app.state.recent = {"/w/now.xlsx"};
    backstage::ASKING = true;  // another view's worker
    app.open_backstage(Page::Open);
    use_fake();
    frame();
    EXPECT_TRUE(app.backstage->recent.asked.empty()) << "waits for the running one";
    backstage::ASKING = false;
    frame();
    EXPECT_EQ(app.backstage->recent.asked, app.state.recent);
}

TEST_F(BackstageRecent, ClickingAnEntryOpensItAndAMissingOneLeavesTheViewOpen) {
    const auto path = std::filesystem::temp_directory_path() / ("orlith_recent_" + std::to_string(getpid()) + ".xlsx");
    ASSERT_TRUE(app.run("file.saveAs", {{"path", path.string()}})) << "a workbook on disk";
    app.session.new_workbook();
    const auto gone = path.string() + ".gone.xlsx";
    app.state.recent = {gone, path.string()};
    open(Page::Open);
    use_fake();
    click(path.filename().string());
    EXPECT_FALSE(app.backstage) << "already open: activated, and the view closes";
    EXPECT_EQ(app.session.active_doc()->path, path);

    open(Page::Open);
    click(std::filesystem::path(gone).filename().string());
    EXPECT_TRUE(app.backstage);
    EXPECT_TRUE(app.message) << "the open error";
    std::filesystem::remove(path);
}

TEST(BackstageTimes, ReadModifiedFollowsTheFileSystem) {
    const auto path = std::filesystem::temp_directory_path() / ("orlith_mtime_" + std::to_string(getpid()));
    EXPECT_FALSE(backstage::read_modified(path.string()).seconds) << "missing";
    { std::ofstream(path) << "x"; }
    const auto seconds = backstage::read_modified(path.string()).seconds;
    ASSERT_TRUE(seconds);
    const auto now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    EXPECT_NEAR(*seconds, now, 60);
    std::filesystem::remove(path);
}

}  // namespace

namespace {

TEST_F(BackstageFrame, InspectionListsTheDrawnFileView) {
    open(Page::Home);
    const json views = orlith_ui::control::inspect(app, ctx)["views"];
    const json& view = views["fileView"];
    EXPECT_EQ(view["rect"], json::array({0.0, 0.0, 1200.0, 800.0}));
    bool found = false;
    for (const json& it : view["items"])
        if (it["label"] == "New" && it["role"] == "button") found = true;
    EXPECT_TRUE(found) << view;
}

}  // namespace

namespace {

TEST_F(BackstageFrame, DialogKindsOpenPages) {
    const auto dialog = [&](const json& params) {
        return std::get<json>(orlith_ui::control::handle(app, ctx, "ui.dialog", params));
    };
    EXPECT_EQ(dialog({{"name", "backstage"}, {"page", "info"}})["result"], json({{"dialog", nullptr}}));
    EXPECT_EQ(app.backstage->page, Page::Info);
    dialog({{"name", "options"}});
    EXPECT_EQ(app.backstage->page, Page::Options);
    app.backstage.reset();
    dialog({{"name", "backstage"}, {"page", "nowhere"}});
    EXPECT_EQ(app.backstage->page, Page::Home) << "an unknown page opens Home";
}

}  // namespace

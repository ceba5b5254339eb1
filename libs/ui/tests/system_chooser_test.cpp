#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "controller_fixture.h"
#include "orlith_ui/backstage/export.h"
#include "orlith_ui/controller/system_chooser.h"
#include "orlith_ui/gui/context.h"

namespace {

using nlohmann::json;
using orlith_ui::ChooserEnd;
namespace fs = std::filesystem;
namespace gui = orlith_ui::gui;

// A system chooser that shows until the test gives its end.
struct Showing {
    std::optional<ChooserEnd> end;
    int started = 0;
};

class ScriptedChooser final : public orlith_ui::OpenChooser {
public:
    explicit ScriptedChooser(std::shared_ptr<Showing> showing) : showing_(std::move(showing)) {}
    std::optional<ChooserEnd> poll() override { return showing_->end; }

private:
    std::shared_ptr<Showing> showing_;
};

class SystemChooser : public Controller {
protected:
    SystemChooser() {
        app.services.pick_workbook = [this]() -> std::unique_ptr<orlith_ui::OpenChooser> {
            ++showing->started;
            return std::make_unique<ScriptedChooser>(showing);
        };
        app.services.pick_save_path = [this](const std::string&) -> std::unique_ptr<orlith_ui::OpenChooser> {
            ++showing->started;
            return std::make_unique<ScriptedChooser>(showing);
        };
    }

    void frame() { orlith_ui::system_chooser_step(app, ctx); }

    std::shared_ptr<Showing> showing = std::make_shared<Showing>();
    gui::Context ctx;
};

TEST_F(SystemChooser, TheWindowGoesOnWhileItShowsAndOpensWhatWasChosen) {
    const fs::path csv = fs::temp_directory_path() / "orlith_system_chooser.csv";
    std::ofstream(csv) << "5,6\n";
    app.open_dialog("open", json::object());
    frame();
    EXPECT_TRUE(app.system_chooser) << "still showing";
    EXPECT_FALSE(app.dialog);
    app.open_dialog("open", json::object());
    EXPECT_EQ(showing->started, 1) << "one chooser at a time";
    EXPECT_TRUE(ctx.repaint->deadline()) << "a frame comes to ask it again";

    showing->end = ChooserEnd{ChooserEnd::Kind::Chosen, csv.string()};
    frame();
    EXPECT_FALSE(app.system_chooser);
    EXPECT_EQ(app.session.active_doc()->display_title(), "orlith_system_chooser.csv");
    fs::remove(csv);
}

TEST_F(SystemChooser, AChooserThatFailsOrCannotStartGivesWayToTheWindowsOwn) {
    showing->end = ChooserEnd{ChooserEnd::Kind::Failed, {}};
    app.open_dialog("open", json::object());
    ASSERT_TRUE(app.dialog) << "failed at once";
    EXPECT_EQ(app.dialog->kind, "fileChooser");
    app.dialog.reset();

    showing->end.reset();
    app.open_dialog("open", json::object());
    showing->end = ChooserEnd{ChooserEnd::Kind::Failed, {}};
    frame();
    ASSERT_TRUE(app.dialog) << "failed later";
    EXPECT_EQ(app.dialog->kind, "fileChooser");
    app.dialog.reset();

    showing->end = ChooserEnd{ChooserEnd::Kind::Cancelled, {}};
    app.open_dialog("open", json::object());
    EXPECT_FALSE(app.dialog) << "a cancel opens nothing";

    app.services.pick_workbook = [] { return std::unique_ptr<orlith_ui::OpenChooser>(); };
    app.open_dialog("open", json::object());
    ASSERT_TRUE(app.dialog) << "cannot start";
    EXPECT_EQ(app.dialog->kind, "fileChooser");
}

TEST_F(SystemChooser, AnExportFromTheFileViewClosesItOnceWritten) {
    const fs::path dir = fs::temp_directory_path() / "orlith_system_chooser_export";
    fs::create_directories(dir);
    ASSERT_TRUE(app.run("cell.set", {{"cell", "A1"}, {"input", "1"}}));
    app.open_backstage(orlith_ui::backstage::Page::Export);
    EXPECT_FALSE(orlith_ui::backstage::export_as(app, "csv")) << "nothing written yet";
    EXPECT_TRUE(app.backstage);
    showing->end = ChooserEnd{ChooserEnd::Kind::Chosen, (dir / "sheet").string()};
    frame();
    EXPECT_TRUE(fs::exists(dir / "sheet.csv"));
    EXPECT_FALSE(app.backstage);
    fs::remove_all(dir);
}

TEST_F(SystemChooser, WhileItShowsPressesTextAndPointerGoButReleasesAndScreenshotsStay) {
    using namespace gui::event;
    KeyEvent press, release;
    press.key = release.key = gui::Key::A;
    press.pressed = true;
    Button down, up;
    down.pressed = true;
    Screenshot shot;
    shot.id = 7;
    const std::vector<gui::Event> arrived = {press, Text{"a"}, release, PointerMoved{4, 5},
                                             down,  up,        DroppedFile{"/tmp/x.csv"}, shot};
    gui::FrameInput input;
    input.events = arrived;
    input.scroll_y = 30;
    orlith_ui::hold_input_while_choosing(app, input);
    EXPECT_EQ(input.events, arrived) << "nothing held back without a chooser";

    app.open_dialog("open", json::object());
    orlith_ui::hold_input_while_choosing(app, input);
    EXPECT_EQ(input.events, (std::vector<gui::Event>{release, up, shot}));
    EXPECT_EQ(input.scroll_y, 0);
}

}  // namespace

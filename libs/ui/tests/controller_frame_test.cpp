/*
 * Runs whole controller frames in an ImGui context that has no window. Each frame calls logic and
 * then ui, and the tests read the outcome from the app's fields, the document and the gui context,
 * which collects viewport commands and new fonts for the host. Fonts take the first frame, so
 * tests that need full frames run two before they start. Whether a document counts as edited rests
 * on wb and saved sharing one handle, which the title and AutoSave tests rely on.
 */
#include <imgui.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "controller_fixture.h"
#include "imgui_context.h"
#include "orlith_ui/gui/viewport_command.h"
#include "orlith_ui/now_ms.h"

namespace gui = orlith_ui::gui;

// Frames of the controller in a headless toolkit.
class ControllerFrame : public Controller {
protected:
    ControllerFrame() : imgui_(ImGui::CreateContext()) {
        // No platform backend supplies a display size or fonts here, so both are set up before the
        // first NewFrame.
        headless_io(ImVec2(1200, 800));
        build_font_atlas();
    }
    // The context goes before app, which belongs to the base class and is destroyed later. Leaving
    // it alive would keep it current for the next test.
    ~ControllerFrame() override { ImGui::DestroyContext(imgui_); }

    void frame() {
        // Commands are dropped at the start so that titles() reports one frame only. ctx.new_fonts
        // is left alone, and a test that looks for a second build resets it itself.
        ctx.viewport_commands.clear();
        ImGui::NewFrame();
        app.logic(ctx);
        app.ui(ctx);
        // Closes the frame without producing draw data, which nothing here renders.
        ImGui::EndFrame();
    }

    std::vector<std::string> titles() const {
        std::vector<std::string> sent;
        for (const auto& command : ctx.viewport_commands)
            if (const auto* title = std::get_if<gui::viewport::Title>(&command)) sent.push_back(title->title);
        return sent;
    }

    // A new handle no longer points to the same workbook as saved, so the document counts as
    // edited without any change to its content.
    void edit_document() { doc().wb = orlith_engine::WorkbookHandle(doc().wb.get()); }

    gui::Context ctx;

private:
    ImGuiContext* imgui_;
};

TEST_F(ControllerFrame, FontsAreBuiltFirstAndDrawingWaitsForThem) {
    frame();
    EXPECT_TRUE(app.fonts_built);
    EXPECT_FALSE(app.fonts_ready);
    EXPECT_TRUE(ctx.new_fonts.has_value());
    EXPECT_EQ(app.last_drawn_ms, 0) << "the first frame draws nothing";
    frame();
    EXPECT_TRUE(app.fonts_ready);
    EXPECT_GT(app.last_drawn_ms, 0);

    // Japanese needs its own fallback order: the fonts are built again.
    ctx.new_fonts.reset();
    app.state.language = orlith_ui::i18n::Language::Japanese;
    double drawn = app.last_drawn_ms;
    frame();
    EXPECT_TRUE(ctx.new_fonts.has_value());
    // The frame that hands over new fonts draws nothing, so the time of the last drawing stays put
    // until the frame after it.
    EXPECT_EQ(app.last_drawn_ms, drawn);
    frame();
    EXPECT_GT(app.last_drawn_ms, drawn);
}

TEST_F(ControllerFrame, ThemeAndInterfaceScale) {
    frame();
    struct Case {
        std::uint16_t percent;
        float zoom;
    };
    // The zoom is held between 0.75 and 2: 250 percent gives 2.0, 60 gives 0.75, and 100 passes
    // through as 1.0.
    for (auto c : {Case{250, 2.0f}, Case{60, 0.75f}, Case{100, 1.0f}}) {
        app.state.interface_scale = c.percent;
        frame();
        EXPECT_EQ(ctx.interface_scale, c.zoom) << c.percent;
    }
    // Following a system whose mode nobody knows: the fallback, which is light.
    app.state.system_theme = true;
    // Asking for dark here shows that the user's own choice is ignored while the system theme is
    // followed, and counts again once that is off.
    app.state.dark = true;
    frame();
    EXPECT_EQ(ctx.theme_preference, gui::ThemePreference::System);
    EXPECT_FALSE(app.dark_effective);
    app.state.system_theme = false;
    frame();
    EXPECT_TRUE(app.dark_effective);
}

TEST_F(ControllerFrame, ClosingTheLastWorkbookOpensANewOne) {
    app.session.close_document(0);
    ASSERT_EQ(app.session.active_doc(), nullptr);
    frame();
    EXPECT_NE(app.session.active_doc(), nullptr);
}

TEST_F(ControllerFrame, TitleIsSentWhenItChanges) {
    frame();
    frame();
    // Just the second frame is seen here, so the title goes out with the first frame that has its
    // fonts.
    EXPECT_EQ(titles(), (std::vector<std::string>{"Book1"}));
    frame();
    EXPECT_TRUE(titles().empty());
    edit_document();
    frame();
    EXPECT_EQ(titles(), (std::vector<std::string>{"Book1 \u2014 Edited"}));
}

TEST_F(ControllerFrame, AutoSaveOnlyWorkbooksWithTheExactExtension) {
    // The process id keeps test runs at the same time out of each other's folder.
    auto folder = std::filesystem::temp_directory_path() / ("orlith_autosave_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    frame();
    frame();
    struct Case {
        std::string name;
        bool saved;
    };
    const Case cases[] = {{"a.xlsx", true}, {"b.XLSX", false}, {"c.xlsm", false}, {"d.csv", false}};
    for (const auto& c : cases) {
        doc().path = folder / c.name;
        // A successful save makes wb and saved one handle again, so each case needs a new edit;
        // the zero time below lifts the two-second wait.
        edit_document();
        app.grid.autosave = true;
        app.grid.last_autosave_ms = 0;
        frame();
        EXPECT_EQ(doc().wb.ptr_eq(doc().saved), c.saved) << c.name;
    }
    // Not again within two seconds of the last one.
    doc().path = folder / "a.xlsx";
    edit_document();
    // One second ago falls inside the two-second pause, so this edit must stay unsaved.
    app.grid.last_autosave_ms = orlith_ui::now_ms() - 1000;
    frame();
    EXPECT_FALSE(doc().wb.ptr_eq(doc().saved));
    // Not while a cell is being edited.
    app.grid.last_autosave_ms = 0;
    app.editor = orlith_ui::editor::EditState{};
    edit_document();
    frame();
    EXPECT_FALSE(doc().wb.ptr_eq(doc().saved));
    std::filesystem::remove_all(folder);
}

TEST_F(ControllerFrame, AFailingAutoSaveIsShownOnceAndRetried) {
    frame();
    frame();
    doc().path = "/nonexistent/folder/book.xlsx";
    edit_document();
    app.grid.autosave = true;
    frame();
    ASSERT_TRUE(app.toast);
    EXPECT_TRUE(app.toast->text.starts_with("AutoSave failed: ")) << app.toast->text;
    app.toast.reset();
    // Clears the wait so the next frame tries again. The time is stamped even though the save
    // fails, which spaces out failing attempts as well.
    app.grid.last_autosave_ms = 0;
    frame();
    EXPECT_GT(app.grid.last_autosave_ms, 0) << "retried";
    EXPECT_FALSE(app.toast) << "the same failure is not shown again";
}

TEST_F(ControllerFrame, KeyTipActions) {
    using Action = orlith_ui::keytips::Action;
    app.state.ribbon_collapsed = true;
    // Choosing a tab also opens the collapsed ribbon, and the unknown command in the middle must
    // not stop the focus request after it.
    std::vector<Action> actions = {Action::Tab{"Insert"}, Action::CommandIfRegistered{"no.such"},
                                   Action::Focus{"fontSize"}};
    app.run_keytip_actions(ctx, actions);
    EXPECT_EQ(app.state.ribbon_tab, "Insert");
    EXPECT_FALSE(app.state.ribbon_collapsed);
    EXPECT_FALSE(app.message) << "an unregistered command does nothing";
    EXPECT_FALSE(app.toast);
    EXPECT_EQ(app.state.keytip_focus, "fontSize");
    frame();
    EXPECT_FALSE(app.state.keytip_focus) << "cleared by the next frame";
}

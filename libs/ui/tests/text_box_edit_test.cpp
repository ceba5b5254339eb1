#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "controller_fixture.h"
#include "held_modifiers.h"
#include "orlith_ui/editor/focus_ids.h"
#include "orlith_ui/text_box/before_ui.h"
#include "orlith_ui/text_box/show.h"
#include "widget_frames.h"

namespace {

using nlohmann::json;
using orlith_model::features::ShapeKind;
namespace event = orlith_ui::gui::event;

constexpr const char* PROTECTED = "The cell or chart you're trying to change is on a protected sheet.";
constexpr const char* NOT_ACTIVE = "The text box's worksheet is no longer active.";

orlith_model::features::Shape shape(std::uint32_t id, ShapeKind kind, std::string text) {
    orlith_model::features::Shape s;
    s.id = id;
    s.kind = kind;
    s.anchor.cell = {1, 1};
    s.anchor.width = 200;
    s.anchor.height = 100;
    s.text = std::move(text);
    return s;
}

// A text box "old" (id 5) and a rectangle (id 6) on the first of two sheets, the first active.
class TextBoxEdit : public Controller {
protected:
    TextBoxEdit() {
        EXPECT_TRUE(app.session.run("home.insertSheet", json::object()));
        doc().wb.make_mut().active_sheet = 0;
        sheet().shapes = {shape(5, ShapeKind::TextBox, "old"), shape(6, ShapeKind::Rectangle, "box")};
    }

    const std::string& box_text() { return doc().wb->sheet(0)->shapes.front().text; }
    std::vector<std::string> journal_ids() const {
        std::vector<std::string> ids;
        for (const auto& [id, params] : app.session.journal) ids.push_back(id);
        return ids;
    }
    void before_ui(std::vector<orlith_ui::gui::Event> events) {
        ctx.input.events = std::move(events);
        orlith_ui::text_box::before_ui(app, ctx);
    }

    orlith_ui::gui::Context ctx;
};

TEST_F(TextBoxEdit, BeginsOnlyOnATextBoxOfAnUnprotectedSheet) {
    EXPECT_FALSE(app.begin_text_box_edit(6)) << "a rectangle";
    EXPECT_FALSE(app.begin_text_box_edit(99)) << "no such shape";
    EXPECT_FALSE(app.text_box_edit);

    sheet().protection = orlith_model::features::SheetProtection{};
    EXPECT_FALSE(app.begin_text_box_edit(5));
    EXPECT_EQ(app.message, (orlith_ui::Message{"Text Box", PROTECTED}));
    EXPECT_FALSE(app.text_box_edit);

    sheet().protection.reset();
    app.grid.gesture = orlith_ui::grid::gesture::SelectCells{};
    ASSERT_TRUE(app.begin_text_box_edit(5));
    EXPECT_EQ(app.text_box_edit->text, "old");
    EXPECT_EQ(app.text_box_edit->initial_text, "old");
    EXPECT_EQ(app.text_box_edit->document, doc().uid);
    EXPECT_EQ(app.text_box_edit->sheet, 0u);
    EXPECT_TRUE(app.text_box_edit->want_focus);
    EXPECT_EQ(app.selected_object, 5u);
    EXPECT_TRUE(std::holds_alternative<orlith_ui::grid::gesture::None>(app.grid.gesture));
    EXPECT_EQ(app.session.mode, orlith_engine::Mode::Edit);
}

TEST_F(TextBoxEdit, ACommitWritesOnlyAChangedText) {
    ASSERT_TRUE(app.begin_text_box_edit(5));
    const std::size_t journaled = app.session.journal.size();
    ASSERT_TRUE(app.commit_text_box_edit());
    EXPECT_EQ(app.session.journal.size(), journaled) << "unchanged: no command, no undo step";
    EXPECT_FALSE(app.text_box_edit);
    EXPECT_EQ(app.session.mode, orlith_engine::Mode::Ready);

    ASSERT_TRUE(app.begin_text_box_edit(5));
    app.text_box_edit->text = "new";
    ASSERT_TRUE(app.commit_text_box_edit());
    EXPECT_EQ(box_text(), "new");
    EXPECT_FALSE(app.text_box_edit);
}

TEST_F(TextBoxEdit, ASheetCommandWritesTheTextOnTheOldSheetFirst) {
    ASSERT_TRUE(app.begin_text_box_edit(5));
    app.text_box_edit->text = "written";
    ASSERT_TRUE(app.run_command("sheet.next", json::object()));
    EXPECT_EQ(box_text(), "written");
    EXPECT_EQ(doc().wb->active_sheet, 1u);
    const auto ids = journal_ids();
    ASSERT_GE(ids.size(), 2u);
    EXPECT_EQ(std::vector(ids.end() - 2, ids.end()), (std::vector<std::string>{"shape.setText", "sheet.next"}));
}

TEST_F(TextBoxEdit, AnEditWhoseSheetIsNoLongerActiveStaysOpen) {
    ASSERT_TRUE(app.begin_text_box_edit(5));
    app.text_box_edit->text = "typed";
    ASSERT_TRUE(app.session.run("sheet.next", json::object()));
    auto committed = app.commit_text_box_edit();
    ASSERT_FALSE(committed);
    EXPECT_EQ(committed.error(), NOT_ACTIVE);
    ASSERT_TRUE(app.text_box_edit);
    EXPECT_EQ(app.text_box_edit->text, "typed");

    before_ui({event::Button{10, 10, orlith_ui::gui::PointerButton::Primary, true, {}}});
    EXPECT_EQ(app.message, (orlith_ui::Message{"Text Box", NOT_ACTIVE}));
    EXPECT_TRUE(app.text_box_edit);
}

TEST_F(TextBoxEdit, EscapeDropsTheTypingAndAPressOutsideCommits) {
    ASSERT_TRUE(app.begin_text_box_edit(5));
    app.text_box_edit->text = "dropped";
    ctx.request_focus(orlith_ui::editor::TEXT_BOX_EDITOR_ID);
    before_ui({event::KeyEvent{orlith_ui::gui::Key::Escape, true, false, {}, {}}});
    EXPECT_FALSE(app.text_box_edit);
    EXPECT_EQ(box_text(), "old");
    EXPECT_EQ(app.session.mode, orlith_engine::Mode::Ready);
    EXPECT_FALSE(ctx.has_focus(orlith_ui::editor::TEXT_BOX_EDITOR_ID));

    ASSERT_TRUE(app.begin_text_box_edit(5));
    app.text_box_edit->text = "kept";
    app.text_box_edit->rect = orlith_ui::gui::Rect{{100, 100}, {300, 200}};
    before_ui({event::Button{150, 150, orlith_ui::gui::PointerButton::Primary, true, {}}});
    EXPECT_TRUE(app.text_box_edit) << "a press inside only moves the caret";
    before_ui({event::Button{350, 150, orlith_ui::gui::PointerButton::Primary, true, {}}});
    EXPECT_FALSE(app.text_box_edit);
    EXPECT_EQ(box_text(), "kept");
}

TEST_F(TextBoxEdit, ARefusedTextKeepsTheEditAndSaysWhy) {
    ASSERT_TRUE(app.begin_text_box_edit(5));
    app.text_box_edit->text = std::string(40'000, 'x');
    before_ui({event::Button{10, 10, orlith_ui::gui::PointerButton::Primary, true, {}}});
    ASSERT_TRUE(app.message);
    EXPECT_EQ(app.message->first, "Text Box");
    EXPECT_FALSE(app.message->second.empty());
    ASSERT_TRUE(app.text_box_edit);
    EXPECT_EQ(app.text_box_edit->text.size(), 40'000u);
    EXPECT_EQ(box_text(), "old");
}

// The editor drawn in headless toolkit frames over a controller.
class TextBoxEditor : public WidgetFrames {
protected:
    TextBoxEditor() : app(orlith_ui::SheetApp::make(orlith_engine::Session{}, orlith_ui::Services{})) {
        app.session.new_workbook();
        auto& book = app.session.active_doc()->wb.make_mut();
        book.sheet_mut(0)->shapes = {shape(5, ShapeKind::TextBox, "")};
        app.on_route = [this](std::string_view route, std::string_view id, const json&) {
            routed.emplace_back(std::string(route) + " " + std::string(id));
        };
    }
    const orlith_model::sheet::Sheet& sheet() const { return *app.session.active_doc()->wb->sheet(0); }
    void show(std::vector<orlith_ui::gui::Event> events = {}, float scroll_y = 0) {
        frame([&](orlith_ui::gui::Surface ui) {
            ctx.input.events = std::move(events);
            const auto geo = orlith_ui::grid::Geo::make(sheet(), {{0, 0}, {800, 600}}, 0, scroll_y);
            orlith_ui::text_box::show(app, ui, geo, sheet());
        });
    }

    orlith_ui::SheetApp app;
    std::vector<std::string> routed;
};

TEST_F(TextBoxEditor, TakesTheFocusOverTheBoxAndKeepsTheTextWithinItsLimit) {
    ASSERT_TRUE(app.begin_text_box_edit(5));
    show();
    ASSERT_TRUE(app.text_box_edit);
    EXPECT_TRUE(ctx.has_focus(orlith_ui::editor::TEXT_BOX_EDITOR_ID));
    EXPECT_FALSE(app.text_box_edit->want_focus);
    ASSERT_TRUE(app.text_box_edit->rect);
    const auto geo = orlith_ui::grid::Geo::make(sheet(), {{0, 0}, {800, 600}}, 0, 0);
    EXPECT_FLOAT_EQ(app.text_box_edit->rect->min.x, geo.x(1) + 4);
    EXPECT_FLOAT_EQ(app.text_box_edit->rect->max.y, geo.y(1) + 100 * geo.scale - 4);

    show({event::Paste{std::string(40'000, 'x')}});
    EXPECT_EQ(app.text_box_edit->text.size(), orlith_ui::text_box::MAX_CHARS);
}

TEST_F(TextBoxEditor, TheEditorFollowsItsBoxOnScreen) {
    ASSERT_TRUE(app.begin_text_box_edit(5));
    show();
    const orlith_ui::gui::Rect shown = *app.text_box_edit->rect;
    app.text_box_edit->text = "typed";

    show({}, 5000);
    ASSERT_TRUE(app.text_box_edit) << "scrolled out of view, the edit stays";
    EXPECT_EQ(app.text_box_edit->text, "typed");
    EXPECT_EQ(*app.text_box_edit->rect, shown);

    app.session.active_doc()->wb.make_mut().sheet_mut(0)->right_to_left = true;
    show();
    const auto geo = orlith_ui::grid::Geo::make(sheet(), {{0, 0}, {800, 600}}, 0, 0);
    EXPECT_FLOAT_EQ(app.text_box_edit->rect->max.x, geo.rect.min.x + geo.rect.max.x - (geo.x(1) + 4));
    EXPECT_EQ(app.text_box_edit->text, "typed");
}

TEST_F(TextBoxEditor, SavingCommitsTheTextFirst) {
    ASSERT_TRUE(app.begin_text_box_edit(5));
    show();
    app.text_box_edit->text = "saved";
    show({event::KeyEvent{orlith_ui::gui::Key::S, true, false, held::CTRL, orlith_ui::gui::Key::S}});
    EXPECT_FALSE(app.text_box_edit);
    EXPECT_EQ(sheet().shapes.front().text, "saved");
    ASSERT_FALSE(routed.empty());
    EXPECT_EQ(routed.front(), "run_command file.save");
}

TEST_F(TextBoxEditor, ADeletedBoxEndsTheEditSilently) {
    ASSERT_TRUE(app.begin_text_box_edit(5));
    app.session.active_doc()->wb.make_mut().sheet_mut(0)->shapes.clear();
    show();
    EXPECT_FALSE(app.text_box_edit);
    EXPECT_FALSE(app.message);
    EXPECT_EQ(app.session.mode, orlith_engine::Mode::Ready);
}

}  // namespace

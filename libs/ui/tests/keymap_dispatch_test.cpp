#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "controller_fixture.h"
#include "held_modifiers.h"
#include "orlith_core/clock.h"
#include "orlith_ui/formula_locale/cell_edit_text.h"
#include "orlith_ui/grid/click_targets.h"
#include "orlith_ui/keymap/keymap.h"

namespace {

using namespace std::chrono;
using nlohmann::json;
using orlith_core::date::ScopedClock;
using orlith_ui::gui::Key;
using orlith_ui::gui::Modifiers;
namespace event = orlith_ui::gui::event;

using namespace held;

// 2026-03-05T09:04:07Z
const sys_seconds MORNING = sys_days(year(2026) / March / 5) + hours(9) + minutes(4) + seconds(7);

using Entry = std::pair<std::string, json>;
Entry entry(std::string id, json params) { return {std::move(id), std::move(params)}; }

class KeymapDispatch : public Controller {
protected:
    const orlith_model::sheet::Sheet& shown() {
        const auto& book = *doc().wb;
        return *book.sheet(*book.active_sheet_index());
    }
    orlith_ui::grid::Geo geo() { return orlith_ui::grid::Geo::make(shown(), {{0, 0}, {800, 600}}, 0, 0); }
    bool press(Key key, Modifiers held) { return press_over(geo(), key, held); }
    bool press_over(const orlith_ui::grid::Geo& g, Key key, Modifiers held) {
        return orlith_ui::keymap::dispatch(app, ctx, key, key, held, g, shown());
    }
    void select(const char* cell) { ASSERT_TRUE(app.session.run("selection.set", {{"range", cell}})); }
    void set(const char* cell, const char* input) { ASSERT_TRUE(app.run("cell.set", {{"cell", cell}, {"input", input}})); }
    Entry last_journaled() const {
        const auto& journal = app.session.journal;
        return journal.empty() ? Entry() : Entry(journal.back().first, *journal.back().second);
    }
    // Journaled, or refused with an alert naming it.
    bool ran(const std::string& id) const {
        return last_journaled().first == id || (app.message && app.message->second.find(id) != std::string::npos);
    }

    orlith_ui::gui::Context ctx;
};

TEST_F(KeymapDispatch, TheTimeIsTypedByTheLocalClock) {
    struct Case {
        sys_seconds now;
        seconds offset;
        std::string entry;
    };
    const std::vector<Case> cases = {
        {MORNING, seconds(0), "9:04 AM"},
        {MORNING, hours(2), "11:04 AM"},
        {sys_days(year(1969) / July / 20), seconds(0), "12:00 PM"},  // before 1970: the fixed serial 46,302.5
    };
    for (const Case& c : cases) {
        const ScopedClock clock(c.now, c.offset);
        EXPECT_TRUE(press(Key::Semicolon, CTRL_SHIFT));
        ASSERT_TRUE(app.editor);
        EXPECT_EQ(app.editor->text, c.entry);
        EXPECT_EQ(app.editor->caret, c.entry.size());
        app.cancel_edit();
    }
}

TEST_F(KeymapDispatch, A1904WorkbookShowsTheSameDay) {
    const ScopedClock clock(MORNING);
    auto& book = doc().wb.make_mut();
    book.date_system = orlith_core::date::DateSystem::D1904;
    EXPECT_NEAR(orlith_ui::keymap::clock_serial(book), 44624.378, 1e-3);
    EXPECT_EQ(orlith_ui::keymap::today_text(book), "3/5/2026");
}

TEST_F(KeymapDispatch, SelectionKeysExtendFromTheAnchor) {
    select("D5");
    EXPECT_TRUE(press(Key::Home, SHIFT));
    EXPECT_EQ(last_journaled(), entry("selection.set", {{"range", "A5:D5"}, {"active", "D5"}}));
    EXPECT_EQ(doc().sel.anchor.a1(), "D5");
    EXPECT_TRUE(app.grid.reveal_extend);

    select("C3");
    EXPECT_TRUE(press(Key::End, CTRL_SHIFT));  // an empty sheet's last cell is A1
    EXPECT_EQ(last_journaled(), entry("selection.set", {{"range", "A1:C3"}, {"active", "C3"}}));
}

TEST_F(KeymapDispatch, CopiesFromTheCellAbove) {
    set("A1", "=1+1");
    set("B1", "0.5");
    set("C1", "=SEQUENCE(3)");
    struct Case {
        const char* cell;
        Modifiers held;
        std::optional<std::string> entry;
    };
    const std::vector<Case> cases = {
        {"A1", CTRL, std::nullopt},  // the first row has nothing above
        {"A2", CTRL, "=1+1"},
        {"B2", CTRL_SHIFT, "0.5"},
        {"C3", CTRL_SHIFT, "2"},  // spilled
        {"D2", CTRL, ""},
    };
    for (const Case& c : cases) {
        select(c.cell);
        EXPECT_TRUE(press(Key::Quote, c.held)) << c.cell;
        ASSERT_EQ(app.editor.has_value(), c.entry.has_value()) << c.cell;
        if (!app.editor) continue;
        EXPECT_EQ(app.editor->text, *c.entry) << c.cell;
        EXPECT_EQ(app.editor->caret, c.entry->size()) << c.cell;
        app.cancel_edit();
    }
}

TEST_F(KeymapDispatch, AFormulaFromAboveReadsBackInSpanish) {
    app.state.language = orlith_ui::i18n::Language::Spanish;
    set("A1", "=SUM(1,2)");
    select("A2");
    press(Key::Quote, CTRL);
    ASSERT_TRUE(app.editor);
    EXPECT_EQ(app.editor->text, "=SUMA(1;2)");
    ASSERT_TRUE(app.commit_edit());
    EXPECT_EQ(orlith_ui::formula_locale::cell_edit_text(*doc().wb, 0, 1, 0,
                                                         orlith_formula::input::FormulaLocale::Canonical),
              "=SUM(1,2)");
}

TEST_F(KeymapDispatch, PagesSidewaysByTheColumnsThatFit) {
    auto g = geo();
    g.cells.max.x = g.cells.min.x + 1000;
    g.scale = 0.8f;
    g.frozen_width = 0;
    EXPECT_TRUE(press_over(g, Key::PageDown, ALT));
    EXPECT_EQ(last_journaled(), entry("selection.move", {{"dr", 0}, {"dc", 19}, {"extend", false}}));
    EXPECT_TRUE(press_over(g, Key::PageUp, ALT_SHIFT));
    EXPECT_EQ(last_journaled(), entry("selection.move", {{"dr", 0}, {"dc", -19}, {"extend", true}}));
    g.scale = 0;  // a degenerate frame still moves within the sheet's width
    EXPECT_TRUE(press_over(g, Key::PageDown, ALT));
    EXPECT_EQ(last_journaled().second["dc"], 16384);
}

TEST_F(KeymapDispatch, ZoomStepsStayWithinBounds) {
    struct Case {
        std::uint16_t zoom;
        Key key;
        int percent;
    };
    for (const Case& c : {Case{395, Key::Equals, 400}, Case{15, Key::Minus, 10}, Case{0, Key::Equals, 10}}) {
        sheet().zoom = c.zoom;
        EXPECT_TRUE(press(c.key, CTRL_ALT));
        EXPECT_EQ(last_journaled(), entry("view.zoom", {{"percent", c.percent}})) << c.zoom;
    }
}

TEST_F(KeymapDispatch, MenusOpenAtTheActiveCell) {
    select("C3");
    const auto g = geo();
    EXPECT_TRUE(press(Key::F10, SHIFT));
    const auto cell = g.cell_rect(shown(), 2, 2);
    ASSERT_TRUE(app.grid.context_menu);
    EXPECT_FLOAT_EQ(app.grid.context_menu->x, (cell.min.x + cell.max.x) / 2);
    EXPECT_FLOAT_EQ(app.grid.context_menu->y, (cell.min.y + cell.max.y) / 2);

    EXPECT_TRUE(press(Key::Down, ALT));  // neither a list nor a filter: handled, nothing opens
    EXPECT_FALSE(app.grid.list_picker);
    EXPECT_FALSE(app.grid.filter_menu);

    orlith_model::features::Validation list;
    list.ranges = {*orlith_core::addr::RangeRef::parse("C3:C9")};
    list.kind = orlith_model::features::ValidationKind::List;
    list.f1 = "\"a,b\"";
    list.in_cell_dropdown = true;
    sheet().validations.push_back(list);
    press(Key::Down, ALT);
    EXPECT_EQ(app.grid.list_picker, (orlith_core::addr::CellRef{2, 2}));

    sheet().validations.clear();
    sheet().autofilter = orlith_model::features::AutoFilter{*orlith_core::addr::RangeRef::parse("B3:D9"), {}};
    press(Key::Down, ALT);
    ASSERT_TRUE(app.grid.filter_menu);
    EXPECT_EQ(app.grid.filter_menu->col, 2u);
    EXPECT_EQ(app.grid.filter_menu->header_row, 2u);
    const auto button = orlith_ui::grid::filter_button_rect(geo(), shown(), 2, 2);
    EXPECT_FLOAT_EQ(app.grid.filter_menu->anchor.x, (button.min.x + button.max.x) / 2);
    EXPECT_FLOAT_EQ(app.grid.filter_menu->anchor.y, (button.min.y + button.max.y) / 2);

    auto mirrored = geo();  // a right-to-left sheet is painted mirrored about the grid's centre line
    mirrored.rtl = true;
    press_over(mirrored, Key::Down, ALT);
    EXPECT_FLOAT_EQ(app.grid.filter_menu->anchor.x,
                    mirrored.rect.min.x + mirrored.rect.max.x - (button.min.x + button.max.x) / 2);
}

TEST_F(KeymapDispatch, KeysOpenTheirDialogsAndRunTheirCommands) {
    struct Case {
        Key key;
        Modifiers held;
        std::string dialog;
        std::string tab;  // the page the key's argument opens on
    };
    const std::vector<Case> cases = {
        {Key::F, CTRL_SHIFT, "formatCells", "Font"},
        {Key::G, CTRL_SHIFT, "statistics", ""},
        {Key::F3, CTRL, "nameManager", ""},
    };
    for (const Case& c : cases) {
        app.dialog.reset();
        EXPECT_TRUE(press(c.key, c.held));
        ASSERT_TRUE(app.dialog) << c.dialog;
        EXPECT_EQ(app.dialog->kind, c.dialog);
        EXPECT_EQ(app.dialog->tab, c.tab) << c.dialog;
    }
    EXPECT_TRUE(press(Key::F12, {}));
    EXPECT_TRUE(ran("file.saveAs"));
}

TEST_F(KeymapDispatch, AltGrTypingIsNoShortcut) {
    ctx.input.events.emplace_back(event::Text{"@"});
    EXPECT_FALSE(press(Key::V, CTRL_ALT));
    EXPECT_FALSE(app.dialog);
    EXPECT_FALSE(press(Key::Z, CTRL));  // left to the command shortcuts
}

}  // namespace

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalogue_file.h"
#include "catalogue_rows.h"
#include "drawn_texts.h"
#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/format.h"
#include "orlith_engine/cmd/formulas.h"
#include "orlith_engine/io/open.h"
#include "orlith_model/style/theme.h"
#include "orlith_ui/backstage/backstage.h"
#include "orlith_ui/controller/notices.h"
#include "orlith_ui/dialogs/command_search.h"
#include "orlith_ui/formula_locale/help.h"
#include "orlith_ui/i18n/language.h"
#include "orlith_ui/paper_view/edit.h"
#include "orlith_ui/ribbon/ribbon.h"
#include "orlith_xlsx/csv/read_csv.h"
#include "ribbon_frames.h"

// Every view of the window drawn in each language, read back from what the
// frame rendered: a text drawn the same as in English is a text left untranslated.
namespace {

namespace catalogue = orlith_ui::i18n::catalogue;
using orlith_ui::i18n::Language;

// Drawn alike in every language, and why.
const std::set<std::string_view> SAME_IN_EVERY_LANGUAGE = {
    "Plenara Zarara",  // the product's name
    "Calibri",         // a font's name
    "A1:A2",           // the selection's address
    "OK",              // the button every language here calls so
    "auto",            // a value the forecast reads, typed as is in every language
    "Workbook",        // a new name's scope, the word the name command reads
    "&CPage &P of &N", // the footer's starting code, written into the sheet as it is
    "Page 1", "Page 1 of ?",  // ready-made headers, shown as the words they write into the sheet
    "https://",        // a new link's address as it starts
    "B1 Plenara Zarara User",  // a comment's cell and its author
    "ab", "abc", "fx",  // icons drawn as letters
    // The sample workbooks, named as their content is written (the long name wraps on the File view).
    "Household Budget", "Quarterly Sales Dashboard", "Quarterly Sales", "Dashboard", "Gradebook",
    // The page themes, named as the workbook stores them.
    "Ember", "Executive", "Graphite", "Kestro", "Meadow", "Ocean", "Orchid", "Slate",
    // Paper sizes, which keep their names in every language.
    "Letter", "Legal", "Tabloid",
};

// A worksheet function's name, as the formula menus list them: capitals, digits and dots.
bool is_function_name(std::string_view text) {
    return text.size() >= 2 && std::ranges::all_of(text, [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.';
           });
}

// A built-in cell style's name, as the workbook stores it and the style gallery shows it.
bool is_cell_style(const std::string& text) {
    return orlith_engine::cmd::format::builtin_cell_style(text, orlith_model::style::Theme{}).has_value();
}

// The names of the workbook, its sheet, table, chart, series and pivot table, a formula's "=" and a
// path's "/", which begin the texts that show them (the pivot table's hint in its cells among them).
constexpr std::string_view NAMES[] = {"Book1", "Sheet1", "Table1", "Chart 1", "PivotTable1", "Series1", "=", "/"};

// A number-format code, which is the workbook's content in every language: digit
// placeholders, date and time letters, separators and bracketed colours.
bool is_format_code(std::string_view text) {
    if (text == "General") return true;
    bool placeholder = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '[') {
            i = text.find(']', i);
            if (i == std::string_view::npos) return false;
            continue;
        }
        if (std::string_view("#0?,.;:-/ %dmyhsAMP").find(text[i]) == std::string_view::npos) return false;
        placeholder = placeholder || std::string_view("#0dmyh").find(text[i]) != std::string_view::npos;
    }
    return placeholder;
}

std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> found;
    for (std::size_t at = 0;;) {
        const std::size_t end = text.find('\n', at);
        found.push_back(text.substr(at, end == std::string_view::npos ? end : end - at));
        if (end == std::string_view::npos) return found;
        at = end + 1;
    }
}

// A text as the atlas draws it: a character without a glyph shows as "?".
std::string as_drawn(std::string_view text, const ImFontAtlas& atlas) {
    std::string drawn;
    for (const char32_t c : catalogue::code_points(text).value_or(U"")) {
        const bool has_glyph = std::ranges::any_of(
            atlas.Fonts, [&](const ImFont* font) { return font->FindGlyphNoFallback(static_cast<ImWchar>(c)); });
        orlith_core::utf8::encode(has_glyph ? c : U'?', drawn);
    }
    return drawn;
}

// The lines of a language's table, as drawn: a text among them is in the
// language, even where the English has the same words ("Format", or "Data",
// which is Portuguese for "Date").
std::set<std::string> table_lines(const std::vector<catalogue::Row>& rows, std::size_t column,
                                  const ImFontAtlas& atlas) {
    std::set<std::string> found;
    for (const catalogue::Row& row : rows)
        for (const std::string_view line : lines(row.texts[column])) found.insert(as_drawn(line, atlas));
    return found;
}

// Worth a look: two letters at least, and not a column heading.
bool is_wording(std::string_view text) {
    std::size_t letters = 0;
    bool headings = !text.empty() && text.size() <= 3;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        letters += (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u >= 0xC0;
        headings = headings && u >= 'A' && u <= 'Z';
    }
    return letters >= 2 && !headings;
}

bool same_in_every_language(const std::string& text) {
    return SAME_IN_EVERY_LANGUAGE.contains(text) || is_format_code(text) || is_function_name(text) ||
           is_cell_style(text) ||
           std::ranges::any_of(NAMES, [&](std::string_view name) { return text.starts_with(name); });
}

// The kinds of dialog, opened with no argument, that draw every text of theirs in the chosen language.
constexpr const char* DIALOG_KINDS[] = {
    "about", "accessibility", "allowEditRanges", "analysisToolPak", "cfQuick", "chartTitle", "columnWidth", "comment",
    "dataValidation", "defaultWidth", "defineName", "deleteCells", "errorChecking", "evaluateFormula", "fileChooser",
    "find", "forecastSheet", "formatCells", "goTo", "goToSpecial", "goalSeek", "headerFooter", "insertCells",
    "insertLink", "insertPaste", "insertPicture", "macros", "manageRules", "moveSheet", "nameManager",
    "newFormattingRule", "openLink", "openPassword", "pageSetup", "pasteSpecial", "pickList", "pivotCalculatedField",
    "protectSheet", "protectWorkbook", "recommendedCharts", "removeDuplicates", "renameSheet", "rowHeight",
    "runScripts", "saveChanges", "saveCopy", "selectData", "series", "solver", "solverResults", "sort", "sparkline",
    "spelling", "start", "statistics", "subtotal", "textToColumns", "unhideSheet", "unprotectSheet",
    "unprotectWorkbook", "zoom",
};
// The other kinds the window has: their titles and buttons are translated, their
// bodies show the program's own words (the command journal and the agents'
// protocol). Their texts are read for clipping only.
constexpr const char* BODIES_IN_ENGLISH[] = {"agents", "journal"};

// Whether `text` is what a line of the table reads once its placeholders are
// filled: "Version 0.7.0" from the German "Version {version}".
bool fills(std::string_view line, std::string_view text) {
    std::vector<std::string_view> pieces;  // the words around the placeholders
    for (std::size_t at = 0;;) {
        const std::size_t open = line.find('{', at), close = line.find('}', open);
        pieces.push_back(line.substr(at, open == std::string_view::npos ? open : open - at));
        if (open == std::string_view::npos || close == std::string_view::npos) break;
        at = close + 1;
    }
    std::string words;
    for (const std::string_view piece : pieces) words += piece;
    if (pieces.size() < 2 || !is_wording(words) || !text.starts_with(pieces.front())) return false;
    // Each placeholder stands for one character at least; the pieces are found leftmost first.
    std::size_t at = pieces.front().size();
    for (std::size_t i = 1; i + 1 < pieces.size(); ++i) {
        const std::size_t found = text.find(pieces[i], at + 1);
        if (found == std::string_view::npos) return false;
        at = found + pieces[i].size();
    }
    return text.size() >= at + 1 + pieces.back().size() && text.ends_with(pieces.back());
}

// The function library's own words, which Insert Function lists: names, signatures and descriptions.
std::set<std::string> function_words() {
    std::set<std::string> words;
    for (const nlohmann::json& entry : orlith_engine::cmd::formulas::function_list()) {
        const std::string name = entry.value("name", "");
        words.insert(name);
        for (const auto& help : {orlith_ui::formula_locale::signature(name, {}),
                                 orlith_ui::formula_locale::description(name, {})})
            if (help) words.insert(*help);
    }
    return words;
}

// The commands' keys as the shortcut table writes them, which Command Search shows beside their names.
std::set<std::string> shortcut_words(const orlith_engine::Session& session, const ImFontAtlas& atlas) {
    std::set<std::string> words;
    for (const auto& row : orlith_ui::dialogs::command_search::results(session.commands(), ""))
        words.insert(as_drawn(row.shortcut, atlas));
    return words;
}

class DrawnLanguage : public RibbonFrames {
protected:
    struct View {
        std::string name;
        std::function<void(DrawnLanguage&)> open;
        bool wording_checked = true;
        // What the view drew once open: by default the settled frame.
        std::function<std::vector<DrawnText>(DrawnLanguage&)> read = &DrawnLanguage::settled;
        bool may_draw_nothing = false;  // a tab without drop-downs
        // Words of the program's own that this view shows as they are.
        std::function<std::set<std::string>(DrawnLanguage&)> own_words = {};
    };

    DrawnLanguage() {
        headless_io(ImVec2(1440, 900));
        // Numbers selected, so the status bar shows their sum, count and average.
        EXPECT_TRUE(app.run("cell.set", {{"cell", "A1"}, {"input", "1"}}));
        EXPECT_TRUE(app.run("cell.set", {{"cell", "A2"}, {"input", "3"}}));
        EXPECT_TRUE(app.session.run("selection.set", {{"range", "A1:A2"}}));
    }

    // The texts of one view in one language, once it has settled.
    std::vector<DrawnText> draw(Language language, const View& view) {
        app.state.language = language;
        app.dialog.reset();
        app.message.reset();
        app.backstage.reset();
        frame();
        view.open(*this);
        return view.read(*this);
    }

    std::vector<DrawnText> settled() {
        for (int i = 0; i < 3; ++i) frame();
        ImGui::Render();
        return drawn_texts(*ImGui::GetDrawData(), *ImGui::GetIO().Fonts);
    }

    // The ribbon's texts alone, once settled.
    std::vector<DrawnText> ribbon_drawn() {
        for (int i = 0; i < 3; ++i) frame();
        return drawn_in_windows("orlith_window/ribbon");
    }

    // What the last frame drew in its windows whose names start so (the toolkit's tooltips, pop-ups).
    static std::vector<DrawnText> drawn_in_windows(std::string_view prefix) {
        std::vector<ImDrawList*> lists;
        for (ImGuiWindow* window : GImGui->Windows)
            if (window->Active && std::string_view(window->Name).starts_with(prefix))
                lists.push_back(window->DrawList);
        ImDrawData data;
        data.Valid = true;
        data.CmdLists = lists.data();
        data.CmdListsCount = static_cast<int>(lists.size());
        return drawn_texts(data, *ImGui::GetIO().Fonts);
    }

    // The controls the settled frame logged, one per rectangle, and the menus it can open.
    struct Logged {
        std::vector<orlith_ui::ribbon::LoggedControl> controls, menu_openers;
    };
    Logged logged_controls() {
        frame();
        frame();
        Logged found{{}, log.menu_openers};
        for (const auto& control : log.controls)
            if (!control.name.starts_with("keytip ") &&
                std::ranges::none_of(found.controls, [&](const auto& f) { return f.rect == control.rect; }))
                found.controls.push_back(control);
        return found;
    }

    void point_at(orlith_ui::gui::Rect rect) {
        frame({orlith_ui::gui::event::PointerMoved{(rect.min.x + rect.max.x) / 2, (rect.min.y + rect.max.y) / 2}});
    }
    void point_away() { frame({orlith_ui::gui::event::PointerMoved{-100, -100}}); }

    static bool in_title_bar(std::string_view menu) { return menu.find(" orlith.") != std::string_view::npos; }
    void open_menu(const orlith_ui::ribbon::LoggedControl& opener) {
        click_at((opener.rect.min.x + opener.rect.max.x) / 2, (opener.rect.min.y + opener.rect.max.y) / 2,
                 opener.name.starts_with("context ") ? PointerButton::Secondary : PointerButton::Primary);
    }
    void close_menus() {
        using orlith_ui::gui::event::KeyEvent;
        for (int i = 0; i < 4 && GImGui->OpenPopupStack.Size > 0; ++i) {
            frame({KeyEvent{orlith_ui::gui::Key::Escape, true, false, {}, {}}});
            frame({KeyEvent{orlith_ui::gui::Key::Escape, false, false, {}, {}}});
        }
    }

    // Every drop-down menu and gallery of the view opened in turn, and every submenu of
    // theirs hovered: what their pop-ups drew.
    std::vector<DrawnText> menus(const std::function<bool(std::string_view)>& wanted) {
        std::vector<DrawnText> all;
        const auto openers = logged_controls().menu_openers;
        for (const auto& opener : openers) {
            if (!wanted(opener.name)) continue;
            open_menu(opener);
            const auto entries = logged_controls().menu_openers;
            std::ranges::move(drawn_in_windows("##Popup_"), std::back_inserter(all));
            for (const auto& entry : entries)
                if (std::ranges::none_of(openers, [&](const auto& o) { return o.rect == entry.rect; })) {
                    point_at(entry.rect);
                    // A submenu opens on the frame after the hover, and fits its entries on the next.
                    frame();
                    frame();
                    std::ranges::move(drawn_in_windows("##Menu_"), std::back_inserter(all));
                }
            close_menus();
        }
        point_away();
        return all;
    }

    // Whether a control stands in the ribbon, below the title bar.
    static bool in_ribbon(orlith_ui::gui::Rect rect) {
        const ImVec2 centre((rect.min.x + rect.max.x) / 2, (rect.min.y + rect.max.y) / 2);
        return std::ranges::any_of(GImGui->Windows, [&](ImGuiWindow* window) {
            return window->Active && std::string_view(window->Name).starts_with("orlith_window/ribbon") &&
                   window->Rect().Contains(centre);
        });
    }

    // The tooltip of every control of the view in the ribbon, or else of those around it (the
    // title bar's, which every tab shares), each hovered for a frame.
    std::vector<DrawnText> tooltips(bool ribbon) {
        std::vector<DrawnText> all;
        for (const auto& control : logged_controls().controls) {
            if (in_ribbon(control.rect) != ribbon) continue;
            point_at(control.rect);
            std::ranges::move(drawn_in_windows("##Tooltip_"), std::back_inserter(all));
        }
        point_away();
        return all;
    }

    // A right click on the grid, `above` the cells by that much (on the column headings when positive).
    void right_click_grid(float above) {
        ASSERT_TRUE(app.cells_rect);
        const auto& cells = *app.cells_rect;
        click_at(cells.min.x + 100, cells.min.y + (above > 0 ? -above : 40), PointerButton::Secondary);
    }
    void right_click_sheet_tab() {
        const auto tab = std::ranges::find(app.tab_items, std::string("Sheet1"), &orlith_ui::dialogs::Item::label);
        ASSERT_NE(tab, app.tab_items.end());
        click_at((tab->rect.min.x + tab->rect.max.x) / 2, (tab->rect.min.y + tab->rect.max.y) / 2,
                 PointerButton::Secondary);
    }

    void refuse_rename() { app.run_or_alert("sheet.rename", {{"sheet", 0}, {"name", ""}}); }

    // A calculation cut short by a clock that has run out, then stopped as Escape stops it.
    // Its cells lie out of sight, so that no cell's text is cut at the grid's edge.
    void stop_calculation() {
        app.session.calc_moment = std::chrono::milliseconds(0);
        ASSERT_TRUE(app.run("formulas.calculationOptions", {{"mode", "automatic"}}));
        ASSERT_TRUE(app.run("range.fill", {{"range", "AZ1:AZ5000"}, {"input", "=ROW()*2"}}));
        app.session.calc_moment.reset();
        ASSERT_TRUE(app.run("formulas.stopCalculation", nlohmann::json::object()));
        app.after_engine();
    }

    const orlith_model::sheet::Sheet& sheet() const {
        const auto& wb = *app.session.active_doc()->wb;
        return *wb.sheet(wb.active_sheet);
    }
    // A chart of the numbers, selected; made the first time.
    void select_chart() {
        if (sheet().charts.empty()) {
            EXPECT_TRUE(app.session.run("insert.chart", {{"range", "A1:A2"}}));
        }
        app.selected_object = sheet().charts.front().id;
    }
    // A table and a pivot table of two columns headed "x1" and "y2" (names, not words), made the
    // first time; `cell` is made active.
    void select_in_tables(std::string_view cell) {
        app.selected_object.reset();
        if (sheet().tables.empty()) {
            for (const auto& [at, input] : {std::pair{"D1", "x1"}, {"E1", "y2"}, {"D2", "1"}, {"E2", "2"}})
                EXPECT_TRUE(app.run("cell.set", {{"cell", at}, {"input", input}}));
            EXPECT_TRUE(app.session.run("insert.table", {{"range", "D1:E2"}, {"header", true}}));
            EXPECT_TRUE(
                app.session.run("insert.pivotTable", {{"source", "Sheet1!$D$1:$E$2"}, {"destination", "Sheet1!H3"}}));
        }
        EXPECT_TRUE(app.session.run("selection.set", {{"cell", cell}}));
    }
    // The page layout view, the middle of the first page's header being edited.
    void sheet_in_page_layout() {
        Controller::sheet().view = orlith_model::sheet::SheetViewMode::PageLayout;
        orlith_ui::paper_view::begin(app, 0, *doc().wb->sheet(0), 0, 0, 1, false);
    }

    // The task pane of that kind open, over content of its own: a comment, a watch, the chart.
    void open_pane(std::string_view kind) {
        app.state.ribbon_tab = "Home";
        select_chart();
        if (sheet().comments->empty()) {
            EXPECT_TRUE(app.session.run("review.newComment", {{"cell", "B1"}, {"text", "42"}}));
        }
        if (kind == "watch" && !watching)
            watching = static_cast<bool>(app.session.run("formulas.watchWindow", {{"add", "Sheet1!A1"}}));
        app.open_dialog(kind, nlohmann::json::object());
        // Every section open, the lowest first so that those above stay where they were drawn.
        frame();
        frame();
        const std::vector<orlith_ui::dialogs::Item> items = app.pane_items;
        for (auto item = items.rbegin(); item != items.rend(); ++item)
            if (item->role == "section" && !item->on)
                click_at((item->rect.min.x + item->rect.max.x) / 2, (item->rect.min.y + item->rect.max.y) / 2);
    }
    bool watching = false;

    // The menus of the pivot table's fields, one in rows and one in values for the while.
    std::vector<DrawnText> field_menus() {
        using orlith_ui::dialogs::Item;
        for (const auto& [field, area] : {std::pair{"x1", "rows"}, {"y2", "values"}})
            EXPECT_TRUE(app.session.run("pivot.addField", {{"pivot", "PivotTable1"}, {"area", area}, {"field", field}}));
        frame();
        frame();
        std::vector<DrawnText> all;
        const std::vector<Item> items = app.pivot_items;
        for (const Item& item : items) {
            if (item.role != "button" || !item.label.ends_with("\u25BE")) continue;
            click_at((item.rect.min.x + item.rect.max.x) / 2, (item.rect.min.y + item.rect.max.y) / 2);
            frame();
            frame();
            std::ranges::move(drawn_in_windows("##Popup_"), std::back_inserter(all));
            close_menus();
        }
        for (const char* field : {"x1", "y2"})
            EXPECT_TRUE(app.session.run("pivot.removeField", {{"pivot", "PivotTable1"}, {"field", field}}));
        return all;
    }

    void check(const std::vector<View>& views);

    // A stopped calculation's notice at 1024 px, with the row headings hidden: the
    // grid's edge cuts the last one, whatever the bar's height.
    static View narrow_notice() {
        return {"notice of a stopped calculation, 1024 wide", [](DrawnLanguage& t) {
                    ImGui::GetIO().DisplaySize = ImVec2(1024, 900);
                    t.app.state.ribbon_collapsed = true;
                    ASSERT_TRUE(t.app.run("view.headings", {{"on", false}}));
                    t.stop_calculation();
                }};
    }

    static std::vector<View> views() {
        std::vector<View> all;
        for (const std::string_view tab : orlith_ui::ribbon::FIXED_TABS)
            all.push_back({"ribbon " + std::string(tab), [tab](DrawnLanguage& t) { t.app.state.ribbon_tab = tab; }});
        // The title bar's tooltips, then each tab's.
        all.push_back({"tooltips title bar", [](DrawnLanguage&) {}, true,
                       [](DrawnLanguage& t) { return t.tooltips(false); }});
        for (const std::string_view tab : orlith_ui::ribbon::FIXED_TABS)
            all.push_back({"tooltips " + std::string(tab), [tab](DrawnLanguage& t) { t.app.state.ribbon_tab = tab; },
                           true, [](DrawnLanguage& t) { return t.tooltips(true); }});
        // The title bar's menus, then each tab's.
        all.push_back({"menus title bar", [](DrawnLanguage&) {}, true,
                       [](DrawnLanguage& t) { return t.menus(in_title_bar); }});
        for (const std::string_view tab : orlith_ui::ribbon::FIXED_TABS)
            all.push_back({"menus " + std::string(tab), [tab](DrawnLanguage& t) { t.app.state.ribbon_tab = tab; },
                           true, [](DrawnLanguage& t) { return t.menus(std::not_fn(in_title_bar)); }, true});
        for (const auto page : {orlith_ui::backstage::Page::Home, orlith_ui::backstage::Page::New,
                                orlith_ui::backstage::Page::Open, orlith_ui::backstage::Page::Info,
                                orlith_ui::backstage::Page::SaveAs, orlith_ui::backstage::Page::Print,
                                orlith_ui::backstage::Page::Export, orlith_ui::backstage::Page::Options})
            all.push_back({"File view " + std::string(orlith_ui::backstage::Page(page).name()),
                           [page](DrawnLanguage& t) { t.app.open_backstage(page); }});
        std::vector<std::pair<std::string_view, nlohmann::json>> dialogs = {
            {"find", {{"replace", true}}}, {"recommendedCharts", {{"tab", "All Charts"}}},
            {"about", {{"tab", "Contributors"}}}, {"about", {{"tab", "Models"}}}};
        for (const char* kind : DIALOG_KINDS) dialogs.emplace_back(kind, nlohmann::json::object());
        for (const char* tab : {"Number", "Alignment", "Font", "Border", "Fill", "Protection"})
            dialogs.emplace_back("formatCells", nlohmann::json{{"tab", tab}});
        for (const auto& dialog : dialogs)
            all.push_back({"dialog " + std::string(dialog.first) + " " + dialog.second.dump(),
                           [dialog](DrawnLanguage& t) { t.app.open_dialog(dialog.first, dialog.second); }});
        all.push_back({"dialog insertFunction", [](DrawnLanguage& t) { t.app.open_dialog("insertFunction", {}); },
                       true, &DrawnLanguage::settled, false, [](DrawnLanguage&) { return function_words(); }});
        all.push_back({"dialog commandSearch", [](DrawnLanguage& t) { t.app.open_dialog("commandSearch", {}); }, true,
                       &DrawnLanguage::settled, false,
                       [](DrawnLanguage& t) { return shortcut_words(t.app.session, *ImGui::GetIO().Fonts); }});
        for (const std::string_view kind : BODIES_IN_ENGLISH)
            all.push_back({"dialog " + std::string(kind),
                           [kind](DrawnLanguage& t) { t.app.open_dialog(kind, nlohmann::json::object()); }, false});
        all.push_back({"cell menu", [](DrawnLanguage& t) { t.right_click_grid(0); }});
        all.push_back({"column menu", [](DrawnLanguage& t) { t.right_click_grid(8); }});
        all.push_back({"sheet tab menu", [](DrawnLanguage& t) { t.right_click_sheet_tab(); }});
        // The contextual tabs, each with what makes it show, and their ribbon's texts.
        struct Contextual {
            std::string_view tab;
            void (*show)(DrawnLanguage&);
            std::vector<DrawnText> (DrawnLanguage::*ribbon)();
        };
        const auto add_tab = [&all](const Contextual& c) {
            const auto open = [c](DrawnLanguage& t) {
                c.show(t);
                t.app.state.ribbon_tab = c.tab;
            };
            all.push_back({"ribbon " + std::string(c.tab), open, true, c.ribbon});
            all.push_back({"tooltips " + std::string(c.tab), open, true,
                           [](DrawnLanguage& t) { return t.tooltips(true); }});
            all.push_back({"menus " + std::string(c.tab), open, true,
                           [](DrawnLanguage& t) { return t.menus(std::not_fn(in_title_bar)); }, true});
        };
        add_tab({"Chart Design", [](DrawnLanguage& t) { t.select_chart(); }, &DrawnLanguage::settled});
        add_tab({"Table Design", [](DrawnLanguage& t) { t.select_in_tables("D2"); }, &DrawnLanguage::settled});
        // The task panes and the pivot table's field list, over content of their own.
        for (const std::string_view pane : {"comments", "formatChart", "selectionPane", "watch"})
            all.push_back({"pane " + std::string(pane), [pane](DrawnLanguage& t) { t.open_pane(pane); }});
        const auto in_pivot = [](DrawnLanguage& t) {
            t.app.state.ribbon_tab = "Home";
            t.select_in_tables("H3");
        };
        all.push_back({"pivot field list", in_pivot});
        all.push_back({"pivot field menus", in_pivot, true, &DrawnLanguage::field_menus});
        // Refusals: one in a message box, one in a toast.
        all.push_back({"refused rename", [](DrawnLanguage& t) { t.refuse_rename(); }});
        all.push_back({"refused redo",
                       [](DrawnLanguage& t) { t.app.run_or_alert("edit.redo", nlohmann::json::object()); }});
        // The notices above the grid, raised the way the window raises them; last, as they stay.
        all.push_back({"notice of a stopped calculation", [](DrawnLanguage& t) { t.stop_calculation(); }});
        all.push_back({"notice of kept macros", [](DrawnLanguage& t) {
                           t.app.show_open_warnings({{"warnings", {"macros (VBA project) were kept but not executed"}}});
                       }});
        all.push_back({"notice of import warnings", [](DrawnLanguage& t) {
                           t.app.show_open_warnings({{"warnings",
                                                      {std::string(orlith_xlsx::csv::TRUNCATED_WARNING),
                                                       std::string(orlith_engine::io::PROTECTED_WARNING)}}});
                       }});
        all.push_back({"notice of a taken control port", [](DrawnLanguage& t) {
                           t.app.notice = orlith_ui::controller::control_port_taken_notice(7979);
                       }});
        // Last, as it leaves the sheet in the page layout view, whose pages are that view's own texts.
        add_tab({orlith_ui::paper_view::HF_TAB,
                 [](DrawnLanguage& t) {
                     t.app.selected_object.reset();
                     t.sheet_in_page_layout();
                 },
                 &DrawnLanguage::ribbon_drawn});
        return all;
    }
};

std::string listed(const std::set<std::string>& texts) {
    std::string out;
    for (const std::string& text : texts) out += "\n  \"" + text + "\"";
    return out;
}

// Each view in English, then in every language: no text as in English, none cut.
void DrawnLanguage::check(const std::vector<View>& views) {
    const std::vector<catalogue::Row> rows = read_catalogue();
    for (const View& view : views) {
        std::set<std::string> english;
        for (const DrawnText& text : draw(Language::English, view)) english.insert(text.text);
        EXPECT_TRUE(view.may_draw_nothing || english.size() > 3) << view.name << " drew almost nothing";
        const std::set<std::string> own = view.own_words ? view.own_words(*this) : std::set<std::string>();
        for (std::size_t i = 1; i < Language::COUNT; ++i) {
            const Language language(static_cast<Language::Value>(i));
            const std::set<std::string> translated = table_lines(rows, i - 1, *ImGui::GetIO().Fonts);
            const auto in_the_language = [&](const std::string& text) {
                return translated.contains(text) ||
                       std::ranges::any_of(translated, [&](const std::string& line) { return fills(line, text); });
            };
            std::set<std::string> untranslated, clipped;
            for (const DrawnText& text : draw(language, view)) {
                // A cut text has lost its end, and with it any telling from the English.
                if (text.clipped) {
                    clipped.insert(text.text);
                    continue;
                }
                if (view.wording_checked && english.contains(text.text) && is_wording(text.text) &&
                    !own.contains(text.text) && !same_in_every_language(text.text) && !in_the_language(text.text))
                    untranslated.insert(text.text);
            }
            EXPECT_TRUE(untranslated.empty()) << language.code() << ", " << view.name << ", drawn in English:"
                                              << listed(untranslated);
            EXPECT_TRUE(clipped.empty()) << language.code() << ", " << view.name << ", cut by their boxes:"
                                         << listed(clipped);
        }
    }
}

TEST_F(DrawnLanguage, EveryViewIsDrawnInTheChosenLanguageAndFitsItsBoxes) { check(views()); }

// A notice longer than the window is wide wraps.
TEST_F(DrawnLanguage, ANoticeWrapsInANarrowWindow) {
    check({narrow_notice()});
}

// The window shows a refusal in the chosen language; agents read it as the engine wrote it.
TEST_F(DrawnLanguage, RefusalsAreShownTranslatedAndKeptInEnglish) {
    const auto drawn = draw(Language::German, {"refused rename", [this](DrawnLanguage&) { refuse_rename(); }});
    ASSERT_TRUE(app.message);
    EXPECT_EQ(app.message->second, "A sheet name can't be blank.");
    const auto german = [](const DrawnText& t) { return t.text == "Ein Blattname darf nicht leer sein."; };
    EXPECT_TRUE(std::ranges::any_of(drawn, german)) << "the message box is not drawn in German";
}

}  // namespace

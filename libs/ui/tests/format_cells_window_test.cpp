/*
 * Drives the Format Cells dialog with synthetic clicks, drags and text, and checks what it shows,
 * what its values hold and what OK sends. open() puts a test's style into the dialog's values and
 * lets the window settle; style() reads the edited style back from those values, while sent()
 * takes it from the recorded route. Items belong to the last frame drawn, so a change to the
 * values shows in them after a further frame. Tests that call sent() empty the routes first,
 * because it takes the earliest match.
 */
#include <string>
#include <vector>

#include "dialog_frames.h"
#include "orlith_core/json/value.h"
#include "orlith_model/doc/style.h"
#include "orlith_ui/dialogs/format_cells.h"
#include "orlith_ui/i18n/language.h"

namespace {

using nlohmann::json;
using orlith_model::style::BorderLine;
using orlith_model::style::Borders;
using orlith_model::style::BorderStyle;
using orlith_model::style::Color;
using orlith_model::style::Style;
using orlith_ui::dialogs::Item;
namespace model = orlith_ui::dialogs::format_cells_model;
namespace event = orlith_ui::gui::event;

json as_json(const Style& style) {
    json out;
    EXPECT_TRUE(orlith_core::json::to_value(style, out));
    return out;
}

// open() comes before style(), item() and drag(), which read app.dialog without a check. sent()
// needs just the recorded routes, so it still works once OK has closed the dialog.
class FormatCells : public DialogWindow {
protected:
    // Opens the dialog on `tab` over `style` and lets the window stand.
    void open(const char* tab, const Style& style = {}) {
        app.open_dialog("formatCells", {{"tab", tab}});
        // A fatal failure here leaves open() but not the test that called it.
        ASSERT_TRUE(app.dialog);
        // The dialog starts from the active cell's style; the test's own style replaces it before
        // settle() draws the window.
        app.dialog->set_value("style", as_json(style));
        settle();
    }

    // Goes through read_style, so values that cannot be read come back as the default style and
    // not as a failure.
    Style style() const { return model::read_style(app.dialog->values); }

    // The last frame's item of that label, and of that role when one is given.
    const Item& item(std::string_view label, std::string_view role = "") const {
        // Static, so that the reference returned for a label that is not found stays valid; the
        // test has failed by then but can run on. A found item is a reference into the dialog's
        // own list and must not be kept beyond it.
        static const Item missing;
        const auto& items = app.dialog->items;
        // With no role given, the first item of that label wins, whatever its role.
        const auto found = std::ranges::find_if(
            items, [&](const Item& i) { return i.label == label && (role.empty() || i.role == role); });
        EXPECT_NE(found, items.end()) << label;
        return found != items.end() ? *found : missing;
    }

    // Presses a slider near its left end, drags it `dx` points and lets go.
    void drag(std::string_view label, float dx) {
        const Item slider = item(label);
        const float x = slider.rect.min.x + 2, y = (slider.rect.min.y + slider.rect.max.y) / 2;
        pointer(x, y, true);
        dialog_frame({event::Button{x, y, orlith_ui::gui::PointerButton::Primary, true, {}}});
        // The move gets a frame of its own with the button still down, so the slider follows the
        // pointer before the release. A dx larger than the slider takes it to its end.
        pointer(x + dx, y, true);
        dialog_frame();
        pointer(x + dx, y, false);
        dialog_frame({event::Button{x + dx, y, orlith_ui::gui::PointerButton::Primary, false, {}}});
    }

    // The style OK sent, from the route it ran.
    Style sent() const {
        // The first matching route is returned, so routes left from an earlier OK would hide the
        // one a test means.
        for (const json& route : routes)
            if (route[1] == "home.formatCells") {
                // One parameter means the style went alone, without the tab the dialog was opened
                // with.
                EXPECT_EQ(route[2].size(), 1u) << route[2];
                auto style = orlith_core::json::from_value<Style>(route[2]["style"]);
                EXPECT_TRUE(style) << route[2];
                return style ? style.value() : Style{};
            }
        ADD_FAILURE() << "OK ran nothing: " << routes;
        return {};
    }
};

TEST_F(FormatCells, OpensOnTheAskedTabWithTheActiveCellsStyle) {
    // A tab that is not a string, a missing tab and an argument that is not an object each fall
    // back to Number.
    const std::pair<json, std::string> cases[] = {
        {{{"tab", "Border"}}, "Border"}, {{{"tab", 5}}, "Number"}, {json::object(), "Number"}, {json(3), "Number"}};
    for (const auto& [argument, tab] : cases) {
        app.open_dialog("formatCells", argument);
        ASSERT_TRUE(app.dialog);
        EXPECT_EQ(app.dialog->tab, tab) << argument;
        EXPECT_EQ(app.dialog->title, "Format Cells");
        // The tab is kept outside the values, which hold the style alone; the untouched active
        // cell gives the default style.
        EXPECT_EQ(app.dialog->values, json({{"style", as_json(Style{})}}));
        app.dialog.reset();
    }

    // A tab that names no page shows the strip and the OK row only.
    app.open_dialog("formatCells", {{"tab", "Borders"}});
    settle();
    std::vector<std::string> labels;
    for (const Item& shown : app.dialog->items) labels.push_back(shown.role + " " + shown.label);
    EXPECT_EQ(labels, (std::vector<std::string>{"tab Number", "tab Alignment", "tab Font", "tab Border", "tab Fill",
                                                "tab Protection", "button OK", "button Cancel"}));
}

TEST_F(FormatCells, WithoutADocumentTheDefaultStyleAndNoSample) {
    app.session.docs.clear();
    app.open_dialog("formatCells", json::object());
    ASSERT_TRUE(app.dialog);
    // With no document there is no cell to take a style from, so the values start empty, and
    // drawing the dialog fills in the default style.
    EXPECT_EQ(app.dialog->values, json::object());
    settle();
    EXPECT_EQ(app.dialog->values, json({{"style", as_json(Style{})}}));
    // The sample has nothing to show, so it is looked up by its empty label.
    EXPECT_EQ(item("").role, "sample");
    app.dialog->tab = "Border";
    settle();
    EXPECT_EQ(item("Border preview").role, "label");
}

// A long custom code shows whole in its field, within the page.
TEST_F(FormatCells, TheCodeFieldHoldsALongCode) {
    Style units;
    units.num_fmt = orlith_model::style::NumFmt("#,##0.00 \"units\";[Red]-#,##0.00 \"units\"");
    open("Number", units);
    const Item& field = item("Type (custom format code):", "text");
    const std::string code(units.num_fmt.code());
    // The field must be wider than the text itself, and its right edge must stay inside the
    // display.
    EXPECT_GT(field.rect.max.x - field.rect.min.x, ImGui::CalcTextSize(code.c_str()).x);
    EXPECT_LE(field.rect.max.x, ImGui::GetIO().DisplaySize.x);
}

TEST_F(FormatCells, NumberPageShowsTheCategoryAndTheSample) {
    // The sample formats the active cell's value: 0.5 reads 50.00% under "0.00%" and 0.5 under
    // General.
    ASSERT_TRUE(app.session.run("cell.set", {{"cell", "A1"}, {"input", "0.5"}}));
    Style percent;
    percent.num_fmt = orlith_model::style::NumFmt("0.00%");
    open("Number", percent);
    EXPECT_TRUE(item("Percentage").on);
    EXPECT_FALSE(item("General").on);
    EXPECT_EQ(item("50.00%").role, "sample");

    click("General");
    EXPECT_EQ(style().num_fmt.code(), "General");
    // The click has already changed the values, but the lit category and the sample are read from
    // items, so a new frame is drawn first.
    dialog_frame();
    EXPECT_TRUE(item("General").on);
    EXPECT_EQ(item("0.5").role, "sample");
    click("#,##0;[Red]-#,##0");
    EXPECT_EQ(style().num_fmt.code(), "#,##0;[Red]-#,##0");
    click("@");
    EXPECT_EQ(style().num_fmt.code(), "@");
    dialog_frame();
    EXPECT_TRUE(item("Text").on);

    // A code typed to the end of the field's text.
    click("0");
    click("Type (custom format code):");
    EXPECT_TRUE(item("Type (custom format code):").on) << "the field took the focus";
    // The caret stands behind the "0" picked above, so typing "%" makes "0%" and the sample
    // becomes 50%.
    dialog_frame({event::Text{"%"}});
    EXPECT_EQ(style().num_fmt.code(), "0%");
    dialog_frame();
    EXPECT_EQ(item("50%", "sample").role, "sample");

    // "0.000" belongs to no category, so setting it from outside must leave the whole category
    // list unlit.
    app.dialog->set_value("style", as_json([] {
                              Style s;
                              s.num_fmt = orlith_model::style::NumFmt("0.000");
                              return s;
                          }()));
    dialog_frame();
    for (std::string_view category : model::CATEGORIES) EXPECT_FALSE(item(category, "selectable").on) << category;
}

TEST_F(FormatCells, StackedTextGoesBackUnlessTheOrientationSliderMoves) {
    Style stacked;
    // Rotation 255 and indent 40 lie beyond the sliders, which end at -90 on the left and at 15 on
    // the right in the drags below. A page that wrote its slider's value back merely by being
    // shown would change them.
    stacked.align.rotation = 255;
    stacked.align.indent = 40;
    stacked.font.size = 100;
    for (const char* tab : {"Number", "Alignment", "Font"}) {
        // Emptied on each pass, or sent() would find the route of the tab before.
        routes = json::array();
        open(tab, stacked);
        click("OK");
        EXPECT_FALSE(app.dialog);
        EXPECT_EQ(sent(), stacked) << tab;
        app.message.reset();
    }

    open("Alignment", stacked);
    // Far more than the slider's width, so the value stops at its lower end, -90, and the text is
    // no longer stacked.
    drag("Orientation (degrees)", -500);
    EXPECT_EQ(style().align.rotation, -90);
    EXPECT_EQ(style().align.indent, 40) << "the indent slider did not move";
    // Now that the indent slider does move, 40 gives way to the slider's upper end, 15.
    drag("Indent", 2000);
    EXPECT_EQ(style().align.indent, 15);

    app.dialog->tab = "Font";
    settle();
    drag("Size", -500);
    EXPECT_EQ(style().font.size, 6);
}

TEST_F(FormatCells, BorderPresetsAndSideRowsEditTheBorders) {
    Style crossed;
    crossed.borders.diag_down = {BorderStyle::Thick, Color::Rgb(0xFF0000)};
    crossed.borders.top = {BorderStyle::Dotted, Color::Rgb(0x0000FF)};
    open("Border", crossed);
    EXPECT_TRUE(item("Top dotted").on);
    EXPECT_TRUE(item("Diagonal ↘ thick").on);

    // A side row changes the line style and keeps the colour, so the dotted blue top becomes
    // double and blue.
    click("Top double");
    EXPECT_EQ(style().borders.top, (BorderLine{BorderStyle::Double, Color::Rgb(0x0000FF)})) << "the colour stays";
    click("Outline");
    EXPECT_EQ(style().borders.diag_down, crossed.borders.diag_down) << "Outline leaves the diagonals";
    // Needed before the second Outline: without it the thick diagonal would survive and the
    // comparison below would fail.
    click("None");
    click("Outline");
    const BorderLine thin{BorderStyle::Thin, Color::Auto()};
    EXPECT_EQ(style().borders, (Borders{thin, thin, thin, thin, {}, {}}));
    EXPECT_TRUE(item("Left thin").on);
}

TEST_F(FormatCells, EditsOnEveryPageLastUntilOk) {
    // A new page moves the window as it fits itself: each click waits for it to stand.
    open("Font");
    click("Italic");
    click("Border");
    EXPECT_EQ(app.dialog->tab, "Border");
    settle();
    click("Outline");
    click("Protection");
    settle();
    click("Locked");
    click("Alignment");
    settle();
    click("Wrap text");
    // Copied before OK, which closes the dialog and takes the values with it.
    const Style edited = style();
    EXPECT_TRUE(edited.font.italic);
    EXPECT_EQ(edited.borders.left.style, BorderStyle::Thin);
    EXPECT_FALSE(edited.protection.locked);
    EXPECT_TRUE(edited.align.wrap);

    routes = json::array();
    click("OK");
    EXPECT_EQ(sent(), edited);
    EXPECT_FALSE(app.dialog);
    // gtest evaluates the streamed text just when the check fails, and then the message holds a
    // value.
    EXPECT_FALSE(app.message) << app.message->second;
    // Read from the workbook itself: the route was not merely recorded, the command also changed
    // cell A1, at row 0 and column 0.
    const auto& book = *app.session.active_doc()->wb;
    EXPECT_EQ(book.styles.get(book.sheet(0)->style_id(0, 0)), edited) << "the active cell takes the style";
}

TEST_F(FormatCells, CancelRunsNothingAndAnUnreadableStyleBecomesTheDefault) {
    open("Font");
    // Drawing a frame with a style that cannot be read writes the default back into the values, so
    // later edits start from a whole style.
    app.dialog->set_value("style", "junk");
    dialog_frame();
    EXPECT_EQ(app.dialog->values["style"], as_json(Style{}));
    routes = json::array();
    click("Cancel");
    EXPECT_FALSE(app.dialog);
    EXPECT_TRUE(routes.empty()) << routes;
}

TEST_F(FormatCells, TheFillTabShowsItsOwnTranslation) {
    using orlith_ui::i18n::Language;
    // set_current changes a setting that outlives the dialog; with English last, it is back to
    // English when the loop ends.
    for (Language language : {Language::Spanish, Language::Portuguese, Language::English}) {
        orlith_ui::i18n::set_current(language);
        open("Fill");
        const std::string_view shown = language.tr("Format Cells|Fill");
        // The item's label stays "Fill" in each language, so the text really drawn is judged by
        // the tab's width: the translated text plus one item spacing.
        const Item& tab = item("Fill");
        EXPECT_EQ(tab.rect.max.x - tab.rect.min.x,
                  ImGui::CalcTextSize(shown.data(), shown.data() + shown.size()).x + ImGui::GetStyle().ItemSpacing.x)
            << language.code();
        EXPECT_TRUE(tab.on);
        app.dialog.reset();
    }
    // The loop compares the tab with tr() itself and would pass on a missing translation; this
    // pins one real word.
    EXPECT_EQ(Language(Language::Portuguese).tr("Format Cells|Fill"), "Preenchimento");
}

}  // namespace

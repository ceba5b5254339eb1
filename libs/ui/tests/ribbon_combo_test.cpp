/*
 * Tests the ribbon's drop-down boxes on two levels: the plain functions for size text, parsing,
 * filtering and arrow keys, then the font, size and number boxes driven by pointer and keyboard
 * events. At the second level a test opens a box, types a filter, presses a key, and reads the
 * recorded routes or the ComboState kept in the UI memory. The order of frames matters: the filter
 * field has the focus only a frame after the click, and idle frames separate one opening from the
 * next.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "orlith_ui/ribbon/combo.h"
#include "orlith_ui/ribbon/home.h"
#include "ribbon_frames.h"

namespace ribbon = orlith_ui::ribbon;
namespace gui = orlith_ui::gui;
using nlohmann::json;
using ribbon::ComboItem;

namespace {

// Both members of an item get the same text, so a match does not depend on which of them is
// searched.
std::vector<ComboItem> named(std::initializer_list<const char*> names) {
    std::vector<ComboItem> items;
    for (const char* n : names) items.push_back({n, n});
    return items;
}

// Expected values below are positions in this list: 11 is row 3 and 14 is row 5.
const std::vector<ComboItem> SIZES =
    named({"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48", "72"});

}  // namespace

// Whole sizes are written as 32-bit integers and stop at the limits, so 3e9 gives 2147483647.
// Infinities are spelled out instead of being clamped, and 10.3f keeps its short form rather than
// the digits of its exact binary value.
TEST(ComboParts, SizeTextSaturatesWholeSizesAndSpellsTheRest) {
    const float inf = std::numeric_limits<float>::infinity();
    const std::pair<float, const char*> cases[] = {
        {11, "11"},         {10.5f, "10.5"}, {10.3f, "10.3"},          {inf, "inf"},
        {-inf, "-inf"},     {NAN, "NaN"},    {3e9f, "2147483647"},     {-3e9f, "-2147483648"},
        {2147483648.0f, "2147483647"}, {-2147483648.0f, "-2147483648"}, {0, "0"},
    };
    for (const auto& [size, text] : cases) EXPECT_EQ(ribbon::size_text(size), text) << text;
}

// The text must be one number from end to end. A single leading plus is accepted, but a second
// sign, a unit, a decimal comma or a sign alone gives no value.
TEST(ComboParts, ParseSizeReadsOneDecimalNumber) {
    const struct {
        const char* text;
        std::optional<float> size;
    } cases[] = {
        {"10.5", 10.5f}, {"+12", 12.0f}, {"1e1", 10.0f}, {"-3", -3.0f}, {"abc", std::nullopt},
        {"++1", std::nullopt}, {"12pt", std::nullopt}, {"", std::nullopt}, {"+", std::nullopt},
        {"1,5", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ribbon::parse_size(c.text), c.size) << c.text;
    EXPECT_TRUE(std::isinf(*ribbon::parse_size("inf")));
    // NaN is unequal even to itself, so it cannot go through the table's comparison.
    EXPECT_TRUE(std::isnan(*ribbon::parse_size("nan")));
}

TEST(ComboParts, RowsHoldTheFilterInAnyLetterCase) {
    // The result holds positions in the unfiltered list: 10, 11, 12, 14, 16 and 18 contain a 1 and
    // sit at 2 to 7.
    EXPECT_EQ(ribbon::combo_rows(SIZES, "1"), (std::vector<std::size_t>{2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(ribbon::combo_rows(SIZES, "").size(), SIZES.size());
    const auto fonts = named({"Garamond", "Georgia", "Ärial"});
    EXPECT_EQ(ribbon::combo_rows(fonts, "GEOR"), (std::vector<std::size_t>{1}));
    EXPECT_EQ(ribbon::combo_rows(fonts, "är"), (std::vector<std::size_t>{2}));
    EXPECT_TRUE(ribbon::combo_rows(fonts, "Wingdings").empty());
}

// With six rows the new position is taken modulo 6: down from 9 gives 10 mod 6 = 4, so a position
// past the end comes back into range. Both arrows together cancel out.
TEST(ComboParts, ArrowsWrapAroundTheRows) {
    const struct {
        std::int32_t from;
        bool down, up;
        std::int32_t to;
    } cases[] = {{0, false, true, 5}, {5, true, false, 0}, {2, true, true, 2}, {3, false, false, 3}, {9, true, false, 4}};
    for (const auto& c : cases) EXPECT_EQ(ribbon::combo_keys(c.from, 6, c.down, c.up), c.to) << c.from;
    // A remainder by zero is undefined, so without rows the position has to come back unchanged.
    EXPECT_EQ(ribbon::combo_keys(4, 0, true, false), 4) << "no rows";
}

// The Home tab's boxes in a window, typed into as a user does.
class ComboFrames : public RibbonFrames {
protected:
    ComboFrames() { watch_routes(); }

    // Copies style 0, changes the copy, interns it and gives the resulting id to A1. It starts
    // from style 0 on each call, so a change made by an earlier call is not carried over.
    void set_style(const std::function<void(orlith_model::style::Style&)>& change) {
        auto& book = doc().wb.make_mut();
        orlith_model::style::Style style = book.styles.get(0);
        change(style);
        const auto id = book.styles.intern(style);
        book.sheet_mut(book.active_sheet)->set_style(0, 0, id);
    }
    void draw(gui::Surface ui) {
        // Worked out anew in each frame, so the boxes follow a style set between frames.
        const auto style = ribbon::effective_style(app);
        ribbon::font_combo(app, ui, style);
        ribbon::size_combo(app, ui, style);
        ribbon::number_combo(app, ui, style);
    }
    auto drawer() {
        return [this](gui::Surface ui) { draw(ui); };
    }
    // Opens the box and types into its filter.
    void open(std::string_view box) {
        click_in(box, drawer());
        window_frame(drawer());  // the field takes the focus
    }
    // A click outside closes the drop-down, as the toolkit closes menus.
    void dismiss() {
        using gui::event::Button;
        window_frame(drawer(), {gui::event::PointerMoved{1300, 700}, Button{1300, 700, PointerButton::Primary, true, {}}});
        window_frame(drawer(), {Button{1300, 700, PointerButton::Primary, false, {}}});
    }
    // Text goes to the field that has the focus, so the box must be opened first.
    void type(const char* text) { window_frame(drawer(), {gui::event::Text{text}}); }
    // Sends the press without a release; each further press still counts as one step of the
    // highlight.
    void press(gui::Key key) {
        window_frame(drawer(), {gui::event::KeyEvent{.key = key, .pressed = true, .repeat = false, .modifiers = {},
                                                      .physical = {}}});
    }
    // Takes the short id, such as `size` for the box labelled Font Size. The box must have been
    // opened before, so that there is a state to find.
    const ribbon::ComboState& state(std::string_view name) {
        return *ctx.memory.find<ribbon::ComboState>("ribbon.combo:" + std::string(name) + "__combo_state");
    }
    std::vector<Route> commands() const {
        std::vector<Route> ran;
        for (const Route& r : routes)
            if (r.route == "run_command") ran.push_back(r);
        return ran;
    }
    // Searches the painted shapes for one whose whole text is equal, so `11` is not found inside a
    // longer label.
    bool drawn_text(std::string_view text) {
        for (const auto& shape : painter.shapes())
            if (const auto* t = std::get_if<gui::shape::Text>(&shape.kind); t && t->text == text) return true;
        return false;
    }
};

TEST_F(ComboFrames, TheHighlightStartsOnTheCurrentSize) {
    open("Font Size");
    EXPECT_EQ(state("size").highlight, 3) << "11";
    dismiss();
    set_style([](auto& s) { s.font.size = 10.5f; });
    for (int i = 0; i < 3; ++i) window_frame(drawer());
    open("Font Size");
    EXPECT_EQ(state("size").highlight, 0) << "10.5 is no row: the first";
}

// Enter takes the highlighted row if the filter leaves any, otherwise the typed number. The
// highlight starts at 3 for size 11, so typing `1` leaves 10, 11, 12, 14, 16, 18 and row 3 is now
// 14. Infinity and NaN have no JSON number and arrive as null; `abc` sends nothing but still
// closes the box.
TEST_F(ComboFrames, TypedAndChosenSizes) {
    const struct {
        const char* typed;
        std::optional<json> sent;
    } cases[] = {
        {"1", json(14)},       {"10.5", json(10.5)},  {"+12", json(12)},   {"1e1", json(10)},
        {"10.3", json(10.3)},  {"inf", json(nullptr)}, {"nan", json(nullptr)}, {"abc", std::nullopt},
    };
    for (const auto& c : cases) {
        routes.clear();
        open("Font Size");
        type(c.typed);
        press(gui::Key::Enter);
        if (c.sent)
            EXPECT_EQ(commands(), (std::vector<Route>{{"run_command", "home.fontSize", {{"size", *c.sent}}}})) << c.typed;
        else
            EXPECT_TRUE(commands().empty()) << c.typed;
        window_frame(drawer());
        EXPECT_FALSE(ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId)) << c.typed << " closes it";
        for (int i = 0; i < 3; ++i) window_frame(drawer());
    }
}

// Blanks differ from `abc`: neither sends a command, but blanks leave the box open.
TEST_F(ComboFrames, BlankEnterKeepsTheDropDownOpen) {
    open("Font Size");
    type("  ");
    press(gui::Key::Enter);
    window_frame(drawer());
    EXPECT_TRUE(commands().empty());
    EXPECT_TRUE(ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId));
}

TEST_F(ComboFrames, ArrowsWrapAndNeverReachTheSelection) {
    const auto active = doc().sel.active;
    open("Font Size");
    type("1");
    window_frame(drawer(), {gui::event::KeyEvent{.key = gui::Key::Up, .pressed = true, .repeat = false,
                                                 .modifiers = {}, .physical = {}}});
    // Opened at 3 for size 11, so one step up gives 2; the four steps down then go 3, 4, 5 and
    // round to 0.
    EXPECT_EQ(state("size").highlight, 2);
    press(gui::Key::Down);
    press(gui::Key::Down);
    press(gui::Key::Down);
    press(gui::Key::Down);
    EXPECT_EQ(state("size").highlight, 0) << "down on the last row";
    press(gui::Key::Up);
    EXPECT_EQ(state("size").highlight, 5) << "up on the first row";
    EXPECT_EQ(doc().sel.active, active);
    EXPECT_EQ(state("size").filter, "1") << "the arrows did not reach the field";
}

// A typed font counts only if it matches a row. Text without a match is dropped, whereas the size
// box would send a number it does not list.
TEST_F(ComboFrames, FontsAreSetOnlyFromTheList) {
    open("Font");
    type("geor");
    press(gui::Key::Enter);
    EXPECT_EQ(commands(), (std::vector<Route>{{"run_command", "home.fontName", {{"name", "Georgia"}}}}));
    for (int i = 0; i < 3; ++i) window_frame(drawer());
    routes.clear();
    open("Font");
    type("Wingdings");
    press(gui::Key::Enter);
    window_frame(drawer());
    EXPECT_TRUE(commands().empty());
    EXPECT_FALSE(ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId));
}

TEST_F(ComboFrames, NumberBoxShowsTheCategoryAndPreviewsTheCell) {
    set_style([](auto& s) { s.num_fmt = orlith_model::style::NumFmt("yyyy-mm-dd"); });
    window_frame(drawer());
    EXPECT_TRUE(drawn_text("Date"));
    open("Number Format");
    EXPECT_EQ(state("number").highlight, 0) << "no preset is called Date";
    dismiss();
    for (int i = 0; i < 3; ++i) window_frame(drawer());

    set_style([](auto& s) { s.num_fmt = orlith_model::style::NumFmt("General"); });
    ASSERT_TRUE(app.run_command("cell.set", {{"cell", "A1"}, {"input", "0.5"}}));
    open("Number Format");
    type("%");
    // Percentage has 10 letters, so two blanks of padding and three of spacing stand before the
    // preview of 0.5.
    EXPECT_TRUE(drawn("Percentage     50.00%")) << "name padded to 12, three blanks, the preview";
    press(gui::Key::Enter);
    // Only the last command is compared, because this test has also run cell.set.
    EXPECT_EQ(commands().back(), (Route{"run_command", "home.numberFormat", {{"format", "Percentage"}}}));
}

TEST_F(ComboFrames, MoreNumberFormatsOpensTheDialogOnly) {
    open("Number Format");
    type("More");
    // Cleared just before Enter, so the full list can show that no format command goes along with
    // the dialog.
    routes.clear();
    press(gui::Key::Enter);
    EXPECT_EQ(routes, (std::vector<Route>{{"open_dialog", "formatCells", {{"tab", "Number"}}}}));
}

TEST_F(ComboFrames, WithoutADocumentTheRowsAreTheNamesAlone) {
    app.session.docs.clear();
    open("Number Format");
    // Seven letters, five blanks up to 12 and the three of spacing: eight blanks and nothing after
    // them.
    EXPECT_TRUE(drawn("General        ")) << "padded name, no preview";
    EXPECT_TRUE(drawn_text("Calibri"));
    EXPECT_TRUE(drawn_text("11"));
}

TEST_F(ComboFrames, AClickOnTheOpenBoxClosesIt) {
    open("Font Size");
    ASSERT_TRUE(ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId));
    // This click falls on the box and outside its drop-down, so it must not close the list and
    // open it again at once.
    click_in("Font Size", drawer());
    window_frame(drawer());
    EXPECT_FALSE(ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId));
    EXPECT_TRUE(commands().empty());
}

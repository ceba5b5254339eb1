/*
 * Draws the ribbon's alignment and number controls, clicks them and checks both directions of
 * their work. Outward, a click has to send exactly one route with the right command and
 * parameters. Inward, the active cell's style has to show as pressed toggles, which are read from
 * the painted shapes and not from the style. One test joins the two by letting the engine carry
 * out the clicks. Frames are run between clicks, so that two of them do not merge into a double
 * click.
 */
#include <string>
#include <vector>

#include "orlith_ui/gui/shapes.h"
#include "orlith_ui/ribbon/home.h"
#include "orlith_ui/theme/tokens.h"
#include "ribbon_frames.h"

namespace ribbon = orlith_ui::ribbon;
namespace gui = orlith_ui::gui;
using nlohmann::json;
using orlith_model::style::HAlign;
using orlith_model::style::Style;
using orlith_model::style::VAlign;

class AlignmentNumber : public RibbonFrames {
protected:
    AlignmentNumber() { watch_routes(); }

    // Starts from style 0 at each call and not from the cell's present style, so the changes of
    // one case do not carry over into the next. A plain function pointer is enough, as the cases
    // use lambdas without captures.
    void style_active_cell(void (*change)(Style&)) {
        auto& book = doc().wb.make_mut();
        Style style = book.styles.get(0);
        change(style);
        const auto id = book.styles.intern(style);
        sheet().set_style(doc().sel.active.row, doc().sel.active.col, id);
    }
    // The alignment toggles painted checked when the group is drawn alone.
    std::vector<std::string> checked() {
        window_frame([&](gui::Surface ui) { ribbon::alignment_group(app, ui, ribbon::effective_style(app)); });
        const gui::Rgba pressed = orlith_ui::theme::Tokens::get(ctx).pressed;
        std::vector<std::string> names;
        // Names come back in this order, whatever order they were clicked in, and the expected
        // lists must follow it.
        for (const char* name :
             {"Top Align", "Middle Align", "Bottom Align", "Wrap Text", "Align Left", "Center", "Align Right"}) {
            const auto* control = log.find(name);
            if (control == nullptr) {
                // Records the failure and goes on, so the remaining toggles are still read.
                ADD_FAILURE() << name << " not drawn";
                continue;
            }
            // A toggle counts as checked when a rectangle of exactly its size and place is filled
            // with the pressed colour. The break keeps a second matching shape from adding the
            // name twice.
            for (const gui::Shape& s : painter.shapes()) {
                const auto* r = std::get_if<gui::shape::Rectangle>(&s.kind);
                if (r != nullptr && r->rect == control->rect && r->fill == pressed) {
                    names.emplace_back(name);
                    break;
                }
            }
        }
        return names;
    }
    void settle() {
        for (int i = 0; i < 30; ++i) frame();  // past the double-click time, menus closed
    }
};

TEST_F(AlignmentNumber, TogglesShowTheActiveCellsAlignmentExactly) {
    using Names = std::vector<std::string>;
    EXPECT_EQ(checked(), Names{"Bottom Align"}) << "a fresh cell";
    // Justify and CenterAcross have no toggle of their own, so nothing may light up in their
    // place: CenterAcross must not show as Center. Setting just the horizontal side leaves Bottom
    // Align lit.
    const struct {
        void (*change)(Style&);
        Names shown;
    } cases[] = {
        {[](Style& s) { s.align.v = VAlign::Center; }, {"Middle Align"}},
        {[](Style& s) { s.align.v = VAlign::Top; }, {"Top Align"}},
        {[](Style& s) { s.align.v = VAlign::Justify; }, {}},
        {[](Style& s) { s.align.h = HAlign::Center; }, {"Bottom Align", "Center"}},
        {[](Style& s) { s.align.h = HAlign::Right; }, {"Bottom Align", "Align Right"}},
        {[](Style& s) { s.align.h = HAlign::CenterAcross; }, {"Bottom Align"}},
        {[](Style& s) { s.align.wrap = true; }, {"Bottom Align", "Wrap Text"}},
    };
    for (const auto& c : cases) {
        style_active_cell(c.change);
        EXPECT_EQ(checked(), c.shown) << ::testing::PrintToString(c.shown);
    }
    app.session.docs.clear();
    EXPECT_EQ(checked(), Names{"Bottom Align"}) << "no document";
}

TEST_F(AlignmentNumber, ControlsAndMenuEntriesSendTheirCommands) {
    const std::string euro = R"(_-[$€-x-euro2] * #,##0.00_-;-[$€-x-euro2] * #,##0.00_-;_-[$€-x-euro2] * "-"??_-;_-@_-)";
    const std::string yen = R"(_-[$¥-411]* #,##0_-;-[$¥-411]* #,##0_-;_-[$¥-411]* "-"_-;_-@_-)";
    const std::string dollar = R"code(_("$"* #,##0.00_);_("$"* \(#,##0.00\);_("$"* "-"??_);_(@_))code";
    const struct {
        const char* opener;  // the drop-down to open first, if any
        const char* control;
        Route sent;
    } cases[] = {
        {nullptr, "Top Align", {"run_command", "home.alignTop", json::object()}},
        {nullptr, "Wrap Text", {"run_command", "home.wrapText", json::object()}},
        {nullptr, "Center", {"run_command", "home.alignCenter", json::object()}},
        {nullptr, "Increase Indent", {"run_command", "home.increaseIndent", json::object()}},
        {nullptr, "Merge & Center", {"run_command", "home.mergeCenter", json::object()}},
        {nullptr, "Accounting Number Format", {"run_command", "home.accounting", json::object()}},
        {nullptr, "Percent Style", {"run_command", "home.percent", json::object()}},
        {nullptr, "Comma Style", {"run_command", "home.comma", json::object()}},
        {nullptr, "Increase Decimal", {"run_command", "home.increaseDecimal", json::object()}},
        {nullptr, "Decrease Decimal", {"run_command", "home.decreaseDecimal", json::object()}},
        {"Orientation", "Rotate Text Up", {"run_command", "home.orientation", {{"angle", "up"}}}},
        {"Orientation", "Horizontal", {"run_command", "home.orientation", {{"angle", 0}}}},
        {"Orientation", "Format Cell Alignment…", {"open_dialog", "formatCells", {{"tab", "Alignment"}}}},
        {"Merge & Center arrow", "Merge Across", {"run_command", "home.mergeAcross", json::object()}},
        {"Merge & Center arrow", "Unmerge Cells", {"run_command", "home.unmergeCells", json::object()}},
        {"Accounting Number Format arrow", "€ Euro", {"run_command", "home.numberFormat", {{"code", euro}}}},
        {"Accounting Number Format arrow", "¥ Japanese", {"run_command", "home.numberFormat", {{"code", yen}}}},
        {"Accounting Number Format arrow", "$ English (United States)",
         {"run_command", "home.numberFormat", {{"code", dollar}}}},
        {"Accounting Number Format arrow", "More Accounting Formats…",
         {"open_dialog", "formatCells", {{"tab", "Number"}}}},
    };
    for (const auto& c : cases) {
        // Cleared before the menu opens, so the count of one below also shows that opening it
        // sends nothing.
        routes.clear();
        // The entries belong to an open menu, so the opener is clicked and a frame drawn before
        // the entry is looked for.
        if (c.opener != nullptr) {
            click(c.opener);
            frame();
        }
        click(c.control);
        ASSERT_EQ(routes.size(), 1u) << c.control;
        EXPECT_EQ(routes[0], c.sent) << c.control;
        // JSON numbers compare by value, so 0.0 would pass as equal to 0 above. This asks for an
        // integer; "up" is a text and skips the check.
        if (c.sent.params.contains("angle") && c.sent.params["angle"].is_number()) {
            EXPECT_TRUE(routes[0].params["angle"].is_number_integer()) << "the number 0, not a text";
        }
        app.message.reset();  // commands not yet registered answer with an alert
        // Neighbouring cases use the same opener. Without the pause its next click could count as
        // a double click, or close a menu that was still open.
        settle();
    }
}

TEST_F(AlignmentNumber, OrientationMenuOpensOnAFocusRequestAndToggles) {
    // As a completed key tip asks, within the frame's drawing.
    frame_drawing({}, [&] {
        // Set before the ribbon is drawn in this frame, which has to open the menu and clear the
        // request at once.
        app.state.keytip_focus = "home.orientation";
        app.ui(ctx);
    });
    EXPECT_FALSE(app.state.keytip_focus) << "claimed";
    EXPECT_TRUE(drawn("Horizontal")) << "open in the same frame";
    frame();
    EXPECT_TRUE(drawn("Horizontal"));
    // A click away from the menu closes it.
    click_at(1300, 700);
    settle();
    EXPECT_FALSE(drawn("Horizontal"));

    click("Orientation");
    frame();
    ASSERT_TRUE(drawn("Horizontal"));
    // This click is outside the menu and on its opener at once. It must close the menu and not
    // open it again in the same stroke.
    click("Orientation");
    frame();
    EXPECT_FALSE(drawn("Horizontal")) << "a second click closes it";
    // Nothing was cleared in this test, so neither the focus request nor the clicks on the opener
    // sent a command.
    EXPECT_TRUE(routes.empty());
}

TEST_F(AlignmentNumber, TheEnginesAnswerShowsOnTheToggles) {
    for (const char* control : {"Center", "Middle Align", "Wrap Text"}) {
        click(control);
        // The text after << is evaluated when the check fails, and then there is a message to
        // read.
        EXPECT_FALSE(app.message) << control << ": " << app.message->second;
        settle();
    }
    // The three settings hold side by side, so a later command must keep what the earlier ones
    // set.
    EXPECT_EQ(checked(), (std::vector<std::string>{"Middle Align", "Wrap Text", "Center"}));

    frame();  // the whole ribbon again, where the clicks land
    click("Orientation");
    frame();
    click("Horizontal");
    EXPECT_FALSE(app.message) << "the engine takes the number 0: " << app.message->second;
    settle();
    click("Accounting Number Format arrow");
    frame();
    click("€ Euro");
    EXPECT_FALSE(app.message) << app.message->second;
    // The format has no toggle to read, so the code is taken from the active cell's style. It must
    // come back exactly as the menu sent it.
    EXPECT_EQ(ribbon::effective_style(app).num_fmt.code(),
              R"(_-[$€-x-euro2] * #,##0.00_-;-[$€-x-euro2] * #,##0.00_-;_-[$€-x-euro2] * "-"??_-;_-@_-)");
}

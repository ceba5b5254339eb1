/*
 * Checks printing from paper size to print button. The first tests call the paper, parameter and
 * page list functions directly, with a callback in place of the preview command. The next ones
 * record marks on a PDF page, paint it into a smaller rectangle and compare the shapes, where
 * position, size and clip must all follow the same scale. The last group drives the Print page
 * through frames, with a stub in place of the spooler.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "backstage_frames.h"
#include "imgui_context.h"
#include "test_pictures.h"
#include "orlith_ui/backstage/print_page.h"
#include "orlith_ui/backstage/preview_pictures.h"
#include "orlith_ui/theme/tokens.h"

namespace {

using nlohmann::json;
namespace gui = orlith_ui::gui;
namespace backstage = orlith_ui::backstage;
using orlith_core::value::Value;
using orlith_model::workbook::Workbook;

// Width and height stand or fall together: one bad side, such as a width of 1 or a width given as
// text, brings back the whole 612 by 792. The scale is judged apart from them, so 300 by 400 with
// a scale of -5 keeps its size and gets 100.
TEST(PrintPaper, UnusableSizesReadAsLetter) {
    struct Case {
        json entry;
        backstage::Paper paper;
    };
    const std::vector<Case> cases = {
        {json::object(), {612, 792, 100}},
        {{{"width", 595}, {"height", 842}, {"scale", 80}}, {595, 842, 80}},
        {{{"width", 1}, {"height", 842}}, {612, 792, 100}},
        {{{"width", "595"}, {"height", 842}, {"scale", 0}}, {612, 792, 100}},
        {{{"width", 300}, {"height", 400}, {"scale", -5}}, {300, 400, 100}},
        {json(), {612, 792, 100}},
    };
    for (const Case& c : cases) EXPECT_EQ(backstage::paper_size(c.entry), c.paper) << c.entry.dump();
    // For Letter 440 / 612 is about 0.719 and 520 / 792 about 0.657, so the height sets the scale.
    EXPECT_FLOAT_EQ(backstage::preview_scale({}), std::min(440.0f / 612, 520.0f / 792));
}

TEST(PrintPaper, ParametersFollowTheOptions) {
    backstage::PrintOptions options;
    // The fit option is left out while it is off, not sent as false.
    EXPECT_EQ(backstage::print_params(options), (json{{"sheets", "active"}}));
    options.whole_workbook = options.fit_to_page = true;
    EXPECT_EQ(backstage::print_params(options), (json{{"fitToPage", true}, {"sheets", "all"}}));
}

// Calls the page list with a callback that notes its parameters in asked, so the length of asked
// tells how often a preview was really made. The options are a member because a test changes them
// between calls.
class PreviewCache : public Controller {
protected:
    std::span<const json> pages() {
        return backstage::preview_pages(options, doc(), [this](const json& params) {
            asked.push_back(params);
            return json{{"pageList", json::array({{{"sheet", "Sheet1"}, {"range", "A1:B2"}}})}};
        });
    }
    backstage::PrintOptions options;
    std::vector<json> asked;
};

TEST_F(PreviewCache, AsksAgainOnlyWhenWhatItShowsMayHaveChanged) {
    // A hundred calls with nothing changed cost one request, which matters as the view asks for
    // its pages while it draws.
    for (int frame = 0; frame < 100; ++frame) ASSERT_EQ(pages().size(), 1u);
    EXPECT_EQ(asked.size(), 1u);

    ASSERT_TRUE(app.session.run("cell.set", {{"ref", "A1"}, {"value", "5"}}));
    pages();
    EXPECT_EQ(asked.size(), 2u) << "an edit";
    ASSERT_TRUE(app.session.run("edit.undo", json::object()));
    pages();
    EXPECT_EQ(asked.size(), 3u) << "an undo";
    doc().saved = doc().wb;
    // The cell is written straight into the workbook and not through session.run, so a cache that
    // watched the undo history alone would miss it.
    doc().wb.make_mut().sheet_mut(0)->set_value(0, 1, Value::number(1));
    pages();
    EXPECT_EQ(asked.size(), 4u) << "a workbook replaced without an undo entry";
    options.fit_to_page = true;
    pages();
    // Any option that goes into the parameters makes the kept answer stale; this is the fifth
    // request.
    EXPECT_EQ(asked.back(), (json{{"fitToPage", true}, {"sheets", "active"}}));
    app.session.new_workbook();
    pages();
    EXPECT_EQ(asked.size(), 6u) << "another document";
    pages();
    EXPECT_EQ(asked.size(), 6u);
}

TEST_F(PreviewCache, AFailedPreviewHasNoPages) {
    EXPECT_TRUE(backstage::preview_pages(options, doc(), [](const json&) { return json(); }).empty());
    // Changing an option makes the second call a new question, so its answer is read even if the
    // empty one before it was kept.
    options.whole_workbook = true;
    EXPECT_TRUE(backstage::preview_pages(options, doc(), [](const json&) { return json{{"pageList", 3}}; }).empty());
}

// Paints a drawn page at half size into a painter that starts clipped to the window.
class PaintPage : public ImGuiTest {
protected:
    // The page is 600 by 800 and paint() gives it 300 by 400, so a page coordinate is halved and
    // then moved by (100, 50). The marks are optional and must be in place before a test draws.
    PaintPage() {
        headless_io(ImVec2(800, 800));
        build_font_atlas();
        page.width = 600;
        page.height = 800;
        page.marks.emplace();
    }

    // Paints the page afresh and hands out a copy of the shapes. The reference stays good until
    // the next call, which overwrites the same vector.
    const std::vector<gui::Shape>& paint() {
        painter.restart(WINDOW);
        backstage::paint_page(painter, {{100, 50}, {400, 450}}, page);
        EXPECT_EQ(painter.clip(), WINDOW) << "the clip is given back";
        shapes.assign(painter.shapes().begin(), painter.shapes().end());
        return shapes;
    }

    static constexpr gui::Rect WINDOW{{0, 0}, {800, 800}};
    orlith_pdf::Page page;
    gui::Painter painter{WINDOW};
    std::vector<gui::Shape> shapes;
};

TEST_F(PaintPage, MarksLandScaledOnThePaperAndClipped) {
    const orlith_pdf::Rgb blue{0, 0, 255};
    page.fill_rect(blue, 10, 20, 100, 40);
    page.save();
    // The clip halves to 25 by 25 and starts at the paper's corner, giving (100, 50) to (125, 75)
    // for the text alone.
    page.clip_rect(0, 0, 50, 50);
    page.text_rotated(orlith_pdf::Font(orlith_pdf::Family::Helvetica, true, false), blue, "Sales", 4, 30, 20, 0);
    page.restore();
    // A width of 0.1 would shrink to 0.05 at half size; the check below wants it raised to 1.
    page.stroke_line_dashed(blue, {}, 0, 100, 200, 100, 0.1f);
    const auto& drawn = paint();
    ASSERT_EQ(drawn.size(), 3u);

    const auto* fill = std::get_if<gui::shape::Rectangle>(&drawn[0].kind);
    ASSERT_NE(fill, nullptr);
    // Left is 100 + 10 / 2 = 105 and top 50 + 20 / 2 = 60; the size of 100 by 40 becomes 50 by 20.
    EXPECT_EQ(fill->rect, (gui::Rect{{105, 60}, {155, 80}}));
    EXPECT_EQ(fill->fill, gui::Rgba::opaque(0x0000FF));
    EXPECT_EQ(drawn[0].clip, (gui::Rect{{100, 50}, {400, 450}})) << "nothing spills off the paper";

    const auto* text = std::get_if<gui::shape::Text>(&drawn[1].kind);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "Sales");
    // The baseline point (4, 30) lands on 100 + 2 and 50 + 15, and the size of 20 becomes 10.
    EXPECT_EQ(text->pos, (gui::Vec2{102, 65})) << "placed by its baseline";
    EXPECT_FLOAT_EQ(text->font.size, 10);
    EXPECT_NE(text->font.family.find("bold"), std::string::npos) << text->font.family;
    EXPECT_EQ(drawn[1].clip, (gui::Rect{{100, 50}, {125, 75}}));

    const auto* line = std::get_if<gui::shape::Path>(&drawn[2].kind);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(drawn[2].clip, (gui::Rect{{100, 50}, {400, 450}})) << "restore gives the clip back";
    EXPECT_FLOAT_EQ(line->width, 1) << "hairlines stay visible";
}

// The preview shows a translucent fill as the PDF prints it: premultiplied by the page's
// opacity until the matching restore, strokes by their own.
TEST_F(PaintPage, OpacityLastsUntilItsRestore) {
    const orlith_pdf::Rgb red{255, 0, 0};
    page.save();
    // The first number is for fills and the second for strokes.
    page.set_opacity({128, 64});
    page.fill_rect(red, 0, 0, 10, 10);
    page.rect_stroke(red, 0, 0, 10, 10, 1);
    page.restore();
    page.fill_rect(red, 0, 0, 10, 10);
    const auto& drawn = paint();
    ASSERT_EQ(drawn.size(), 3u);
    const auto* half = std::get_if<gui::shape::Rectangle>(&drawn[0].kind);
    const auto* frame = std::get_if<gui::shape::Rectangle>(&drawn[1].kind);
    const auto* opaque = std::get_if<gui::shape::Rectangle>(&drawn[2].kind);
    ASSERT_TRUE(half && frame && opaque);
    // Premultiplied, full red at 128 of 255 becomes 128 in the red channel as well as in alpha;
    // the stroke does the same with 64.
    EXPECT_EQ(half->fill, (gui::Rgba{128, 0, 0, 128}));
    EXPECT_EQ(frame->outline, (gui::Rgba{64, 0, 0, 64}));
    EXPECT_EQ(opaque->fill, gui::Rgba::opaque(0xFF0000));
}

TEST_F(PaintPage, APageWithoutMarksOrSizePaintsNothing) {
    // A mark is recorded first, so an empty result comes from the missing width or the missing
    // marks and not from a blank page.
    page.fill_rect({0, 0, 0}, 10, 20, 100, 40);
    page.width = 0;
    EXPECT_TRUE(paint().empty());
    // The width is put back so that the second check depends on the marks alone.
    page.width = 600;
    page.marks.reset();
    EXPECT_TRUE(paint().empty());
}

TEST_F(PaintPage, PicturesShowFromTheShownPagesTexturesAndGoBackWithIt) {
    // Two pixels of four bytes each, an opaque red one and a fully clear one; the texture must
    // keep the 2 by 1 size whatever size the picture has on the page.
    const std::vector<std::uint8_t> red_then_clear = {255, 0, 0, 255, 0, 0, 0, 0};
    page.image_rgba(red_then_clear, 2, 1, 60, 80, 120, 40);
    auto textures = std::make_shared<FakeTextures>();
    auto pictures = std::make_unique<backstage::PreviewPictures>();

    const auto made = pictures->of(0, page, textures);
    ASSERT_EQ(made.size(), 1u);
    ASSERT_EQ(textures->live.count(made[0]), 1u);
    EXPECT_EQ(textures->live[made[0]], (std::pair<std::uint32_t, std::uint32_t>{2, 1}));
    // The same address, and not merely equal contents, shows that the second call reused the first
    // result.
    EXPECT_EQ(pictures->of(0, page, textures).data(), made.data()) << "made once for the page";
    EXPECT_EQ(textures->created, 1);

    painter.restart(WINDOW);
    backstage::paint_page(painter, {{100, 50}, {400, 450}}, page, made);
    ASSERT_EQ(painter.shapes().size(), 1u);
    const auto* image = std::get_if<gui::shape::Image>(&painter.shapes()[0].kind);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->texture, made[0]);
    // The picture at (60, 80), 120 by 40, halves to (30, 40) and 60 by 20 before the paper's
    // corner is added.
    EXPECT_EQ(image->rect, (gui::Rect{{130, 90}, {190, 110}}));
    EXPECT_TRUE(paint().empty()) << "without textures the picture leaves its space blank";

    (void)pictures->of(1, page, textures);
    // The page object is the same as before; the new index alone makes the textures anew. One
    // alive after two made means that the first was released.
    EXPECT_EQ(textures->live.size(), 1u) << "turning the page gives the old page's back";
    EXPECT_EQ(textures->created, 2);
    pictures.reset();
    EXPECT_TRUE(textures->live.empty()) << "so does dropping the preview";
    EXPECT_TRUE(backstage::PreviewPictures().of(0, page, nullptr).empty()) << "nothing renders";
}

// The Print page; its square button shares the label of the navigation's item.
class PrintPage : public BackstageFrames {
protected:
    // Both items have the same label and role, so this relies on the navigation's item coming
    // first in the list and keeps the last match. The result is null if there is no match and
    // points into the open view's items, so the tests look it up again after a frame.
    const orlith_ui::dialogs::Item* print_button() const {
        const orlith_ui::dialogs::Item* last = nullptr;
        for (const auto& it : app.backstage->items)
            if (it.label == "Print" && it.role == "button") last = &it;
        return last;
    }
    // Works like a press by label, but on the last match. Moving, pressing and releasing each get
    // their own frame, and both ImGui's mouse state and the event list are fed. The centre is
    // worked out before the first frame, so the item pointer is not needed once drawing starts.
    void click_print() {
        const auto* it = print_button();
        ASSERT_NE(it, nullptr);
        const ImVec2 at((it->rect.min.x + it->rect.max.x) / 2, (it->rect.min.y + it->rect.max.y) / 2);
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = at;
        frame();
        io.MouseDown[0] = true;
        frame({gui::event::Button{at.x, at.y, gui::PointerButton::Primary, true, {}}});
        io.MouseDown[0] = false;
        frame({gui::event::Button{at.x, at.y, gui::PointerButton::Primary, false, {}}});
        // The release may have closed the view; only an open one gets another frame to show the
        // outcome.
        if (app.backstage) frame();
    }
};

TEST_F(PrintPage, AFailedPreviewHasNothingToPrint) {
    open(Page::Print);
    ASSERT_TRUE(app.backstage->print.preview);
    // Only the second half of the pair is swapped. The first stays as it was, and the next frame
    // shows the empty preview instead of fetching a new one.
    app.backstage->print.preview->second = backstage::Preview();  // as "file.printPreview" failing leaves it
    frame();
    EXPECT_TRUE(shows("Nothing to print."));
    EXPECT_FALSE(shows("Next page"));
}

TEST_F(PrintPage, PagesAreBrowsedOneByOne) {
    sheet().set_value(0, 0, Value::from("first"));
    // Rows count from zero here, so this is cell A201, the end of the range in the last caption.
    sheet().set_value(200, 0, Value::from("far down"));
    open(Page::Print);
    ASSERT_TRUE(shows("Page 1 of 2")) << "the blank pages between are left out";
    EXPECT_FALSE(item("Previous page")->enabled);
    EXPECT_TRUE(item("Next page")->enabled);
    click("Next page");
    EXPECT_EQ(app.backstage->print.page, 1u);
    EXPECT_TRUE(item("Previous page")->enabled);

    app.backstage->print.page = 99;  // as if the preview shrank under it
    frame();
    // The page out of range is brought back while drawing; that it is above 0 shows it went to the
    // last page and not to the first.
    const auto last = app.backstage->print.page;
    EXPECT_FALSE(item("Next page")->enabled) << "the last page shows";
    EXPECT_GT(last, 0u);

    click("Fit Sheet on One Page", "check");
    // Fitting to one page changes the page list, so browsing starts over instead of staying on a
    // page that is gone.
    EXPECT_EQ(app.backstage->print.page, 0u);
    EXPECT_TRUE(shows("Page 1 of 1"));
    EXPECT_FALSE(item("Previous page")->enabled);
    EXPECT_FALSE(item("Next page")->enabled);
    EXPECT_TRUE(shows("Sheet1 · A1:A201")) << "the caption names the page";
}

TEST_F(PrintPage, ThePrintButtonFollowsTheSpooler) {
    std::size_t jobs = 0;
    // Stands in for the spooler: it counts the jobs and returns a receiver on which no result is
    // ever sent. It holds jobs by reference, so that counter has to outlive the service.
    app.services.print_submit = [&](std::vector<std::uint8_t>, orlith_ui::printing::Settings) {
        ++jobs;
        auto [sender, receiver] = orlith_core::channel<orlith_ui::printing::JobResult>();
        // The move is needed because a name from a structured binding is not moved implicitly on
        // return.
        return std::move(receiver);
    };
    sheet().set_value(0, 0, Value::from("x"));
    open(Page::Print);
    // A spooler alone does not enable the button; it takes a listed printer too, which the next
    // lines add.
    EXPECT_FALSE(print_button()->enabled) << "no printer listed";

    app.printing.printers = {{"Office", true}};
    app.printing.printer = "Office";
    frame();
    EXPECT_TRUE(print_button()->enabled);
    click_print();
    EXPECT_EQ(jobs, 1u);
    EXPECT_TRUE(app.backstage) << "the status line shows how the job goes";
    ASSERT_FALSE(commands().empty());
    EXPECT_EQ(std::get<1>(commands().back()), "file.print");
    EXPECT_EQ(std::get<2>(commands().back()), (json{{"sheets", "active"}}));

    // An empty function means there is no spooler. The button can still be pressed, but the view
    // closes and a message or toast appears.
    app.services.print_submit = nullptr;
    frame();
    click_print();
    EXPECT_FALSE(app.backstage) << "no spooler: the view closes";
    EXPECT_TRUE(app.message || app.toast) << "nowhere to print is said";
}

TEST_F(PrintPage, PageSetupOpensItsDialog) {
    open(Page::Print);
    click("Page Setup…");
    ASSERT_EQ(dialogs().size(), 1u);
    EXPECT_EQ(std::get<1>(dialogs().back()), "pageSetup");
}

}  // namespace

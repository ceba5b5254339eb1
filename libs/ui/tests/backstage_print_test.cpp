#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "backstage_frames.h"
#include "imgui_context.h"
#include "orlith_ui/backstage/print_page.h"
#include "orlith_ui/theme/tokens.h"

namespace {

using nlohmann::json;
namespace gui = orlith_ui::gui;
namespace backstage = orlith_ui::backstage;
using orlith_core::value::Value;
using orlith_model::workbook::Workbook;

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
    EXPECT_FLOAT_EQ(backstage::preview_scale({}), std::min(440.0f / 612, 520.0f / 792));
}

TEST(PrintPaper, ParametersFollowTheOptions) {
    backstage::PrintOptions options;
    EXPECT_EQ(backstage::print_params(options), (json{{"sheets", "active"}}));
    options.whole_workbook = options.fit_to_page = true;
    EXPECT_EQ(backstage::print_params(options), (json{{"fitToPage", true}, {"sheets", "all"}}));
}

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
    for (int frame = 0; frame < 100; ++frame) ASSERT_EQ(pages().size(), 1u);
    EXPECT_EQ(asked.size(), 1u);

    ASSERT_TRUE(app.session.run("cell.set", {{"ref", "A1"}, {"value", "5"}}));
    pages();
    EXPECT_EQ(asked.size(), 2u) << "an edit";
    ASSERT_TRUE(app.session.run("edit.undo", json::object()));
    pages();
    EXPECT_EQ(asked.size(), 3u) << "an undo";
    doc().saved = doc().wb;
    doc().wb.make_mut().sheet_mut(0)->set_value(0, 1, Value::number(1));
    pages();
    EXPECT_EQ(asked.size(), 4u) << "a workbook replaced without an undo entry";
    options.fit_to_page = true;
    pages();
    EXPECT_EQ(asked.back(), (json{{"fitToPage", true}, {"sheets", "active"}}));
    app.session.new_workbook();
    pages();
    EXPECT_EQ(asked.size(), 6u) << "another document";
    pages();
    EXPECT_EQ(asked.size(), 6u);
}

TEST_F(PreviewCache, AFailedPreviewHasNoPages) {
    EXPECT_TRUE(backstage::preview_pages(options, doc(), [](const json&) { return json(); }).empty());
    options.whole_workbook = true;
    EXPECT_TRUE(backstage::preview_pages(options, doc(), [](const json&) { return json{{"pageList", 3}}; }).empty());
}

// Paints one page of a workbook and keeps the texts it drew with their clips.
class PaintPage : public ImGuiTest {
protected:
    PaintPage() {
        headless_io(ImVec2(800, 800));
        build_font_atlas();
    }

    struct Drawn {
        std::string text;
        gui::Rect clip;
        float x;
    };

    std::vector<Drawn> paint(const json& entry, gui::Rect box = {{0, 0}, {612, 792}}) {
        gui::Painter painter({{-1000, -1000}, {5000, 5000}});
        backstage::paint_page(painter, box, entry, book, orlith_ui::theme::Tokens{}, 612);
        std::vector<Drawn> drawn;
        for (const auto& shape : painter.shapes())
            if (const auto* text = std::get_if<gui::shape::Text>(&shape.kind))
                drawn.push_back({text->text, shape.clip, text->pos.x});
        EXPECT_EQ(painter.clip(), (gui::Rect{{-1000, -1000}, {5000, 5000}})) << "the clip is given back";
        return drawn;
    }

    orlith_model::sheet::Sheet& sheet() { return *book.sheet_mut(0); }

    static json page(std::string sheet, std::string range) { return {{"sheet", sheet}, {"range", range}}; }

    Workbook book = Workbook::make();
    // Column A at scale 1: from the left margin, 64 × 0.75 points wide.
    static constexpr float A_LEFT = 0.7f * 72, A_RIGHT = A_LEFT + 48;
};

TEST_F(PaintPage, TextsRunOnOnlyWhereTheyMay) {
    struct Case {
        std::string name;
        Value a1, b1;
        float right;
    };
    const std::vector<Case> cases = {
        {"text over empty neighbours", Value::from("a long heading over the rest"), Value(), A_LEFT + 48 * 3},
        {"text next to a filled cell", Value::from("a long heading over the rest"), Value::from("x"), A_RIGHT},
        {"a number", Value::number(12), Value(), A_RIGHT},
    };
    for (const Case& c : cases) {
        sheet().set_value(0, 0, c.a1);
        sheet().set_value(0, 1, c.b1);
        const auto drawn = paint(page("Sheet1", "A1:C3"));
        ASSERT_FALSE(drawn.empty()) << c.name;
        EXPECT_NEAR(drawn[0].clip.max.x, c.right, 0.01) << c.name;
        EXPECT_NEAR(drawn[0].clip.min.x, A_LEFT, 0.01) << c.name;
    }
    EXPECT_GT(paint(page("Sheet1", "A1:C3"))[0].x, A_LEFT + 1) << "a number sits at the right";
}

TEST_F(PaintPage, OnlyANamedSheetAndARangePaint) {
    sheet().set_value(0, 0, Value::from("hello"));
    const std::vector<std::pair<json, std::size_t>> cases = {
        {page("SHEET1", "A1:B2"), 1}, {page("Gone", "A1:B2"), 0}, {page("Sheet1", "nowhere"), 0},
        {json::array(), 0},           {json{{"sheet", "Sheet1"}}, 0},
    };
    for (const auto& [entry, texts] : cases) EXPECT_EQ(paint(entry).size(), texts) << entry.dump();
}

TEST_F(PaintPage, APageDrawsAtMost201RowsBy61Columns) {
    sheet().default_row_height = 0.1f;
    sheet().default_col_width = 0.1f;
    for (std::uint32_t r = 0; r < 210; ++r)
        for (std::uint32_t c = 0; c < 70; ++c) sheet().set_value(r, c, Value::number(1));
    EXPECT_EQ(paint(page("Sheet1", "A1:BZ300")).size(), 201u * 61u);
}

TEST_F(PaintPage, HiddenRowsAndWideMarginsLeaveNoTrace) {
    sheet().set_value(0, 0, Value::from("top"));
    sheet().set_value(1, 0, Value::from("hidden"));
    sheet().set_value(2, 0, Value::from("below"));
    sheet().rows.make_mut()[1].hidden = true;
    const auto drawn = paint(page("Sheet1", "A1:A3"));
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[1].text, "below");
    EXPECT_NEAR(drawn[1].clip.min.y, drawn[0].clip.max.y, 0.01) << "the hidden row takes no room";

    sheet().print.margins = {std::nanf(""), 3, 5, 5, 0, 0};
    EXPECT_TRUE(paint(page("Sheet1", "A1:A3"), {{0, 0}, {612, 400}}).empty()) << "no printable area";
}

// The Print page; its square button shares the label of the navigation's item.
class PrintPage : public BackstageFrames {
protected:
    const orlith_ui::dialogs::Item* print_button() const {
        const orlith_ui::dialogs::Item* last = nullptr;
        for (const auto& it : app.backstage->items)
            if (it.label == "Print" && it.role == "button") last = &it;
        return last;
    }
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
        if (app.backstage) frame();
    }
};

TEST_F(PrintPage, AFailedPreviewHasNothingToPrint) {
    open(Page::Print);
    ASSERT_TRUE(app.backstage->print.preview);
    app.backstage->print.preview->second = json();  // as "file.printPreview" failing leaves it
    frame();
    EXPECT_TRUE(shows("Nothing to print."));
    EXPECT_FALSE(shows("Next page"));
}

TEST_F(PrintPage, PagesAreBrowsedOneByOne) {
    sheet().set_value(0, 0, Value::from("first"));
    sheet().set_value(200, 0, Value::from("far down"));
    open(Page::Print);
    ASSERT_TRUE(shows("Page 1 of 4") || shows("Page 1 of 3") || shows("Page 1 of 5")) << "several pages";
    EXPECT_FALSE(item("Previous page")->enabled);
    EXPECT_TRUE(item("Next page")->enabled);
    click("Next page");
    EXPECT_EQ(app.backstage->print.page, 1u);
    EXPECT_TRUE(item("Previous page")->enabled);

    app.backstage->print.page = 99;  // as if the preview shrank under it
    frame();
    const auto last = app.backstage->print.page;
    EXPECT_FALSE(item("Next page")->enabled) << "the last page shows";
    EXPECT_GT(last, 0u);

    click("Fit Sheet on One Page", "check");
    EXPECT_EQ(app.backstage->print.page, 0u);
    EXPECT_TRUE(shows("Page 1 of 1"));
    EXPECT_FALSE(item("Previous page")->enabled);
    EXPECT_FALSE(item("Next page")->enabled);
    EXPECT_TRUE(shows("Sheet1 · A1:A201")) << "the caption names the page";
}

TEST_F(PrintPage, ThePrintButtonFollowsTheSpooler) {
    std::size_t jobs = 0;
    app.services.print_submit = [&](std::vector<std::uint8_t>, orlith_ui::printing::Settings) {
        ++jobs;
        auto [sender, receiver] = orlith_core::channel<orlith_ui::printing::JobResult>();
        return std::move(receiver);
    };
    sheet().set_value(0, 0, Value::from("x"));
    open(Page::Print);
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

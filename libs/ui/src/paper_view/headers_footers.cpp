/*
 * Paints the header and footer texts of the visible pages and works out which band a point lies
 * in. paint_headers_footers builds a BandPainter for one pass; it visits the pages, picks each
 * band's text by page kind, expands it and draws up to three sections. section_rects lays out the
 * boxes that both this painter and the in-place editor use, so text, outlines and fields line up.
 * band_at goes the other way, from a point to a band, and feeds hover and clicks. The band open in
 * app.hf_edit is left out here because the editor draws it.
 */
#include "orlith_ui/paper_view/headers_footers.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "orlith_core/utf8.h"
#include "orlith_pages/header_footer.h"
#include "orlith_ui/gui/response.h"
#include "orlith_ui/i18n/language.h"
#include "orlith_ui/paper_view/axis.h"
#include "orlith_ui/paper_view/hf_edit.h"
#include "orlith_ui/paper_view/pages.h"
#include "orlith_ui/sheet_app.h"

namespace orlith_ui::paper_view {

namespace {

namespace pages = orlith_pages;

constexpr float BOX_INSET = 3;  // points above and below the section boxes
constexpr float LINE_SPACING = 1.2f;
constexpr float DEFAULT_SIZE = 10;  // points on paper
constexpr gui::Rgba HOVER_OUTLINE = gui::Rgba::opaque(0xB9B9B9);
constexpr gui::Rgba HINT = gui::Rgba::opaque(0x787878);

bool any_text(const orlith_model::features::PrintSettings& p) {
    return !(p.header.empty() && p.footer.empty() && p.even_header.empty() && p.even_footer.empty() &&
             p.first_header.empty() && p.first_footer.empty());
}

class BandPainter {
public:
    // hover_ is settled once here, so all pages of a pass compare against the same band; without a
    // pointer nothing is hovered.
    BandPainter(const SheetApp& app, gui::Painter& painter, const grid::Geo& geo,
                const orlith_model::workbook::Workbook& book, std::size_t sheet_index,
                const orlith_model::sheet::Sheet& sheet, std::optional<gui::Vec2> pointer)
        : app_(app), painter_(painter), geo_(geo), sheet_index_(sheet_index), sheet_(sheet),
          across_(Axis::across(geo)), down_(Axis::down(geo)), data_(DataPages::of(**geo.page)),
          hover_(pointer ? band_at(geo, *pointer) : std::nullopt) {
        // The context may stay unfilled here: sections() runs only for a non-empty band text, and
        // that text is one of the six strings any_text looks at.
        if (!any_text(sheet.print)) return;
        const auto [date, time] = pages::hf_date_time(book);
        const auto* doc = app.session.active_doc();
        context_ = {.sheet = sheet.name,
                    .file = doc != nullptr ? doc->display_title() : std::string(),
                    .path = doc != nullptr && doc->path ? doc->path->string() : std::string(),
                    .date = date,
                    .time = time,
                    .pages = data_.count()};
    }

    void paint() {
        visit_pages(geo_, across_, down_, MAX_VISITED_PAGES, [&](std::size_t r, std::size_t c) { page(r, c); });
    }

private:
    void page(std::size_t r, std::size_t c) {
        const double left = across_.page_start(c), top = down_.page_start(r);
        const gui::Rect paper{{across_.screen(left), down_.screen(top)},
                              {across_.screen(left + across_.paper), down_.screen(top + down_.paper)}};
        if (!gui::overlap(paper, painter_.clip())) return;
        const std::size_t number = page_number(r, c, data_);
        // The kind selects the set of texts: 0 the ordinary ones, 1 those for even pages, 2 those
        // for the first page.
        const std::uint32_t kind =
            page_kind(number, sheet_.print.different_first, sheet_.print.different_odd_even);
        for (const bool footer : {false, true}) band(r, c, number, kind, footer, paper);
    }

    void band(std::size_t r, std::size_t c, std::size_t number, std::uint32_t kind, bool footer, gui::Rect paper) {
        // All four of sheet, page row, page column and band must match, so the same header on the
        // other pages keeps being painted during an edit.
        const HfEdit* edit = app_.hf_edit ? &*app_.hf_edit : nullptr;
        if (edit != nullptr && edit->sheet == sheet_index_ && edit->page_row == r && edit->page_col == c &&
            edit->footer == footer)
            return;
        const std::array<gui::Rect, 3> boxes = section_rects(geo_, r, c, footer);
        const bool hovered = hover_ && hover_->page_row == r && hover_->page_col == c && hover_->footer == footer;
        if (hovered)
            for (const gui::Rect& box : boxes) painter_.rect(box, std::nullopt, HOVER_OUTLINE, 1);
        const std::string& text = band_text(sheet_.print, kind, footer);
        if (!text.empty()) {
            // A page outside the data range shows no text, yet the return below still applies: its
            // band is not empty, so the hint to add one would mislead.
            if (data_.holds(r, c)) sections(text, number, footer, boxes, paper);
            return;
        }
        if (!hovered) return;
        painter_.text({.pos = {(boxes[1].min.x + boxes[1].max.x) / 2, (boxes[1].min.y + boxes[1].max.y) / 2},
                       .text = std::string(i18n::current().tr(footer ? "Add footer" : "Add header")),
                       .font = {"ui", hf_ui_size(geo_.scale)},
                       .color = HINT,
                       .anchor = {0.5f, 0.5f}});
    }

    void sections(const std::string& text, std::size_t number, bool footer, const std::array<gui::Rect, 3>& boxes,
                  gui::Rect paper) {
        // The page number is the one field that changes between calls; the rest of the context
        // holds for the whole pass.
        context_.page = number;
        const pages::HfSections expanded = pages::expand_header_footer(text, context_);
        const auto [header_margin, footer_margin] = (*geo_.page)->hf_margins;
        for (std::size_t i = 0; i < expanded.size(); ++i) {
            const pages::HfSection& section = expanded[i];
            if (orlith_core::utf8::trim(section.text).empty()) continue;
            // A section without a size of its own takes 10 points; sizes from the text are held to
            // 1 to 72 points.
            const float points = std::clamp(section.size.value_or(DEFAULT_SIZE), 1.0f, 72.0f);
            // Points become units of 96 to the inch: 10 points at scale 1 give 10 * 96 / 72 =
            // 13.33, the same size hf_ui_size gives the editor.
            const float size = std::clamp(points * 96 / 72 * geo_.scale, 4.0f, 120.0f);
            const float line = size * LINE_SPACING;
            std::vector<std::string_view> lines;
            // Splits at line feeds and keeps empty lines, so a trailing feed still adds a line of
            // height. On the last line feed is npos, and substr cuts the oversized count to the
            // end of the text.
            for (std::size_t from = 0;;) {
                const std::size_t feed = section.text.find('\n', from);
                lines.push_back(std::string_view(section.text).substr(from, feed - from));
                if (feed == std::string::npos) break;
                from = feed + 1;
            }
            // Headers grow down from their margin, footers grow up so that the last line ends at
            // theirs. Two footer lines at size 13.33 are 16 high each, so the first starts 32
            // above the footer margin.
            float y = footer ? paper.max.y - static_cast<float>(footer_margin * geo_.scale) -
                                   static_cast<float>(lines.size()) * line
                             : paper.min.y + static_cast<float>(header_margin * geo_.scale);
            // The sections hang on the left edge, the middle and the right edge of their boxes;
            // the anchor below must match, or the text would run out of its side.
            const float x = i == 0 ? boxes[i].min.x : i == 1 ? (boxes[i].min.x + boxes[i].max.x) / 2 : boxes[i].max.x;
            const float anchor = i == 0 ? 0.0f : i == 1 ? 0.5f : 1.0f;
            for (std::string_view each : lines) {
                painter_.text({.pos = {x, y},
                               .text = std::string(each),
                               .font = {section.bold ? "ui-bold" : "ui", size},
                               .color = gui::BLACK,
                               .anchor = {anchor, 0}});
                y += line;
            }
        }
    }

    const SheetApp& app_;
    gui::Painter& painter_;
    const grid::Geo& geo_;
    std::size_t sheet_index_;
    const orlith_model::sheet::Sheet& sheet_;
    Axis across_, down_;
    DataPages data_;
    std::optional<BandAt> hover_;
    pages::HfContext context_;
};

}  // namespace

// 13.333 is 10 points at 96 units to the inch, the default size of painted text, so a text keeps
// its size when its editor opens.
float hf_ui_size(float scale) noexcept { return std::clamp(13.333333f * scale, 4.0f, 120.0f); }

std::array<gui::Rect, 3> section_rects(const grid::Geo& geo, std::size_t page_row, std::size_t page_col,
                                       bool footer) {
    const Axis across = Axis::across(geo), down = Axis::down(geo);
    const double page_top = down.page_start(page_row);
    // The boxes fill the page's top margin for a header and its bottom margin for a footer.
    const double top = footer ? page_top + down.paper - down.margin_after : page_top;
    const double bottom = footer ? page_top + down.paper : page_top + down.margin_before;
    // Divided by the scale because the boxes are computed before scaling; on screen the inset
    // stays 3 at any zoom.
    const double inset = BOX_INSET / geo.scale;
    // The height is at least 1, so a margin thinner than both insets still gives a valid box: a
    // margin of 4 at scale 1 would otherwise give 4 - 6 = -2.
    const double box_top = top + inset, box_bottom = box_top + std::max(bottom - top - 2 * inset, 1.0);
    // At least 3 in all, so each box is at least 1 wide even when the side margins use up the
    // paper. section_at divides the same width by three; the two must change together, or clicks
    // would open the neighbouring section.
    const double width = std::max(across.paper - across.margin_before - across.margin_after, 3.0);
    const double left = across.page_start(page_col) + across.margin_before;
    std::array<gui::Rect, 3> boxes;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const double from = left + width / 3 * static_cast<double>(i);
        boxes[i] = {{across.screen(from), down.screen(box_top)},
                    {across.screen(from + width / 3), down.screen(box_bottom)}};
    }
    return boxes;
}

// Expects a point in sheet order, so callers mirror it first in right-to-left sheets. Gives
// nothing for points between the bands.
std::optional<BandAt> band_at(const grid::Geo& geo, gui::Vec2 point) {
    if (!geo.page || !gui::contains(geo.cells, point)) return std::nullopt;
    const Axis across = Axis::across(geo), down = Axis::down(geo);
    if (across.pages == 0 || down.pages == 0) return std::nullopt;
    const double x = across.plane(point.x), y = down.plane(point.y);
    const std::size_t col = across.page_at(x), row = down.page_at(y);
    const double left = across.page_start(col), top = down.page_start(row);
    // The nearest page may not contain the point, which can lie in a gap beside the paper. The far
    // edges are exclusive.
    if (x < left || x >= left + across.paper || y < top || y >= top + down.paper) return std::nullopt;
    // The header is tested first and wins where tall margins overlap. With paper 100 high and
    // margins of 10, y = 9 is the header, 10 to below 90 is neither, and 90 is the footer.
    if (y < top + down.margin_before) return BandAt{row, col, false};
    if (y >= top + down.paper - down.margin_after) return BandAt{row, col, true};
    return std::nullopt;
}

void paint_headers_footers(const SheetApp& app, gui::Painter& painter, const grid::Geo& geo,
                           const orlith_model::workbook::Workbook& book, std::size_t sheet_index,
                           const orlith_model::sheet::Sheet& sheet, std::optional<gui::Vec2> pointer) {
    // BandPainter dereferences geo.page in its constructor, so this test has to come first.
    if (!geo.page || app.session.active_doc() == nullptr) return;
    BandPainter(app, painter, geo, book, sheet_index, sheet, pointer).paint();
}

}  // namespace orlith_ui::paper_view

/*
 * Paints laid-out sheets onto PDF pages. render_pages_into walks the layouts, numbers the pages
 * through the whole document and hands each paintable one to paint_page as a PageJob. paint_page
 * puts the repeated titles and the page's own band side by side as up to four blocks, then adds
 * objects, headings, and header and footer. The public functions differ in what they return: the
 * document, its pages with marks kept, or the finished file with a page count.
 */
#include "orlith_pages/render.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <tuple>
#include <string>
#include <utility>

#include "line_sizes.h"
#include "orlith_pages/cell_source.h"
#include "orlith_pages/header_footer.h"
#include "orlith_pages/objects.h"
#include "orlith_pages/paint_cells.h"
#include "orlith_model/sheet/workbook.h"
#include "page_marks.h"

namespace orlith_pages {

namespace {

using orlith_model::sheet::Sheet;
using orlith_model::workbook::Workbook;

// In points. split_bands puts the same floor under the printable length, so centring works from
// the same space when the margins take nearly the whole paper.
constexpr float MIN_PRINTABLE = 36;

// The print titles above (or left of) the band, when they start before it, then the band.
std::vector<Band> segments(const std::optional<Band>& titles, Band band) {
    std::vector<Band> out;
    if (titles && titles->first < band.first)
        out.emplace_back(titles->first, std::min(band.first - 1, titles->second));
    out.push_back(band);
    return out;
}

// Sheet pixels of the lines of all segments.
double total_size(const orlith_model::features::LineMap& lines, double default_size, const std::vector<Band>& segs) {
    double total = 0;
    for (const Band& seg : segs) {
        LineSizes sizes(lines, seg.first, default_size);
        // Ends on equality, so even the largest line number cannot wrap the counter. It needs
        // first not to exceed second.
        for (std::uint32_t line = seg.first;; ++line) {
            total += sizes.at(line);
            if (line == seg.second) break;
        }
    }
    return total;
}

// Content larger than the printable length gets offset 0 and so starts at the margin instead of
// before it.
float centring(bool on, float printable, float content) { return on ? std::max(0.0f, (printable - content) / 2) : 0; }

// The edges are page positions in points, already scaled. Like block_height, this needs at least
// one edge.
float block_width(const Block& b) { return b.col_edges.back() - b.col_edges.front(); }
float block_height(const Block& b) { return b.row_edges.back() - b.row_edges.front(); }

void draw_gridlines(orlith_pdf::Page& page, const Block& block) {
    const float width = gridline_width(block.scale);
    const float top = block.row_edges.front(), bottom = block.row_edges.back();
    const float left = block.col_edges.front(), right = block.col_edges.back();
    for (const float x : block.col_edges) page.stroke_line_dashed(GRIDLINE_COLOR, {}, x, top, x, bottom, width);
    for (const float y : block.row_edges) page.stroke_line_dashed(GRIDLINE_COLOR, {}, left, y, right, y, width);
}

// The header and footer texts of one page: the first page of a sheet, even pages, or the rest.
std::pair<const std::string*, const std::string*> hf_texts(const orlith_model::features::PrintSettings& s,
                                                           std::size_t index_in_layout, std::size_t page_number) {
    // The first page wins over the even-page rule. It is counted within the sheet's layout,
    // whereas odd and even follow the number in the whole document.
    if (index_in_layout == 0 && s.different_first) return {&s.first_header, &s.first_footer};
    if (s.different_odd_even && page_number % 2 == 0) return {&s.even_header, &s.even_footer};
    return {&s.header, &s.footer};
}

// What stays fixed while one page is painted. It owns nothing, so the book, layout, cell source
// and cf must outlive it; cf is null when the sheet has no conditional formats.
struct PageJob {
    const Workbook& book;
    const SheetLayout& layout;
    const Sheet& sheet;
    const CellSource& cells;
    CondLooks* cf;
    Band rows;
    Band cols;
};

// Measures the content for centring before drawing, then paints cells, objects, the heading corner
// and the header and footer in that order, so later parts lie over earlier ones.
void paint_page(orlith_pdf::PdfDoc& doc, const PageJob& job, const HfContext& context, std::size_t index) {
    const SheetLayout& layout = job.layout;
    const Sheet& sheet = job.sheet;
    const auto& settings = layout.settings;
    // Points per sheet pixel: at scale 1 a column of 64 pixels takes 48 points.
    const float k = 0.75f * layout.scale;
    const auto [paper_w, paper_h] = layout.page_size;
    const auto& m = layout.page_margins;

    const std::vector<Band> row_segs = segments(layout.repeat_rows, job.rows);
    const std::vector<Band> col_segs = segments(layout.repeat_cols, job.cols);
    // Titles and headings count too, so the page is centred as a whole and not just its body.
    const float content_w =
        static_cast<float>((layout.heading_width + total_size(*sheet.cols, sheet.default_col_width, col_segs)) * k);
    const float content_h =
        static_cast<float>((layout.heading_height + total_size(*sheet.rows, sheet.default_row_height, row_segs)) * k);
    const float off_x = centring(settings.center_h, std::max(MIN_PRINTABLE, paper_w - m[0] - m[1]), content_w);
    const float off_y = centring(settings.center_v, std::max(MIN_PRINTABLE, paper_h - m[2] - m[3]), content_h);

    orlith_pdf::Page& page = doc.add_page(paper_w, paper_h);
    const HeadingFrame frame{m[0] + off_x, m[2] + off_y, layout.heading_width * k, layout.heading_height * k,
                             layout.scale};

    std::optional<Block> body;
    float y = frame.top + frame.height;
    for (std::size_t r = 0; r < row_segs.size(); ++r) {
        float x = frame.left + frame.width;
        float seg_height = 0;
        for (std::size_t c = 0; c < col_segs.size(); ++c) {
            auto block = Block::make(job.book, layout.sheet, row_segs[r], col_segs[c], x, y, layout.scale, job.cells);
            // A missing block leaves x where it was, so the next one takes its place.
            if (!block) continue;
            const float w = block_width(*block), h = block_height(*block);
            if (w > 0 && h > 0) {
                // The clip keeps cell content out of the neighbouring blocks. Save and restore
                // must stay paired, or the clip would also cut the headings drawn next.
                page.save();
                page.clip_rect(x, y, w, h);
                if (settings.gridlines) draw_gridlines(page, *block);
                draw_block(page, *block, settings.gridlines, job.cf);
                page.restore();
            }
            // Column headings go with the top segment and row headings with the left one, so
            // titles and band share one strip of headings on each side.
            if (settings.headings && r == 0) draw_column_headings(page, *block, frame);
            if (settings.headings && c == 0) draw_row_headings(page, *block, frame);
            x += w;
            // Blocks in this row of segments show the same sheet rows, so the height of the last
            // one made serves for all.
            seg_height = h;
            // The last segment both ways is the page's own band, without titles. The block is
            // moved from here, so nothing after this may use it.
            if (r + 1 == row_segs.size() && c + 1 == col_segs.size()) body = std::move(block);
        }
        y += seg_height;
    }

    // Objects wait until the cells of all blocks are painted, so that no cell covers them. The
    // clip to the body keeps them off the repeated titles.
    if (body) {
        page.save();
        page.clip_rect(body->col_edges.front(), body->row_edges.front(), block_width(*body), block_height(*body));
        draw_objects(page, *body);
        page.restore();
    }
    if (settings.headings) draw_corner_box(page, frame);

    const auto [header, footer] = hf_texts(settings, index, context.page);
    draw_header_footer(page, layout, *header, *footer, context);
}

void render_pages_into(orlith_pdf::PdfDoc& doc, const Workbook& book, const std::vector<SheetLayout>& layouts,
                 std::string_view title, std::string_view path, const CellSource& cells) {
    // The workbook's own title goes first in the document info, while headers and footers still
    // get the given title as the file name.
    doc.info.title = book.props.title.empty() ? std::string(title) : book.props.title;
    doc.info.author = book.props.author;

    HfContext context;
    context.file = std::string(title);
    context.path = std::string(path);
    std::tie(context.date, context.time) = hf_date_time(book);
    // The total must be known before the first page is painted, since a header or footer may show
    // it.
    for (const SheetLayout& layout : layouts) context.pages += layout.pages.size();

    std::size_t counter = 0;
    for (const SheetLayout& layout : layouts) {
        const Sheet* sheet = book.sheet(layout.sheet);
        if (!sheet) continue;
        // Made once per sheet and shared by its pages, and only when the sheet has conditional
        // formats.
        std::unique_ptr<CondLooks> cache;
        if (!sheet->cond_formats.empty()) cache = cells.cond_looks();
        context.sheet = sheet->name;
        for (std::size_t i = 0; i < layout.pages.size(); ++i) {
            // Counted before the band check, so a page skipped there still uses up its number.
            context.page = ++counter;
            // A page is a pair of indexes into row_bands and col_bands.
            const auto [row_band, col_band] = layout.pages[i];
            if (row_band >= layout.row_bands.size() || col_band >= layout.col_bands.size()) continue;
            const PageJob job{book, layout, *sheet, cells, cache.get(), layout.row_bands[row_band],
                              layout.col_bands[col_band]};
            paint_page(doc, job, context, i);
        }
    }
}

}  // namespace

orlith_pdf::PdfDoc render_document(const Workbook& book, const std::vector<SheetLayout>& layouts,
                                   std::string_view title, std::string_view path, const CellSource& cells) {
    orlith_pdf::PdfDoc doc;
    render_pages_into(doc, book, layouts, title, path, cells);
    return doc;
}

std::vector<orlith_pdf::Page> render_marks(const Workbook& book, const std::vector<SheetLayout>& layouts,
                                           std::string_view title, std::string_view path, const CellSource& cells) {
    orlith_pdf::PdfDoc doc;
    // Set before any page is added, so it holds for all of them.
    doc.keep_marks = true;
    render_pages_into(doc, book, layouts, title, path, cells);
    return {std::make_move_iterator(doc.pages.begin()), std::make_move_iterator(doc.pages.end())};
}

RenderedPdf render_pdf(const Workbook& book, const std::vector<SheetLayout>& layouts, std::string_view title,
                       std::string_view path, const CellSource& cells) {
    orlith_pdf::PdfDoc doc = render_document(book, layouts, title, path, cells);
    // A document without pages is finished with one blank page.
    const std::size_t pages = std::max<std::size_t>(doc.pages.size(), 1);
    // finish consumes the document, which is why the page count is taken beforehand.
    return RenderedPdf{std::move(doc).finish(), pages};
}

}  // namespace orlith_pages

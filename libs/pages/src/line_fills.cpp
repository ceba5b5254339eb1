/*
 * Paints the background of styled rows and columns where no stored cell, merged range or table
 * covers them. For each styled line it collects the blocked stretches, takes the gaps between
 * them, and hands those to Runs, which joins matching gaps on neighbouring lines into one
 * rectangle. Rows go first, and their indexes are then blocked for the columns, so the two passes
 * never paint the same spot.
 */
#include "line_fills.h"

#include <algorithm>
#include <cstdint>
#include <functional>

#include "orlith_pages/look.h"
#include "orlith_model/sheet/workbook.h"

namespace orlith_pages {

namespace {

using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;

// An inclusive run of line indexes.
struct Span {
    std::uint32_t first = 0, last = 0;
};

// The parts of first..last that no blocked span covers.
std::vector<Span> free_spans(std::vector<Span> blocked, std::uint32_t first, std::uint32_t last) {
    // With 0 to 9 and blocked spans 2-3 and 3-5, the result is 0-1 and 6-9. Blocked spans must lie
    // inside first..last, since one starting beyond last would stretch a gap past the end.
    std::ranges::sort(blocked, {}, &Span::first);
    std::vector<Span> out;
    // Held in 64 bits because b.last + 1 could wrap to 0 and reopen lines already covered.
    std::uint64_t next = first;
    for (const Span& b : blocked) {
        if (b.first > next) out.push_back(Span{static_cast<std::uint32_t>(next), b.first - 1});
        // The maximum stops a short span nested in a longer one from moving next backwards.
        next = std::max<std::uint64_t>(next, std::uint64_t{b.last} + 1);
    }
    if (next <= last) out.push_back(Span{static_cast<std::uint32_t>(next), last});
    return out;
}

// Adds the part of start..end inside first..last, when they meet.
void block_span(std::vector<Span>& out, std::uint32_t start, std::uint32_t end, std::uint32_t first,
                std::uint32_t last) {
    if (start <= last && end >= first) out.push_back(Span{std::max(start, first), std::min(end, last)});
}

// Lines of spans joined into rectangles: a span continues the previous line's
// rectangle when it covers the same cells in the same colour.
class Runs {
public:
    // A rectangle still growing: across is its extent along the line, from and to are the first
    // and last lines it covers.
    struct Run {
        Span across;
        orlith_pdf::Rgb color;
        std::uint32_t from = 0, to = 0;  // lines
    };
    using Emit = std::function<void(const Run&)>;

    explicit Runs(Emit emit) : emit_(std::move(emit)) {}

    // Spans in ascending order, lines in ascending order.
    void line(std::uint32_t index, const std::vector<Span>& spans, orlith_pdf::Rgb color) {
        std::vector<Run> next;
        next.reserve(spans.size());
        std::size_t at = 0;
        for (const Span& span : spans) {
            // Open runs and new spans are both sorted by start, so one pass pairs them. A run that
            // starts before the current span has no partner left and is finished.
            for (; at < open_.size() && open_[at].across.first < span.first; ++at) emit_(open_[at]);
            if (at < open_.size() && continues(open_[at], span, color, index)) {
                next.push_back(open_[at++]);
                next.back().to = index;
            } else {
                // An open run with the same start but another end or colour stays at this
                // position, and is emitted by the loop above on the next span or by the one below.
                next.push_back(Run{span, color, index, index});
            }
        }
        for (; at < open_.size(); ++at) emit_(open_[at]);
        open_ = std::move(next);
    }

    void finish() {
        // Runs that reach the last line are emitted only here, so leaving out this call would lose
        // them.
        for (const Run& run : open_) emit_(run);
        open_.clear();
    }

private:
    static bool continues(const Run& run, const Span& span, orlith_pdf::Rgb color, std::uint32_t index) {
        // Lines without a fill are never passed in, so the index check is what keeps a run from
        // bridging them.
        return run.across.first == span.first && run.across.last == span.last && run.color == color &&
               std::uint64_t{run.to} + 1 == index;
    }

    Emit emit_;
    std::vector<Run> open_;
};

std::optional<orlith_pdf::Rgb> line_fill(const orlith_model::workbook::Workbook& book,
                                         orlith_model::style::StyleId style) {
    const auto fill = flat_fill(book, book.styles.get(style).fill);
    if (!fill) return std::nullopt;
    return to_pdf(*fill);
}

void fill(orlith_pdf::Page& page, orlith_pdf::Rgb color, float x1, float y1, float x2, float y2) {
    page.fill_rect(color, x1, y1, x2 - x1, y2 - y1);
}

}  // namespace

void fill_line_styles(orlith_pdf::Page& page, const Block& block, const std::vector<RangeRef>& merges) {
    const auto& book = *block.workbook;
    const auto& sheet = *block.sheet;

    std::vector<Span> styled_rows;
    Runs rows([&](const Runs::Run& run) {
        // The edge after the last column or row is the start of the next one, hence the + 1.
        fill(page, run.color, block.col_x(run.across.first), block.row_y(run.from), block.col_x(run.across.last + 1),
             block.row_y(run.to + 1));
    });
    for (auto it = sheet.rows->lower_bound(block.first_row); it != sheet.rows->end() && it->first <= block.last_row;
         ++it) {
        if (!it->second.style) continue;
        const std::uint32_t row = it->first;
        // Recorded before the colour is looked up: a row whose style has no fill still keeps
        // column fills out.
        styled_rows.push_back(Span{row, row});
        const auto color = line_fill(book, *it->second.style);
        if (!color) continue;
        std::vector<Span> blocked;
        for (const auto entry : sheet.cells.row(row, block.first_col, block.last_col))
            blocked.push_back(Span{entry.col, entry.col});
        auto around = [&](const RangeRef& range) {
            if (range.start.row <= row && row <= range.end.row)
                block_span(blocked, range.start.col, range.end.col, block.first_col, block.last_col);
        };
        for (const RangeRef& merge : merges) around(merge);
        for (const auto& table : sheet.tables) around(table.range);
        rows.line(row, free_spans(std::move(blocked), block.first_col, block.last_col), *color);
    }
    rows.finish();

    Runs cols([&](const Runs::Run& run) {
        // Here the roles turn round: across holds rows, and from and to are columns.
        fill(page, run.color, block.col_x(run.from), block.row_y(run.across.first), block.col_x(run.to + 1),
             block.row_y(run.across.last + 1));
    });
    for (auto it = sheet.cols->lower_bound(block.first_col); it != sheet.cols->end() && it->first <= block.last_col;
         ++it) {
        if (!it->second.style) continue;
        const auto color = line_fill(book, *it->second.style);
        if (!color) continue;
        const std::uint32_t col = it->first;
        // Each column starts from a fresh copy, as its own cells, merges and tables are added to
        // it.
        std::vector<Span> blocked = styled_rows;
        for (const auto entry : sheet.cells.iter_range(RangeRef{{block.first_row, col}, {block.last_row, col}}))
            blocked.push_back(Span{entry.pos.row, entry.pos.row});
        auto around = [&](const RangeRef& range) {
            if (range.start.col <= col && col <= range.end.col)
                block_span(blocked, range.start.row, range.end.row, block.first_row, block.last_row);
        };
        for (const RangeRef& merge : merges) around(merge);
        for (const auto& table : sheet.tables) around(table.range);
        cols.line(col, free_spans(std::move(blocked), block.first_row, block.last_row), *color);
    }
    cols.finish();
}

}  // namespace orlith_pages

#include "orlith_model/doc/store.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <numeric>
#include <span>
#include <string>
#include <vector>

namespace orlith_model::store {
namespace {

namespace oj = orlith_core::json;

constexpr std::uint32_t ROW_COUNT = 1048576;
constexpr std::uint32_t COL_COUNT = 16384;

// What one store read gathers: every row in text order and each band's share
// of them. Rows are filed into bands only once all are read.
struct RowCollector {
    struct BandSpan {
        std::uint64_t key;
        std::size_t begin;
        std::size_t end;
    };
    std::vector<RowPiece> rows;
    std::vector<BandSpan> bands;
    // One row's cells as read, before they move into an exact-capacity row.
    std::vector<std::uint32_t> cols;
    std::vector<Cell> cells;
};

// The "rows" of a band: written from `written`, read into `collector`.
struct RowMap {
    std::uint32_t key = 0;
    const std::vector<Row>* written = nullptr;
    RowCollector* collector = nullptr;
};

struct BandForm {
    RowMap rows;
};

// The "bands" of a store: written from `written`, read into `collector`.
struct BandMap {
    std::span<const BandSlot> written;
    RowCollector* collector = nullptr;
};

struct StoreForm {
    BandMap bands;
    std::uint64_t len = 0;
};

}  // namespace
}  // namespace orlith_model::store

namespace orlith_core::json {

template <>
struct Codec<orlith_model::store::RowMap> {
    static void write(Sink& sink, const orlith_model::store::RowMap& map);
    static void read(Source& source, orlith_model::store::RowMap& map);
};

template <>
struct Codec<orlith_model::store::BandMap> {
    static void write(Sink& sink, const orlith_model::store::BandMap& map);
    static void read(Source& source, orlith_model::store::BandMap& map);
};

template <>
struct Record<orlith_model::store::BandForm> {
    static constexpr std::string_view name = "Band";
    static constexpr FieldOps fields[] = {field<&orlith_model::store::BandForm::rows>("rows")};
};

template <>
struct Record<orlith_model::store::StoreForm> {
    static constexpr std::string_view name = "CellStore";
    static constexpr FieldOps fields[] = {
        field<&orlith_model::store::StoreForm::bands>("bands"),
        field<&orlith_model::store::StoreForm::len>("len"),
    };
};

}  // namespace orlith_core::json

namespace orlith_model::store {
namespace {

void write_number_key(oj::Sink& sink, std::uint32_t number) {
    char text[10];
    const char* end = std::to_chars(text, text + sizeof text, number).ptr;
    sink.key(std::string_view(text, static_cast<std::size_t>(end - text)));
}

// The next key of a row or column map, which must lie inside the sheet.
bool next_position_key(oj::Source& source, std::uint32_t count, std::string_view what, std::uint32_t& key) {
    std::uint64_t read = 0;
    if (!source.next_number_key(std::numeric_limits<std::uint32_t>::max(), "u32", read)) return false;
    if (read >= count)
        source.fail("invalid value: integer `" + std::to_string(read) + "`, expected " + std::string(what) +
                    " below " + std::to_string(count));
    key = static_cast<std::uint32_t>(read);
    return true;
}

void expect_map(oj::Source& source) {
    if (source.peek() != oj::Kind::Object) source.invalid_type("a map");
    source.begin_object();
}

// Of cells read with repeated or descending columns, the last one given for
// each column, in column order.
void keep_last_by_col(std::vector<std::uint32_t>& cols, std::vector<Cell>& cells) {
    std::vector<std::size_t> order(cols.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return cols[a] < cols[b]; });
    std::vector<std::uint32_t> kept_cols;
    std::vector<Cell> kept_cells;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i + 1 < order.size() && cols[order[i + 1]] == cols[order[i]]) continue;
        kept_cols.push_back(cols[order[i]]);
        kept_cells.push_back(std::move(cells[order[i]]));
    }
    cols = std::move(kept_cols);
    cells = std::move(kept_cells);
}

// Moves the row just read into the collector with exact capacity, blank cells
// left out. An emptied row is kept for now: it still replaces an earlier one.
void finish_row(RowCollector& c, std::uint32_t row, bool ascending) {
    if (!ascending) keep_last_by_col(c.cols, c.cells);
    const auto kept = static_cast<std::size_t>(
        std::count_if(c.cells.begin(), c.cells.end(), [](const Cell& cell) { return !cell.is_blank(); }));
    Row& out = c.rows.emplace_back(RowPiece{row, Row(row)}).cells;
    out.reserve(kept);
    for (std::size_t i = 0; i < c.cells.size(); ++i) {
        if (!c.cells[i].is_blank()) out.push_back(c.cols[i], std::move(c.cells[i]));
    }
}

void read_row(oj::Source& source, RowCollector& c, std::uint32_t row) {
    expect_map(source);
    c.cols.clear();
    c.cells.clear();
    bool ascending = true;
    std::uint32_t col = 0;
    while (next_position_key(source, COL_COUNT, "a column", col)) {
        if (!c.cols.empty() && col <= c.cols.back()) ascending = false;
        c.cols.push_back(col);
        oj::Codec<Cell>::read(source, c.cells.emplace_back());
    }
    finish_row(c, row, ascending);
}

// Compacting in place: a vector moved onto itself would come out empty.
void move_down(std::vector<RowPiece>& rows, std::size_t from, std::size_t to) {
    if (from != to) rows[to] = std::move(rows[from]);
}

// Of bands given more than once, the rows of all but the last are dropped.
void drop_replaced_bands(RowCollector& c) {
    const auto& bands = c.bands;
    const bool ascending =
        std::adjacent_find(bands.begin(), bands.end(), [](const auto& a, const auto& b) { return a.key >= b.key; }) ==
        bands.end();
    if (ascending) return;
    std::vector<std::size_t> order(bands.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return bands[a].key < bands[b].key; });
    std::vector<bool> keep(c.rows.size(), true);
    for (std::size_t i = 0; i + 1 < order.size(); ++i) {
        if (bands[order[i]].key != bands[order[i + 1]].key) continue;
        const auto& replaced = bands[order[i]];
        std::fill(keep.begin() + static_cast<std::ptrdiff_t>(replaced.begin),
                  keep.begin() + static_cast<std::ptrdiff_t>(replaced.end), false);
    }
    std::size_t out = 0;
    for (std::size_t i = 0; i < c.rows.size(); ++i)
        if (keep[i]) move_down(c.rows, i, out++);
    c.rows.resize(out);
}

// Rows in ascending order, the last given of each row number kept.
void order_rows(std::vector<RowPiece>& rows) {
    const bool ascending = std::adjacent_find(rows.begin(), rows.end(), [](const RowPiece& a, const RowPiece& b) {
                               return a.row >= b.row;
                           }) == rows.end();
    if (ascending) return;
    std::stable_sort(rows.begin(), rows.end(), [](const RowPiece& a, const RowPiece& b) { return a.row < b.row; });
    std::size_t out = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i + 1 < rows.size() && rows[i + 1].row == rows[i].row) continue;
        move_down(rows, i, out++);
    }
    rows.resize(out);
}

// Files the rows under their bands, leaving out empty rows, and counts the cells.
CellStore build_store(RowCollector c) {
    drop_replaced_bands(c);
    order_rows(c.rows);
    std::vector<BandSlot> slots;
    std::uint64_t len = 0;
    auto row = c.rows.begin();
    while (row != c.rows.end()) {
        const std::uint32_t key = band_key(row->row);
        auto band_end = std::find_if(row, c.rows.end(), [&](const RowPiece& r) { return band_key(r.row) != key; });
        const auto filled = static_cast<std::size_t>(
            std::count_if(row, band_end, [](const RowPiece& r) { return !r.cells.empty(); }));
        if (filled > 0) {
            Band band;
            band.rows.reserve(filled);
            for (; row != band_end; ++row) {
                if (row->cells.empty()) continue;
                len += row->cells.size();
                band.rows.push_back(std::move(row->cells));
            }
            slots.push_back(BandSlot{key, orlith_core::Shared<Band>(std::move(band))});
        }
        row = band_end;
    }
    return CellStore::from_bands(std::move(slots), len);
}

}  // namespace
}  // namespace orlith_model::store

namespace orlith_core::json {

using orlith_model::store::BandForm;
using orlith_model::store::BandMap;
using orlith_model::store::RowMap;
using orlith_model::store::StoreForm;

void Codec<RowMap>::write(Sink& sink, const RowMap& map) {
    sink.begin_object();
    for (const auto& row : *map.written) {
        orlith_model::store::write_number_key(sink, orlith_model::store::sheet_row(map.key, row.place()));
        sink.begin_object();
        const auto cols = row.cols();
        const auto cells = row.cells();
        for (std::size_t i = 0; i < cols.size(); ++i) {
            orlith_model::store::write_number_key(sink, cols[i]);
            Codec<orlith_model::cell::Cell>::write(sink, cells[i]);
        }
        sink.end_object();
    }
    sink.end_object();
}

void Codec<RowMap>::read(Source& source, RowMap& map) {
    orlith_model::store::expect_map(source);
    std::uint32_t row = 0;
    while (orlith_model::store::next_position_key(source, orlith_model::store::ROW_COUNT, "a row", row))
        orlith_model::store::read_row(source, *map.collector, row);
}

void Codec<BandMap>::write(Sink& sink, const BandMap& map) {
    sink.begin_object();
    for (const auto& slot : map.written) {
        orlith_model::store::write_number_key(sink, slot.key);
        Codec<BandForm>::write(sink, BandForm{RowMap{slot.key, &slot.band->rows, nullptr}});
    }
    sink.end_object();
}

void Codec<BandMap>::read(Source& source, BandMap& map) {
    orlith_model::store::expect_map(source);
    auto& collector = *map.collector;
    std::uint64_t key = 0;
    while (source.next_number_key(std::numeric_limits<std::uint32_t>::max(), "u32", key)) {
        const std::size_t begin = collector.rows.size();
        BandForm band{RowMap{0, nullptr, &collector}};
        Codec<BandForm>::read(source, band);
        collector.bands.push_back({key, begin, collector.rows.size()});
    }
}

void Codec<orlith_model::cell::FormulaRef>::write(Sink& sink, const orlith_model::cell::FormulaRef& formula) {
    if (formula)
        Codec<orlith_model::cell::Formula>::write(sink, *formula);
    else
        sink.null();
}

void Codec<orlith_model::cell::FormulaRef>::read(Source& source, orlith_model::cell::FormulaRef& formula) {
    if (source.read_null()) {
        formula = {};
        return;
    }
    orlith_model::cell::Formula read;
    Codec<orlith_model::cell::Formula>::read(source, read);
    formula = orlith_model::cell::FormulaRef(std::move(read));
}

void Codec<orlith_model::store::CellStore>::write(Sink& sink, const orlith_model::store::CellStore& store) {
    Codec<StoreForm>::write(sink, StoreForm{BandMap{store.bands(), nullptr}, store.len()});
}

void Codec<orlith_model::store::CellStore>::read(Source& source, orlith_model::store::CellStore& store) {
    orlith_model::store::RowCollector collector;
    StoreForm form{BandMap{{}, &collector}, 0};
    Codec<StoreForm>::read(source, form);
    store = orlith_model::store::build_store(std::move(collector));
}

}  // namespace orlith_core::json

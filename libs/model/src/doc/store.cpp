#include "orlith_model/doc/store.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <numeric>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orlith_model::store {
namespace {

namespace oj = orlith_core::json;

constexpr std::uint32_t ROW_COUNT = 1048576;
constexpr std::uint32_t COL_COUNT = 16384;

// Reads the cells of one store. Rows stream into the builder while band and row
// keys ascend, as the writer lists them. A key out of order may repeat an
// earlier one, and a repeated band or row replaces the earlier one whole: from
// the first such key on, rows are listed until the end shows which remain.
class StoreReader {
public:
    void begin_band(std::uint64_t key);
    void begin_row(std::uint32_t row);
    void add(std::uint32_t col, Cell cell);
    CellStore finish();

private:
    // A row as listed: its cells are cells_[begin] up to the next row's begin.
    struct Listed {
        std::uint32_t row;
        std::size_t band;  // index into band_keys_
        std::size_t begin;
    };
    void start_listing();
    std::size_t listed_end(std::size_t i) const { return i + 1 < rows_.size() ? rows_[i + 1].begin : cells_.size(); }

    CellStore::Builder builder_;
    std::optional<std::uint32_t> row_;         // the row being read
    std::vector<std::uint64_t> band_keys_;     // every band as read
    std::vector<std::uint64_t> band_row_ends_;  // while in order: one past each band's last row
    bool listing_ = false;
    std::vector<Listed> rows_;
    std::vector<std::pair<std::uint32_t, Cell>> cells_;
};

// The "rows" of a band: written from `written`, read into `reader`.
struct RowMap {
    std::uint32_t key = 0;
    const std::vector<Row>* written = nullptr;
    StoreReader* reader = nullptr;
};

struct BandForm {
    RowMap rows;
};

// The "bands" of a store: written from `written`, read into `reader`.
struct BandMap {
    std::span<const BandSlot> written;
    StoreReader* reader = nullptr;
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

void read_row(oj::Source& source, StoreReader& reader) {
    expect_map(source);
    std::uint32_t col = 0;
    while (next_position_key(source, COL_COUNT, "a column", col)) {
        Cell cell;
        oj::Codec<Cell>::read(source, cell);
        reader.add(col, std::move(cell));
    }
}

void StoreReader::begin_band(std::uint64_t key) {
    if (!listing_ && !band_keys_.empty() && key <= band_keys_.back()) start_listing();
    band_keys_.push_back(key);
    if (!listing_) band_row_ends_.push_back(band_row_ends_.empty() ? 0 : band_row_ends_.back());
}

void StoreReader::begin_row(std::uint32_t row) {
    if (!listing_ && row_ && row <= *row_) start_listing();
    row_ = row;
    if (listing_)
        rows_.push_back(Listed{row, band_keys_.size() - 1, cells_.size()});
    else
        band_row_ends_.back() = std::uint64_t{row} + 1;
}

void StoreReader::add(std::uint32_t col, Cell cell) {
    if (listing_)
        cells_.emplace_back(col, std::move(cell));
    else
        builder_.append(*row_, col, std::move(cell));
}

// Lists the rows streamed so far under the bands they came in; what the
// builder made of them is what each listed: the last of each column, no blanks.
void StoreReader::start_listing() {
    listing_ = true;
    const CellStore streamed = builder_.finish();
    std::size_t band = 0;
    for (auto [pos, cell] : streamed.iter()) {
        if (rows_.empty() || rows_.back().row != pos.row) {
            while (pos.row >= band_row_ends_[band]) ++band;
            rows_.push_back(Listed{pos.row, band, cells_.size()});
        }
        cells_.emplace_back(pos.col, cell);
    }
    band_row_ends_ = {};
}

CellStore StoreReader::finish() {
    if (!listing_) return builder_.finish();
    // A band listed again later drops every row it listed.
    std::vector<std::size_t> bands(band_keys_.size());
    std::iota(bands.begin(), bands.end(), std::size_t{0});
    std::stable_sort(bands.begin(), bands.end(),
                     [&](std::size_t a, std::size_t b) { return band_keys_[a] < band_keys_[b]; });
    std::vector<bool> replaced(band_keys_.size(), false);
    for (std::size_t i = 0; i + 1 < bands.size(); ++i)
        replaced[bands[i]] = band_keys_[bands[i]] == band_keys_[bands[i + 1]];
    // Of the rows left, the last listed of each row number, in row order.
    std::vector<std::size_t> rows;
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (!replaced[rows_[i].band]) rows.push_back(i);
    std::stable_sort(rows.begin(), rows.end(),
                     [&](std::size_t a, std::size_t b) { return rows_[a].row < rows_[b].row; });
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i + 1 < rows.size() && rows_[rows[i + 1]].row == rows_[rows[i]].row) continue;
        for (std::size_t c = rows_[rows[i]].begin; c < listed_end(rows[i]); ++c)
            builder_.append(rows_[rows[i]].row, cells_[c].first, std::move(cells_[c].second));
    }
    return builder_.finish();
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
    while (orlith_model::store::next_position_key(source, orlith_model::store::ROW_COUNT, "a row", row)) {
        map.reader->begin_row(row);
        orlith_model::store::read_row(source, *map.reader);
    }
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
    std::uint64_t key = 0;
    while (source.next_number_key(std::numeric_limits<std::uint32_t>::max(), "u32", key)) {
        map.reader->begin_band(key);
        BandForm band{RowMap{0, nullptr, map.reader}};
        Codec<BandForm>::read(source, band);
    }
}

void Codec<orlith_model::cell::FormulaRef>::write(Sink& sink, const orlith_model::cell::FormulaRef& formula) {
    if (formula)
        Codec<orlith_model::cell::Formula>::write(sink, formula.formula());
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
    orlith_model::store::StoreReader reader;
    StoreForm form{BandMap{{}, &reader}, 0};
    Codec<StoreForm>::read(source, form);
    store = reader.finish();
}

}  // namespace orlith_core::json

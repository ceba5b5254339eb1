#include "test_host.h"

#include <algorithm>
#include <string>

#include "orlith_calc/eval/evaluator.h"

namespace test {

using orlith_core::value::CellError;

// Walks the store's bands and rows directly: a million-cell column is read at
// the speed the benchmarks measure the evaluator against.
template <typename F>
void TestHost::visit_cells(std::uint32_t sheet, const RangeRef& range, F&& f) {
    using orlith_model::store::BandSlot;
    const auto* s = book.sheet(sheet);
    if (!s) return;
    if (!s->spill_ranges->empty()) {
        // Spilled values live outside the store: read every position.
        for (const auto c : range.iter())
            if (!f(c.row, c.col, cell_value(sheet, c.row, c.col))) return;
        return;
    }
    const auto bands = s->cells.bands();
    const std::uint32_t first_key = orlith_model::store::band_key(range.start.row);
    const std::uint32_t last_key = orlith_model::store::band_key(range.end.row);
    auto slot = std::lower_bound(bands.begin(), bands.end(), first_key,
                                 [](const BandSlot& b, std::uint32_t key) { return b.key < key; });
    for (; slot != bands.end() && slot->key <= last_key; ++slot) {
        if (slot->first_col > range.end.col || slot->last_col < range.start.col) continue;
        for (const auto& row : slot->band->rows) {
            const std::uint32_t r = orlith_model::store::sheet_row(slot->key, row.place());
            if (r < range.start.row) continue;
            if (r > range.end.row) break;
            const auto cols = row.cols();
            const auto cells = row.cells();
            for (std::size_t i = 0; i < cols.size(); ++i) {
                if (cols[i] < range.start.col) continue;
                if (cols[i] > range.end.col) break;
                const bool go_on = cells[i].formula
                                       ? f(r, cols[i], formula_value(sheet, r, cols[i], cells[i].formula))
                                       : f(r, cols[i], cells[i].value);
                if (!go_on) return;
            }
        }
    }
}

Value TestHost::cell_value(std::uint32_t sheet, std::uint32_t row, std::uint32_t col) {
    const auto* s = book.sheet(sheet);
    if (!s) return Value::error(CellError::Ref);
    const auto* cell = s->cells.get(row, col);
    if (cell && cell->formula) return formula_value(sheet, row, col, cell->formula);
    if (cell && !cell->value.is_empty()) return cell->value;
    return s->value(row, col);
}

Value TestHost::formula_value(std::uint32_t sheet, std::uint32_t row, std::uint32_t col,
                              const orlith_model::cell::FormulaRef& formula) {
    const Key key{sheet, row, col};
    if (std::find(computing_.begin(), computing_.end(), key) != computing_.end())
        return Value::error(CellError::Circ);
    const auto tree = formula.expr_arc();
    if (!tree) return Value::error(CellError::Name);
    computing_.push_back(key);
    orlith_calc::eval::Evaluator e(*this, sheet, {row, col});
    Value v = e.value(**tree).scalar();
    computing_.pop_back();
    return v.is_empty() ? Value::number(0) : v;
}

double TestHost::random() {
    random_state_ ^= random_state_ >> 12;
    random_state_ ^= random_state_ << 25;
    random_state_ ^= random_state_ >> 27;
    return static_cast<double>((random_state_ * 0x2545F4914F6CDD1DULL) >> 11) * 0x1.0p-53;
}

std::optional<RangeRef> TestHost::spill_range(std::uint32_t sheet, std::uint32_t row, std::uint32_t col) {
    const auto* s = book.sheet(sheet);
    if (!s) return std::nullopt;
    const auto* spill = s->spill_ranges->find({row, col});
    if (!spill) return std::nullopt;
    return spill->range;
}

std::vector<Value> TestHost::range_values(std::uint32_t sheet, const RangeRef& range) {
    const std::size_t cols = std::size_t{range.end.col} - range.start.col + 1;
    std::vector<Value> out((std::size_t{range.end.row} - range.start.row + 1) * cols);
    visit_cells(sheet, range, [&](std::uint32_t row, std::uint32_t col, const Value& v) {
        out[(row - range.start.row) * cols + (col - range.start.col)] = v;
        return true;
    });
    return out;
}

std::optional<RangeRef> TestHost::used_range(std::uint32_t sheet) {
    const auto* s = book.sheet(sheet);
    return s ? s->used_range() : std::nullopt;
}

bool TestHost::visit_range(std::uint32_t sheet, const RangeRef& range, FunctionRef<bool(const Value&)> visit) {
    visit_cells(sheet, range, [&](std::uint32_t, std::uint32_t, const Value& v) { return visit(v); });
    return true;
}

Workbook fixture(orlith_core::date::DateSystem system) {
    using orlith_model::sheet::Sheet;
    Workbook book = Workbook::make();
    book.date_system = system;
    book.sheets.emplace_back(Sheet::make("Sheet2"));
    Sheet& sales = *book.sheet_mut(1);
    const char* headers[] = {"Region", "Amount", "Units"};
    const char* regions[] = {"East", "West", "North"};
    const double amounts[] = {100, 250, 75};
    orlith_model::features::Table table;
    table.id = 1;
    table.name = "Sales";
    table.range = {{0, 0}, {3, 2}};
    table.header_row = true;
    for (std::uint32_t c = 0; c < 3; ++c) {
        sales.set_value(0, c, Value::from(headers[c]));
        orlith_model::features::TableColumn column;
        column.name = headers[c];
        table.columns.push_back(std::move(column));
    }
    for (std::uint32_t r = 0; r < 3; ++r) {
        sales.set_value(r + 1, 0, Value::from(regions[r]));
        sales.set_value(r + 1, 1, Value::number(amounts[r]));
        sales.set_value(r + 1, 2, Value::number(r + 1));
    }
    sales.tables.push_back(std::move(table));
    define_name(book, "Rate", "0.1");
    return book;
}

void define_name(Workbook& book, std::string name, std::string formula, std::optional<std::uint64_t> scope) {
    orlith_model::workbook::DefinedName n;
    n.name = std::move(name);
    n.formula = std::move(formula);
    n.scope = scope;
    book.names.push_back(std::move(n));
}

}  // namespace test

/*
 * Fills the blank cells of a column by learning a text rule from its filled cells and the column
 * to its left. flash_fill gathers the unbroken block of non-empty source cells around the given
 * row, sorts its rows into examples and blanks, and passes the examples to learn. The program that
 * comes back runs on the sources of the blank rows, and its results are written to the target
 * column. Reading is finished before the sheet is taken for writing, and the return value is the
 * number of cells filled.
 */
#include <algorithm>
#include <utility>

#include "orlith_core/addr.h"
#include "orlith_engine/cmd/fill/flash.h"

namespace orlith_engine::fill {
namespace {

using orlith_core::value::Value;

// Rows the block may hold before a downward step; one more may join.
constexpr std::uint32_t MAX_BLOCK_ROWS = 1'000'000;

// An error gives its literal; a date gives its serial.
std::string cell_text(const Value& value) {
    auto text = value.to_text();
    return text ? std::move(text).value() : std::string(text.error().literal());
}

struct Blank {
    std::uint32_t row;
    std::string source;
};

}  // namespace

orlith_core::Result<std::size_t, EngineError> flash_fill(cmd::Ctx& ctx, std::size_t sheet, std::uint32_t row,
                                                         std::uint32_t col) {
    const orlith_model::sheet::Sheet* s = ctx.wb.sheet(sheet);
    if (!s || col == 0) return std::size_t{0};
    const std::uint32_t from = col - 1;

    // Each source is read once, while the block grows.
    std::vector<Value> above;
    std::uint32_t top = row;
    for (; top > 0; --top) {
        Value v = s->value(top - 1, from);
        if (v.is_empty()) break;
        above.push_back(std::move(v));
    }
    std::vector<Value> sources(above.rbegin(), above.rend());
    above = {};
    // The given row joins even when its own source is empty, so sources[i] belongs to row top + i
    // throughout.
    sources.push_back(s->value(row, from));
    for (std::uint32_t next = row + 1; next <= orlith_core::addr::MAX_ROW && sources.size() <= MAX_BLOCK_ROWS;
         ++next) {
        Value v = s->value(next, from);
        if (v.is_empty()) break;
        sources.push_back(std::move(v));
    }

    std::vector<Example> examples;
    std::vector<Blank> blanks;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const auto r = static_cast<std::uint32_t>(top + i);
        const Value target = s->value(r, col);
        if (target.is_empty()) {
            blanks.push_back({r, cell_text(sources[i])});
        } else {
            examples.push_back({cell_text(sources[i]), cell_text(target)});
        }
    }
    sources = {};
    if (examples.empty()) return std::size_t{0};
    const std::optional<Program> program = learn(examples);
    if (!program) return std::size_t{0};

    // Filled cells all take the style of the target column's cell in the block's top row.
    const orlith_model::style::StyleId style = s->style_id(top, col);
    std::vector<std::pair<std::uint32_t, std::string>> outputs;
    for (Blank& blank : blanks) {
        // A blank whose source lacks a word the program names gets no output and stays blank.
        if (std::optional<std::string> out = program->apply(blank.source)) outputs.emplace_back(blank.row, *out);
    }
    if (outputs.empty()) return std::size_t{0};

    auto target = ctx.sheet_mut(sheet);
    if (!target) return target.error();
    for (const auto& [r, text] : outputs) {
        target.value()->set_cell(r, col, orlith_model::cell::Cell{Value::from(text), {}, style});
        ctx.changed.emplace_back(sheet, orlith_core::addr::CellRef{r, col});
    }
    return outputs.size();
}

}  // namespace orlith_engine::fill

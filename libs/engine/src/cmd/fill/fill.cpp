#include "orlith_engine/cmd/fill/fill.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "letters.h"
#include "orlith_core/case_map.h"
#include "orlith_core/num.h"
#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/fill/pattern.h"
#include "orlith_formula/adjust.h"
#include "round15.h"

namespace orlith_engine::fill {
namespace {

using orlith_core::SharedStr;
using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_core::date::DateSystem;
using orlith_core::num::checked_add;
using orlith_core::num::checked_mul;
using orlith_core::num::checked_sub;
using orlith_core::value::Value;
using orlith_model::cell::Cell;
using orlith_model::cell::CellPicture;
using orlith_model::cell::Formula;
using orlith_model::cell::FormulaRef;

// The remainder of a division by a positive divisor, taken in 0 … divisor − 1.
std::int64_t non_negative_mod(std::int64_t x, std::int64_t divisor) {
    const std::int64_t r = x % divisor;
    return r < 0 ? r + divisor : r;
}

bool is_quarter_prefix(std::string_view prefix) {
    const std::string_view word = orlith_core::utf8::trim_end(prefix);
    return orlith_core::utf8::eq_ignore_ascii_case(word, "q") || orlith_core::utf8::eq_ignore_ascii_case(word, "qtr") ||
           orlith_core::utf8::eq_ignore_ascii_case(word, "quarter");
}

// The suffix with an ordinal ending ("st", "ND", …) made to fit the number.
std::string ordinal_suffix(const std::string& suffix, std::uint64_t number) {
    if (suffix.size() < 2) return suffix;
    const std::string ending{orlith_core::utf8::ascii_lower(suffix[0]), orlith_core::utf8::ascii_lower(suffix[1])};
    if (ending != "st" && ending != "nd" && ending != "rd" && ending != "th") return suffix;
    if (suffix.size() > 2) {
        std::size_t pos = 2;
        if (letters::is_alphanumeric(orlith_core::utf8::decode(suffix, pos))) return suffix;
    }
    const std::uint64_t last_two = number % 100;
    const char* fitted = "th";
    if (last_two < 11 || last_two > 13) {
        if (number % 10 == 1) fitted = "st";
        if (number % 10 == 2) fitted = "nd";
        if (number % 10 == 3) fitted = "rd";
    }
    const bool capitals = suffix[0] >= 'A' && suffix[0] <= 'Z' && suffix[1] >= 'A' && suffix[1] <= 'Z';
    std::string out = capitals ? orlith_core::utf8::ascii_uppercase(fitted) : std::string(fitted);
    out.append(suffix, 2);
    return out;
}

std::optional<std::string> text_number(const Pattern::TextNumber& p, std::int64_t n, bool forward) {
    const auto moved = checked_mul(n, p.step);
    if (!moved) return std::nullopt;
    const auto number = forward ? checked_add(p.last, *moved) : checked_sub(p.first, *moved);
    if (!number) return std::nullopt;
    const std::int64_t start = forward ? p.last : p.first;
    std::uint64_t written = 0;
    if (p.suffix.empty() && start >= 1 && start <= 4 && is_quarter_prefix(p.prefix)) {
        // ((number − 1) mod 4) + 1, without forming number − 1.
        written = static_cast<std::uint64_t>(non_negative_mod(non_negative_mod(*number, 4) + 3, 4)) + 1;
    } else {
        // The magnitude, also for the lowest 64-bit number.
        written = *number < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(*number)
                              : static_cast<std::uint64_t>(*number);
    }
    char digits[24];
    const auto length = static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, written).ptr - digits);
    std::string out = p.prefix;
    if (p.width > length) out.append(p.width - length, '0');
    out.append(digits, length);
    out += ordinal_suffix(p.suffix, written);
    return out;
}

std::optional<std::string> list_entry(const Pattern::List& p, std::int64_t n, bool forward) {
    if (p.items.empty()) return std::nullopt;
    const auto moved = checked_mul(n, p.step);
    if (!moved) return std::nullopt;
    const auto index = forward ? checked_add(static_cast<std::int64_t>(p.last), *moved)
                               : checked_sub(static_cast<std::int64_t>(p.first), *moved);
    if (!index) return std::nullopt;
    const std::string& entry =
        p.items[static_cast<std::size_t>(non_negative_mod(*index, static_cast<std::int64_t>(p.items.size())))];
    if (p.upper) return letters::to_upper(entry);
    if (!p.lower) return entry;
    std::size_t pos = 0;
    if (!entry.empty() && letters::is_upper(orlith_core::utf8::decode(entry, pos))) return entry;
    return orlith_core::case_map::lower(entry);
}

// The value a pattern gives n steps beyond the source (before it when backward).
Value pattern_value(const Pattern& pattern, std::int64_t n, bool forward, const Value& source, DateSystem system) {
    if (const auto* p = std::get_if<Pattern::Linear>(&pattern)) {
        const double x = static_cast<double>(n);
        return rounded_number(forward ? p->last + x * p->step : p->first - x * p->step);
    }
    if (const auto* p = std::get_if<Pattern::TextNumber>(&pattern)) {
        auto text = text_number(*p, n, forward);
        return text ? Value::from(*text) : source;
    }
    if (const auto* p = std::get_if<Pattern::List>(&pattern)) {
        auto text = list_entry(*p, n, forward);
        return text ? Value::from(*text) : source;
    }
    if (const auto* p = std::get_if<Pattern::Months>(&pattern)) {
        auto months = checked_mul(n, p->months);
        if (months && !forward) months = checked_sub(std::int64_t{0}, *months);
        if (!months) return source;
        const auto date = add_months_clamped(system, *months, forward ? p->last : p->first);
        return date ? rounded_number(*date) : source;
    }
    return source;
}

// The target's formula: the source's moved by the offset; text that does not
// parse stays as it is, with the source's value.
void shift_formula(const Cell& source, std::int64_t dr, std::int64_t dc, Cell& out) {
    auto tree = source.formula.expr();
    if (!tree) {
        out.formula = source.formula;
        out.value = source.value;
        return;
    }
    out.formula = FormulaRef(Formula::from_expr(orlith_formula::adjust::shift_relative(std::move(*tree), dr, dc)));
    out.value = Value();
}

struct Lane {
    std::vector<LaneCell> cells;
    std::vector<std::optional<orlith_core::Shared<CellPicture>>> pictures;
    Pattern pattern = Pattern::Repeat{};
    std::vector<Pattern> per_cell;  // empty: the lane pattern serves every cell
};

std::string_view format_code(const orlith_model::workbook::Workbook& wb, const LaneCell& at) {
    return wb.styles.get(at.cell ? at.cell->style : 0).num_fmt.code();
}

void choose_patterns(const orlith_model::workbook::Workbook& wb, const CustomLists& lists, FillMode mode, Lane& lane) {
    if (mode != FillMode::Series && mode != FillMode::Alternate) return;
    const auto& cells = lane.cells;
    Pattern detected = Pattern::detect(cells, lists, wb.date_system, format_code(wb, cells.front()));
    const bool repeat = std::holds_alternative<Pattern::Repeat>(detected);
    if (mode == FillMode::Alternate) {
        const LaneCell& only = cells.front();
        if (repeat && cells.size() == 1 && only.cell && only.cell->value.is_number() && !only.cell->formula) {
            const double x = only.cell->value.as_number();
            lane.pattern = Pattern::Linear{.last = x, .first = x, .step = 1};
        }
        return;
    }
    lane.pattern = std::move(detected);
    if (!repeat || cells.size() < 2) return;
    lane.per_cell.reserve(cells.size());
    for (const LaneCell& at : cells) {
        lane.per_cell.push_back(
            Pattern::detect(std::span<const LaneCell>(&at, 1), lists, wb.date_system, format_code(wb, at)));
    }
}

}  // namespace

orlith_core::Result<void, EngineError> fill(cmd::Ctx& ctx, std::size_t sheet, const RangeRef& source,
                                            const RangeRef& target, FillMode mode) {
    if (sheet >= ctx.wb.sheets.size()) return {};
    const CustomLists lists = ctx.wb.custom_lists;
    const DateSystem system = ctx.wb.date_system;

    const std::uint32_t source_rows = source.end.row - source.start.row + 1;
    const std::uint32_t source_cols = source.end.col - source.start.col + 1;
    const bool horizontal = target.end.row - target.start.row + 1 == source_rows &&
                            target.end.col - target.start.col + 1 != source_cols;
    // "Along" runs with the fill, "across" picks the lane.
    const auto along = [&](const CellRef& c) { return horizontal ? c.col : c.row; };
    const auto across = [&](const CellRef& c) { return horizontal ? c.row : c.col; };
    const auto cell_at = [&](std::uint32_t lane, std::uint32_t pos) {
        return horizontal ? CellRef{lane, pos} : CellRef{pos, lane};
    };
    const std::uint32_t first = along(source.start);
    const std::uint32_t last = along(source.end);
    const bool forward = along(target.end) > last || along(target.start) == first;
    const std::uint32_t count = forward ? (along(target.end) > last ? along(target.end) - last : 0)
                                        : (first > along(target.start) ? first - along(target.start) : 0);
    const std::uint32_t length = last - first + 1;

    if (count == 0) return {};
    auto obtained = ctx.sheet_mut(sheet);
    if (!obtained) return EngineError{EngineError::Message{"no such sheet"}};
    orlith_model::sheet::Sheet& s = *obtained.value();

    for (std::uint32_t lane_at = across(source.start); lane_at <= across(source.end); ++lane_at) {
        // Targets lie outside the source block, so every source is read before it could be written.
        Lane lane;
        lane.cells.reserve(length);
        for (std::uint32_t pos = first; pos <= last; ++pos) {
            const CellRef at = cell_at(lane_at, pos);
            const Cell* found = s.cells.get(at.row, at.col);
            lane.cells.push_back(LaneCell{at, found ? std::optional<Cell>(*found) : std::nullopt});
            if (!s.cell_pictures->empty() && mode != FillMode::Formats) {
                const auto picture = s.cell_pictures->find(at);
                lane.pictures.push_back(picture == s.cell_pictures->end()
                                            ? std::nullopt
                                            : std::optional<orlith_core::Shared<CellPicture>>(picture->second));
            }
        }
        choose_patterns(ctx.wb, lists, mode, lane);

        for (std::uint32_t k = 0; k < count; ++k) {
            const std::uint32_t i = forward ? k % length : length - 1 - k % length;
            const LaneCell& from = lane.cells[i];
            const CellRef at = cell_at(lane_at, forward ? last + 1 + k : first - 1 - k);
            // A row a filter hides is out of the user's sight and reach.
            if (s.is_row_filtered(at.row)) continue;
            const Cell* now = s.cells.get(at.row, at.col);
            const orlith_model::style::StyleId from_style = from.cell ? from.cell->style : 0;
            ctx.changed.emplace_back(sheet, at);
            if (mode == FillMode::Formats) {
                Cell kept = now ? *now : Cell{};
                kept.style = from_style;
                s.cells.set(at.row, at.col, std::move(kept));
                continue;
            }
            Cell out{.value = {}, .formula = {}, .style = from_style};
            if (mode == FillMode::Values) out.style = now ? now->style : 0;
            if (from.cell && from.cell->formula) {
                shift_formula(*from.cell, std::int64_t{at.row} - from.at.row, std::int64_t{at.col} - from.at.col,
                              out);
            } else {
                const Value source_value = from.cell ? from.cell->value : Value();
                const bool own = !lane.per_cell.empty();
                const std::int64_t n = own ? k / length + 1 : std::int64_t{k} + 1;
                out.value = pattern_value(own ? lane.per_cell[i] : lane.pattern, n, forward, source_value, system);
            }
            if (out.is_blank()) {
                s.remove_cell(at.row, at.col);
            } else {
                s.set_cell(at.row, at.col, std::move(out));
            }
            if (!lane.pictures.empty() && lane.pictures[i]) s.cell_pictures.make_mut()[at] = *lane.pictures[i];
        }
    }
    return {};
}

}  // namespace orlith_engine::fill

/*
 * Picks the records of a database range that meet a criteria range and can pull the numbers of one
 * field from them. select checks the arguments, resolves the field and turns each criteria row
 * below the header into an Alternative, which matching_records tests against the database rows. A
 * record passes when one alternative holds, and an alternative holds when all its conditions do.
 * Row 0 is the header in both ranges, so record numbers start at 1 and index the table directly.
 */
#include <cmath>

#include "orlith_core/cell_error.h"
#include "orlith_core/compare.h"
#include "orlith_core/num.h"
#include "orlith_core/number_text.h"
#include "orlith_core/parse.h"
#include "orlith_core/utf8.h"
#include "orlith_functions/database.h"

namespace orlith_functions::database {
namespace {

using orlith_core::value::CellError;
using orlith_core::value::Ordering;
using orlith_core::value::Value;
using criteria::Criterion;

// A position for which at() gives no value reads as a default-constructed Value. The blank is
// static because the result is a reference and must outlive the call.
const Value& cell(const Array& a, std::size_t r, std::size_t c) noexcept {
    static const Value blank;
    const Value* v = a.at(r, c);
    return v ? *v : blank;
}

bool is_ascii_bool_word(std::string_view text) noexcept {
    return orlith_core::utf8::eq_ignore_ascii_case(text, "TRUE") ||
           orlith_core::utf8::eq_ignore_ascii_case(text, "FALSE");
}

// Text that reads as an operator, number, boolean, error or explicit pattern is
// taken as written; any other text selects the values beginning with it.
Criterion criterion_of(const Value& v) {
    if (!v.is_text()) return Criterion::parse_arg_truncated(v);
    const std::string_view text = v.as_text().view();
    // The empty check comes first because front() and back() are undefined on an empty view. "Ab"
    // becomes the pattern "Ab*", while ">5" and "TRUE" stay unchanged.
    const bool as_written =
        (!text.empty() && (text.front() == '<' || text.front() == '=' || text.front() == '>' || text.back() == '*')) ||
        orlith_core::parse::parse_numeric(orlith_core::utf8::trim(text), orlith_core::date::DateSystem::D1900) ||
        is_ascii_bool_word(text) || CellError::parse(text);
    if (as_written) return Criterion::parse_text(text);
    return Criterion::parse_text(std::string(text) + "*");
}

// A header that is neither text nor a number, or that names no database column, gives nullopt,
// which holds() takes as the sign of a computed criterion.
std::optional<std::size_t> target_of(const Value& header, const Array& database) {
    if (header.is_text()) return find_column(database, header.as_text().view());
    if (header.is_number()) return find_column(database, orlith_core::value::number_to_text(header.as_number()));
    return std::nullopt;
}

std::vector<Alternative> alternatives(const Array& crit, const Array& database) {
    std::vector<Alternative> out;
    for (std::size_t r = 1; r < crit.rows; ++r) {
        Alternative alt{r, {}};
        for (std::size_t c = 0; c < crit.cols; ++c) {
            const Value& v = cell(crit, r, c);
            // Blank cells set no condition, so a wholly blank row becomes an alternative without
            // conditions, which holds for every record.
            if (v.is_empty()) continue;
            alt.conditions.push_back({c, target_of(cell(crit, 0, c), database), criterion_of(v)});
        }
        out.push_back(std::move(alt));
    }
    return out;
}

bool holds(const Alternative& alt, const Array& database, std::size_t record, Ctx& ctx) {
    for (const Condition& cond : alt.conditions) {
        // Without a target column the context works out the condition for this record, and only a
        // result equal to true passes.
        const bool ok = cond.target ? cond.criterion.matches(cell(database, record, *cond.target))
                                    : ctx.computed_criterion(alt.row, cond.column, database, record) == true;
        if (!ok) return false;
    }
    return true;
}

ErrorOr<std::optional<std::size_t>> field_of(const Value& arg, const Array& database) {
    const Value& f = util::top_left(arg);
    switch (f.kind()) {
    case Value::Kind::Empty: return std::optional<std::size_t>();
    case Value::Kind::Number: {
        const double n = std::trunc(f.as_number());
        // 2.9 was truncated to 2 and becomes index 1 below. The negated test also turns away NaN,
        // for which every ordered comparison is false.
        if (!(n >= 1) || n > static_cast<double>(database.cols)) return CellError::Value;
        return std::optional(orlith_core::num::saturating_cast<std::size_t>(n) - 1);
    }
    case Value::Kind::Text: {
        const auto column = find_column(database, f.as_text().view());
        if (!column) return CellError::Value;
        return std::optional(*column);
    }
    case Value::Kind::Error: return f.as_error();
    default: return CellError::Value;
    }
}

}  // namespace

// Of several matching headers the leftmost wins. Text headers are trimmed and go through
// compare_text; a number header matches by its text form, so 2020 is found under the name "2020".
std::optional<std::size_t> find_column(const Array& database, std::string_view name) {
    name = orlith_core::utf8::trim(name);
    for (std::size_t c = 0; c < database.cols; ++c) {
        const Value& h = cell(database, 0, c);
        if (h.is_text() && orlith_core::value::compare_text(orlith_core::utf8::trim(h.as_text().view()), name) ==
                               Ordering::Equal)
            return c;
        if (h.is_number() && orlith_core::value::number_to_text(h.as_number()) == name) return c;
    }
    return std::nullopt;
}

std::vector<std::size_t> matching_records(std::span<const Alternative> alternatives, const Array& database,
                                          Ctx& ctx) {
    std::vector<std::size_t> out;
    for (std::size_t record = 1; record < database.rows; ++record) {
        // A criteria range with no rows below its header restricts nothing, so every record
        // matches. Otherwise the loop stops at the first alternative that holds, which lists a
        // record once at most.
        bool matched = alternatives.empty();
        for (std::size_t i = 0; !matched && i < alternatives.size(); ++i)
            matched = holds(alternatives[i], database, record, ctx);
        if (matched) out.push_back(record);
    }
    return out;
}

ErrorOr<Selection> select(std::span<const Arg> args, Ctx& ctx) {
    if (args.size() < 3) return CellError::Value;
    if (args[0].value.is_error()) return args[0].value.as_error();
    if (args[2].value.is_error()) return args[2].value.as_error();
    util::ArrayArg table = util::as_array(args[0].value);
    const util::ArrayArg crit = util::as_array(args[2].value);
    ErrorOr<std::optional<std::size_t>> field = field_of(args[1].value, *table);
    if (!field) return field.error();
    // The records must be gathered before the table is moved into the Selection, since both steps
    // read it.
    std::vector<std::size_t> records = matching_records(alternatives(*crit, *table), *table, ctx);
    return Selection{field.value(), std::move(records), std::move(table)};
}

ErrorOr<std::vector<double>> field_numbers(std::span<const Arg> args, Ctx& ctx) {
    ErrorOr<Selection> sel = select(args, ctx);
    if (!sel) return sel.error();
    const Selection& s = sel.value();
    if (!s.field) return CellError::Value;
    std::vector<double> out;
    for (std::size_t record : s.records) {
        const Value& v = cell(*s.table, record, *s.field);
        // Cells that are not numbers are skipped without an error, so the result can be shorter
        // than the record list, or empty.
        if (v.is_number()) out.push_back(v.as_number());
    }
    return out;
}

}  // namespace orlith_functions::database

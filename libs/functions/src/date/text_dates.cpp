#include <cmath>

#include "date/rows.h"
#include "orlith_core/parse.h"

// DATEVALUE and TIMEVALUE: date and time text read as if typed into a cell.
namespace orlith_functions::date {
namespace {

bool has_any(std::string_view code, std::string_view letters) {
    return code.find_first_of(letters) != std::string_view::npos;
}

}  // namespace

ErrorOr<ParsedText> parsed_text(std::span<const Arg> args, Ctx& ctx) {
    if (args.empty()) return CellError::Value;
    const Value v = args[0].value.scalar();
    if (v.is_error()) return v.as_error();
    if (!v.is_text()) return CellError::Value;
    const orlith_core::parse::Parsed parsed = orlith_core::parse::parse_input(v.as_text().view(), ctx.date_system());
    // Number formats never hold d, h or y; date and time formats always do.
    if (!parsed.value.is_number() || !parsed.code || !has_any(*parsed.code, "dhy")) return CellError::Value;
    return ParsedText{parsed.value.as_number(), *parsed.code};
}

Value datevalue_row(std::span<const Arg> args, Ctx& ctx) {
    ErrorOr<ParsedText> p = parsed_text(args, ctx);
    if (!p) return finish_number(p.error());
    if (!has_any(p.value().code, "dy")) return finish_number(CellError::Value);
    return finish_number(std::floor(p.value().number));
}

Value timevalue_row(std::span<const Arg> args, Ctx& ctx) {
    ErrorOr<ParsedText> p = parsed_text(args, ctx);
    if (!p) return finish_number(p.error());
    const double x = p.value().number;
    return finish_number(x - std::floor(x));
}

}  // namespace orlith_functions::date

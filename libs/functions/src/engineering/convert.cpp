/*
 * Converts a number from one named unit to another. convert_value reads the number and both names,
 * resolves each name to a table row and a prefix multiplier, and demands that the two rows share a
 * category. Temperatures have offsets and so pass through kelvin; other categories need just a
 * ratio of factors.
 */
#include <limits>
#include <optional>

#include "engineering/rows.h"
#include "orlith_functions/units.h"

namespace orlith_functions::engineering {

using orlith_core::value::CellError;

// Each formula runs in the order written, so results match the table of scales.
double to_kelvin(std::string_view unit, double x) noexcept {
    if (unit == "C") return x + 273.15;
    if (unit == "F") return (x - 32) * 5 / 9 + 273.15;
    if (unit == "K") return x;
    if (unit == "Rank") return x * 5 / 9;
    if (unit == "Reau") return x * 1.25 + 273.15;
    return std::numeric_limits<double>::quiet_NaN();
}

double from_kelvin(std::string_view unit, double k) noexcept {
    if (unit == "C") return k - 273.15;
    if (unit == "F") return (k - 273.15) * 9 / 5 + 32;
    if (unit == "K") return k;
    if (unit == "Rank") return k * 9 / 5;
    if (unit == "Reau") return (k - 273.15) / 1.25;
    return std::numeric_limits<double>::quiet_NaN();
}

namespace {

ErrorOr<Value> convert_value(std::span<const Arg> args) {
    const ErrorOr<double> number = util::num(args, 0);
    if (!number) return number.error();
    const ErrorOr<util::SharedStr> from_text = util::text(args, 1);
    if (!from_text) return from_text.error();
    const ErrorOr<util::SharedStr> to_text = util::text(args, 2);
    if (!to_text) return to_text.error();
    const std::optional<Resolved> from = resolve(from_text.value().view());
    if (!from) return CellError::NA;
    const std::optional<Resolved> to = resolve(to_text.value().view());
    if (!to) return CellError::NA;
    if (from->unit->category != to->unit->category) return CellError::NA;
    const double x = number.value();
    if (from->unit->category == UnitCategory::Temperature) {
        // Aliases must become main names here, because the kelvin functions compare against "C"
        // and not "cel".
        const std::string_view f = from->unit->main_name();
        const std::string_view t = to->unit->main_name();
        // The same unit returns x untouched, since a trip through kelvin could round it.
        if (f == t && from->multiplier == to->multiplier) return Value::number(x);
        // For 68 F to C, 36 * 5 / 9 + 273.15 is 293.15 K, which gives 20.
        return Value::number(from_kelvin(t, to_kelvin(f, x * from->multiplier)) / to->multiplier);
    }
    // For 1 km to mi this is 1000 * (1 * 1) / (1 * 1609.344), about 0.621.
    return Value::number(from->multiplier * (x * from->unit->factor) / (to->multiplier * to->unit->factor));
}

}  // namespace

Value convert(std::span<const Arg> args, Ctx&) { return util::finish(convert_value(args)); }

}  // namespace orlith_functions::engineering

/*
 * Turns one source value into a pivot item, paired with a key that decides which values share that
 * item. The value's kind picks the path: a number may first be reduced to a date part, text is
 * case-folded, and booleans, errors and blanks get a fixed label. Keys start with a letter for
 * their path, so the number 1 and the text "1" stay apart, and the rank records the kind from 0
 * for numbers to 4 for blanks.
 */
#include <array>
#include <bit>
#include <charconv>
#include <optional>
#include <string>

#include "orlith_core/case_map.h"
#include "orlith_engine/display.h"
#include "orlith_engine/pivot/items.h"
#include "orlith_functions/util.h"
#include "orlith_model/sheet/workbook.h"
#include "orlith_numfmt/format_value.h"

namespace orlith_engine::pivot {
namespace {

constexpr std::array<std::string_view, 12> MONTHS = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

struct DatePart {
    std::string label;
    // Distinct for each part of one grouping, because the item's key is built from it.
    double number = 0;
};

// The one date part a grouped field shows; none for a number that is no date.
std::optional<DatePart> date_part(DateSystem system, double x, PivotDateGroup group) {
    const auto date = orlith_core::date::datetime_from_serial(system, x);
    if (!date || date->month < 1 || date->month > 12) return std::nullopt;
    const std::string_view month = MONTHS[static_cast<std::size_t>(date->month - 1)];
    switch (group) {
        case PivotDateGroup::Years: return DatePart{std::to_string(date->year), double(date->year)};
        case PivotDateGroup::Quarters: {
            // Integer division: May gives (5 - 1) / 3 + 1 = 2.
            const int quarter = (date->month - 1) / 3 + 1;
            return DatePart{"Qtr" + std::to_string(quarter), double(quarter)};
        }
        case PivotDateGroup::Months: return DatePart{std::string(month), double(date->month)};
        case PivotDateGroup::Days:
            // Month * 100 + day rises in calendar order: 3 March is "3-Mar" with 303, 1 April has
            // 401. The year is left out, so the same day of two years gives one item.
            return DatePart{std::to_string(date->day) + "-" + std::string(month),
                            double(date->month * 100 + date->day)};
        case PivotDateGroup::None: break;
    }
    return std::nullopt;
}

std::string shortest(double x) {
    char digits[32];
    // Without a precision, to_chars writes the fewest digits that read back as the same double; 32
    // characters are enough for any of them.
    const auto end = std::to_chars(digits, digits + sizeof digits, x).ptr;
    return std::string(digits, end);
}

std::pair<std::string, Item> number_item(DateSystem system, const Value& value, PivotDateGroup group,
                                         std::string_view code, std::size_t first_row) {
    const double x = value.as_number();
    if (group != PivotDateGroup::None) {
        // A number with no date part falls through and becomes a plain number item, even in a
        // grouped field.
        if (auto part = date_part(system, x, group)) {
            // A grouped item holds its label as a text value and is not marked as a number; only
            // `number` keeps the date part as a figure.
            Item item{.label = std::move(part->label), .folded = {}, .value = {}, .number = part->number,
                      .first_row = first_row, .is_number = false, .rank = 0};
            item.folded = orlith_core::case_map::lower(item.label);
            item.value = Value::from(item.label);
            return {"g" + shortest(part->number), std::move(item)};
        }
    }
    Item item{.label = orlith_numfmt::format_value(value, display::parsed(code), system).text, .folded = {},
              .value = value, .number = x, .first_row = first_row, .is_number = true, .rank = 0};
    item.folded = orlith_core::case_map::lower(item.label);
    // The key is the exact bit pattern, not the label: 1.2 and 1.4 both show as 1 under the code
    // "0" but remain two items.
    return {"n" + std::to_string(std::bit_cast<std::uint64_t>(x)), std::move(item)};
}

// An item whose label is fixed by its kind: booleans, errors and the blank.
std::pair<std::string, Item> fixed_item(char letter, std::string_view label, Value value, double number,
                                        std::uint8_t rank, std::size_t first_row) {
    Item item{.label = std::string(label), .folded = orlith_core::case_map::lower(label), .value = std::move(value),
              .number = number, .first_row = first_row, .is_number = false, .rank = rank};
    // Blanks all share the key "b"; the others append the label, as in "lTRUE", so each error
    // literal gets its own item.
    return {letter == 'b' ? std::string("b") : letter + std::string(label), std::move(item)};
}

}  // namespace

std::pair<std::string, Item> make_item(DateSystem system, const Value& value, PivotDateGroup group,
                                       std::string_view code, std::size_t first_row) {
    const Value& v = orlith_functions::util::top_left(value);
    switch (v.kind()) {
        case Value::Kind::Number: return number_item(system, v, group, code, first_row);
        case Value::Kind::Text: {
            // East and EAST share a key, while the label keeps the spelling of the value passed
            // in. Empty text gets the key "t", so it is not merged with the blanks.
            std::string folded = orlith_core::case_map::lower(v.as_text().view());
            Item item{.label = v.as_text().str(), .folded = folded, .value = v, .number = 0, .first_row = first_row,
                      .is_number = false, .rank = 1};
            return {"t" + std::move(folded), std::move(item)};
        }
        case Value::Kind::Bool: {
            const bool b = v.as_bool();
            return fixed_item('l', b ? "TRUE" : "FALSE", v, b ? 1 : 0, 2, first_row);
        }
        case Value::Kind::Error: return fixed_item('e', v.as_error().literal(), v, 0, 3, first_row);
        case Value::Kind::Empty:
        case Value::Kind::Array: break;
    }
    return fixed_item('b', "(blank)", Value::from("(blank)"), 0, 4, first_row);
}

std::string item_label(const Workbook& wb, const Value& value, PivotDateGroup group, std::string_view code) {
    // The label doesn't depend on the first row, so 0 will do.
    return make_item(wb.date_system, value, group, code, 0).second.label;
}

}  // namespace orlith_engine::pivot

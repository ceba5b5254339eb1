/*
 * Builds the item labels of a date group. The list starts with an item for dates before the range
 * and ends with one for dates after it, with the years, quarters, months or days in between, so
 * the first real item has index 1.
 */
#include <array>
#include <string_view>

#include "orlith_core/number_text.h"
#include "orlith_xlsx/pivot/cache.h"

namespace orlith_xlsx::pivot {

using orlith_model::features::PivotDateGroup;

namespace {

constexpr std::array<std::string_view, 12> MONTHS = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Every day a year can have, so one list serves leap and common years.
constexpr std::array<int, 12> MONTH_DAYS = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
// Used when the start serial has no calendar date.
constexpr int FIRST_YEAR = 1900;

// 3/5/2024
std::string date_label(orlith_core::date::DateSystem system, double serial) {
    const auto dt = orlith_core::date::datetime_from_serial(system, serial);
    if (!dt) return orlith_core::value::number_to_text(serial);
    return std::to_string(dt->month) + "/" + std::to_string(dt->day) + "/" + std::to_string(dt->year);
}

void add_years(std::vector<std::string>& out, orlith_core::date::DateSystem system, double start, double end) {
    const auto first = orlith_core::date::datetime_from_serial(system, start);
    const int first_year = first ? first->year : FIRST_YEAR;
    // The end is exclusive: with an end of 1/1/2025, end - 1 falls on 12/31/2024 and 2024 is the
    // last year listed.
    const auto last = orlith_core::date::datetime_from_serial(system, end - 1);
    // An end without a date, or one before the first year, still leaves a single year in the list.
    const int last_year = last && last->year >= first_year ? last->year : first_year;
    for (int year = first_year; year <= last_year; ++year) out.push_back(std::to_string(year));
}

}  // namespace

std::vector<std::string> group_items(orlith_core::date::DateSystem system, PivotDateGroup by, double start,
                                     double end) {
    std::vector<std::string> out;
    out.push_back("<" + date_label(system, start));
    switch (by) {
    case PivotDateGroup::Years: add_years(out, system, start, end); break;
    case PivotDateGroup::Quarters:
        for (int q = 1; q <= 4; ++q) out.push_back("Qtr" + std::to_string(q));
        break;
    case PivotDateGroup::Months:
        for (const std::string_view month : MONTHS) out.emplace_back(month);
        break;
    case PivotDateGroup::None:
    case PivotDateGroup::Days:
        // Gives 366 labels, 1-Jan to 31-Dec. 29-Feb has index 31 + 29 = 60 in every year, so later
        // days never shift; with both end items the list holds 368.
        for (std::size_t m = 0; m < MONTHS.size(); ++m)
            for (int day = 1; day <= MONTH_DAYS[m]; ++day) out.push_back(std::to_string(day) + "-" + std::string(MONTHS[m]));
        break;
    }
    out.push_back(">" + date_label(system, end));
    return out;
}

}  // namespace orlith_xlsx::pivot

/*
 * Describes the date functions as a constant table that ties each name to its argument kinds, help
 * texts, argument limits and row function. specs() hands the table out as a span, and a call then
 * runs through the function pointer stored in the row.
 */
#include <cstdint>

#include "date/rows.h"

namespace orlith_functions::date {
namespace {

// Shared by rows that take from zero to three arguments, so its single entry does not pair one to
// one with them.
constexpr std::uint8_t K1[] = {LIFTED};
// Here the entries follow the argument order: two single arguments, then the holidays as WHOLE.
constexpr std::uint8_t DATES_THEN_LIST[] = {LIFTED, LIFTED, WHOLE};
// The weekend argument adds a LIFTED entry, which moves the holidays to fourth place.
constexpr std::uint8_t INTL_THEN_LIST[] = {LIFTED, LIFTED, LIFTED, WHOLE};

// Every row below carries this category.
constexpr Category DT = Category::DateTime;

// Fields are set by position, so their order must follow FnSpec. The two numbers are the fewest
// and most arguments, and they must agree with the brackets in the signature and with what the row
// function reads: yearfrac looks at its basis only when exactly three arguments arrive, so a
// higher maximum would make it ignore one. NOW and TODAY, which take no arguments and read the
// context's now_serial(), are the only rows that set the last flag.
constexpr FnSpec SPECS[] = {
    {"DATE", K1, "DATE(year, month, day)", "Builds a date serial number from a year, month and day.", 3, 3, date_row,
     DT},
    {"TIME", K1, "TIME(hour, minute, second)",
     "Builds a time (a fraction of a day) from hours, minutes and seconds.", 3, 3, time_row, DT},
    {"YEAR", K1, "YEAR(serial_number)", "Returns the year of a date.", 1, 1, year_row, DT},
    {"MONTH", K1, "MONTH(serial_number)", "Returns the month (1-12) of a date.", 1, 1, month_row, DT},
    {"DAY", K1, "DAY(serial_number)", "Returns the day of the month of a date.", 1, 1, day_row, DT},
    {"HOUR", K1, "HOUR(serial_number)", "Returns the hour (0-23) of a time.", 1, 1, hour_row, DT},
    {"MINUTE", K1, "MINUTE(serial_number)", "Returns the minute (0-59) of a time.", 1, 1, minute_row, DT},
    {"SECOND", K1, "SECOND(serial_number)", "Returns the second (0-59) of a time.", 1, 1, second_row, DT},
    {"NOW", K1, "NOW()", "Returns the current date and time.", 0, 0, now_row, DT, true},
    {"TODAY", K1, "TODAY()", "Returns the current date.", 0, 0, today_row, DT, true},
    {"WEEKDAY", K1, "WEEKDAY(serial_number, [return_type])", "Returns the day of the week of a date as a number.", 1,
     2, weekday_row, DT},
    {"WEEKNUM", K1, "WEEKNUM(serial_number, [return_type])", "Returns the week number of a date within its year.", 1,
     2, weeknum_row, DT},
    {"ISOWEEKNUM", K1, "ISOWEEKNUM(date)", "Returns the ISO 8601 week number of a date.", 1, 1, isoweeknum_row, DT},
    {"EDATE", K1, "EDATE(start_date, months)", "Returns the date a number of months before or after a date.", 2, 2,
     edate_row, DT},
    {"EOMONTH", K1, "EOMONTH(start_date, months)", "Returns the last day of the month a number of months away.", 2,
     2, eomonth_row, DT},
    {"DATEDIF", K1, "DATEDIF(start_date, end_date, unit)",
     "Counts whole years, months or days between two dates. unit: Y, M, D, MD, YM or YD.", 3, 3, datedif_row, DT},
    {"DATEVALUE", K1, "DATEVALUE(date_text)", "Converts a date written as text into a date serial number.", 1, 1,
     datevalue_row, DT},
    {"TIMEVALUE", K1, "TIMEVALUE(time_text)", "Converts a time written as text into a fraction of a day.", 1, 1,
     timevalue_row, DT},
    {"DAYS", K1, "DAYS(end_date, start_date)", "Returns the number of days between two dates.", 2, 2, days_row, DT},
    {"DAYS360", K1, "DAYS360(start_date, end_date, [method])",
     "Counts days between two dates on a 360-day year (US or European method).", 2, 3, days360_row, DT},
    {"NETWORKDAYS", DATES_THEN_LIST, "NETWORKDAYS(start_date, end_date, [holidays])",
     "Counts working days (Monday to Friday) between two dates, excluding holidays.", 2, 3, networkdays_row, DT},
    {"NETWORKDAYS.INTL", INTL_THEN_LIST, "NETWORKDAYS.INTL(start_date, end_date, [weekend], [holidays])",
     "Counts working days between two dates with a custom weekend, excluding holidays.", 2, 4, networkdays_intl_row,
     DT},
    {"WORKDAY", DATES_THEN_LIST, "WORKDAY(start_date, days, [holidays])",
     "Returns the date a number of working days before or after a date.", 2, 3, workday_row, DT},
    {"WORKDAY.INTL", INTL_THEN_LIST, "WORKDAY.INTL(start_date, days, [weekend], [holidays])",
     "Returns the date a number of working days away with a custom weekend.", 2, 4, workday_intl_row, DT},
    {"YEARFRAC", K1, "YEARFRAC(start_date, end_date, [basis])",
     "Returns the fraction of a year between two dates under a day-count basis.", 2, 3, yearfrac_row, DT},
};

}  // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const FnSpec> specs() { return SPECS; }

}  // namespace orlith_functions::date

/*
 * Turns the workbook's clock serial into the text an inserted date or time begins with, by keeping
 * one part of the number and formatting it under the workbook's date system.
 */
#include <cmath>

#include "orlith_engine/display.h"
#include "orlith_numfmt/format_value.h"
#include "orlith_ui/keymap/keymap.h"

namespace orlith_ui::keymap {

namespace {

std::string shown(double serial, std::string_view code, const orlith_model::workbook::Workbook& workbook) {
    return orlith_numfmt::format_value(orlith_core::value::Value::number(serial),
                                       orlith_engine::display::parsed(code), workbook.date_system)
        .text;
}

}  // namespace

std::string today_text(const orlith_model::workbook::Workbook& workbook) {
    return shown(std::floor(clock_serial(workbook)), "m/d/yyyy", workbook);
}

std::string time_text(const orlith_model::workbook::Workbook& workbook) {
    // The fraction is the time of day: 45000.75 leaves 0.75, shown as 6:00 PM.
    const double serial = clock_serial(workbook);
    return shown(serial - std::trunc(serial), "h:mm AM/PM", workbook);
}

}  // namespace orlith_ui::keymap

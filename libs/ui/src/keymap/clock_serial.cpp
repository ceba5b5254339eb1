#include "orlith_core/clock.h"
#include "orlith_ui/keymap/keymap.h"

namespace orlith_ui::keymap {

namespace {

// Days from 1900-01-00 to 1904-01-01 in serial numbers.
constexpr double DAYS_1900_TO_1904 = 1462;

}  // namespace

// The local clock, as TODAY and NOW read it, so the date typed matches the one they show.
double clock_serial(const orlith_model::workbook::Workbook& workbook) {
    const double serial = orlith_core::date::now_serial();
    return workbook.date_system == orlith_core::date::DateSystem::D1904 ? serial - DAYS_1900_TO_1904 : serial;
}

}  // namespace orlith_ui::keymap

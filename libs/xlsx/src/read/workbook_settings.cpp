#include <algorithm>
#include <cmath>

#include "orlith_xlsx/sheet_read/password.h"
#include "steps.h"

// The workbook part's own settings: date system, calculation and structure protection.
namespace orlith_xlsx::read {

namespace wb = orlith_model::workbook;

void read_workbook_settings(Ctx& ctx, const xml::El& root, Workbook& book) {
    if (const xml::El* pr = root.child("workbookPr"); pr != nullptr && pr->attr_bool("date1904") == true) {
        ctx.date1904 = true;
        book.date_system = ctx.date_system();
    }

    if (const xml::El* calc = root.child("calcPr")) {
        const auto mode = calc->attr("calcMode");
        book.calc.mode = mode == "autoNoTable" ? wb::CalcMode::AutomaticExceptTables
                         : mode == "manual"    ? wb::CalcMode::Manual
                                               : wb::CalcMode::Automatic;
        book.calc.iterative = calc->attr_bool("iterate") == true;
        if (const auto count = calc->attr_u32("iterateCount")) {
            book.calc.max_iterations = *count == 0 ? 1 : std::min<std::uint32_t>(*count, 32'767);
        }
        if (const auto delta = calc->attr_f64("iterateDelta")) book.calc.max_change = std::abs(*delta);
        book.calc.precision_as_displayed = calc->attr_bool("fullPrecision") == false;
    }

    if (const xml::El* protection = root.child("workbookProtection")) {
        book.protected_structure = protection->attr_bool("lockStructure") == true;
        book.structure_password =
            book.protected_structure ? sheet_read::read_password(*protection, "workbook") : std::nullopt;
    }
}

std::uint32_t active_tab(const xml::El& root) {
    const xml::El* view = root.path({"bookViews", "workbookView"});
    return view == nullptr ? 0 : view->attr_u32("activeTab").value_or(0);
}

}  // namespace orlith_xlsx::read

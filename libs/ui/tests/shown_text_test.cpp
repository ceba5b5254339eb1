/*
 * Builds one small workbook and checks the text that shown_text gives for single cells of it, from
 * merged and spilled cells to pictures and localized formulas. All cases share the workbook, and
 * the loop sets or clears sheet protection before each lookup, because a hidden formula is blanked
 * only while its sheet is protected.
 */
#include <gtest/gtest.h>

#include <string>

#include "orlith_model/sheet/workbook.h"
#include "orlith_ui/formula_bar/shown_text.h"

namespace {

using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_core::value::Value;
using orlith_formula::input::FormulaLocale;
using orlith_model::cell::Cell;
using orlith_model::cell::CellPicture;
using orlith_model::cell::Formula;
using orlith_model::cell::FormulaRef;
using orlith_model::style::Style;
using orlith_model::workbook::Workbook;

// The parse result is dereferenced unchecked, so a1 must be a valid reference.
CellRef at(const char* a1) { return *CellRef::parse(a1); }

// A non-null array is the range the formula fills and makes it an array formula, which is shown in
// braces.
FormulaRef formula(const char* text, const char* array = nullptr) {
    Formula f = Formula::make(text);
    if (array) f.array = RangeRef::parse(array);
    return FormulaRef(std::move(f));
}

// A2:B3 merged under "merged"; pictures in C1 and C2; a spill E1:E3 whose anchor
// hides its formula; an array formula in F1; a hidden formula in G1.
Workbook book() {
    Workbook wb = Workbook::make();
    const auto hidden = wb.styles.derive(0, [](Style& s) { s.protection.hidden = true; });
    auto& sheet = *wb.sheet_mut(0);
    // Rows and columns count from zero, row first, so (1, 0) is A2, the corner whose text B3 must
    // show.
    sheet.set_value(1, 0, Value::from("merged"));
    sheet.merges.push_back(*RangeRef::parse("A2:B3"));
    sheet.set_picture(0, 2, orlith_core::Shared<CellPicture>(CellPicture{{1}, "image/png", "logo"}));
    sheet.set_picture(1, 2, orlith_core::Shared<CellPicture>(CellPicture{{1}, "image/png", ""}));
    sheet.set_cell(0, 4, Cell{Value::number(1), formula("SEQUENCE(3)"), hidden});
    auto values = orlith_core::value::Array::make(3, 1, {Value::number(1), Value::number(2), Value::number(3)});
    // Only the anchor E1 is stored as a cell, so the formula shown for E2 has to be found through
    // this spill range.
    sheet.spill_ranges.make_mut().set(at("E1"), orlith_core::Shared<orlith_core::value::Array>(std::move(*values)));
    sheet.set_cell(0, 5, Cell{Value::number(14), formula("SUM(A1:A3*B1:B3)", "F1"), 0});
    sheet.set_cell(0, 6, Cell{Value::number(2), formula("1+1"), hidden});
    sheet.set_cell(0, 7, Cell{Value::number(3.5), formula("SUM(1.5,2)"), 0});
    sheet.set_value(0, 8, Value::number(12.5));
    return wb;
}

TEST(ShownText, WhatTheFormulaBoxShowsForACell) {
    Workbook wb = book();
    const struct {
        const char* cell;
        bool is_protected;
        FormulaLocale locale;
        std::string want;
    } cases[] = {
        {"B3", false, FormulaLocale::Canonical, "merged"},
        {"C1", false, FormulaLocale::Canonical, "Picture: logo"},
        {"C2", false, FormulaLocale::Canonical, "Picture in cell"},
        {"E2", false, FormulaLocale::Canonical, "=SEQUENCE(3)"},
        {"E2", true, FormulaLocale::Canonical, ""},
        {"F1", false, FormulaLocale::Canonical, "{=SUM(A1:A3*B1:B3)}"},
        {"G1", false, FormulaLocale::Canonical, "=1+1"},
        {"G1", true, FormulaLocale::Canonical, ""},
        {"H1", false, FormulaLocale::Spanish, "=SUMA(1,5;2)"},
        {"I1", false, FormulaLocale::Canonical, "12.5"},
        {"J1", false, FormulaLocale::Canonical, ""},
    };
    for (const auto& c : cases) {
        auto& sheet = *wb.sheet_mut(0);
        if (c.is_protected) sheet.protection = orlith_model::features::SheetProtection{};
        else sheet.protection.reset();
        // Formulas are stored in canonical form and translated for display: SUM(1.5,2) becomes
        // SUMA(1,5;2), with the name, the decimal mark and the separator all changed.
        EXPECT_EQ(orlith_ui::formula_bar::shown_text(wb, 0, at(c.cell), c.locale), c.want) << c.cell;
    }
    EXPECT_EQ(orlith_ui::formula_bar::shown_text(wb, 5, at("A1"), FormulaLocale::Canonical), "") << "no such sheet";
}

}  // namespace

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "orlith_model/sheet/workbook.h"
#include "orlith_xlsx/sheet_write/ranges_xml.h"
#include "orlith_xlsx/sheet_write/write_sheet.h"

using namespace orlith_xlsx;
using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_model::features::CfOperator;
using orlith_model::features::FilterCriterion;
using orlith_model::features::Validation;
using orlith_model::features::ValidationKind;
using orlith_model::sheet::Sheet;
using orlith_model::workbook::Workbook;

namespace {

RangeRef range(std::string_view a1) { return *RangeRef::parse(a1); }

constexpr std::string_view MARGINS =
    "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" "
    "header=\"0.3\" footer=\"0.3\"/>";

// What follows the cells, without the default margins.
std::string tail_of(const std::string& xml) {
    const auto from = xml.find("</sheetData>") + 12;
    std::string tail = xml.substr(from, xml.rfind("</worksheet>") - from);
    if (const auto at = tail.find(MARGINS); at != std::string::npos) tail.erase(at, MARGINS.size());
    return tail;
}

struct Written {
    std::string tail;
    std::string rels;
};

Written written_tail(const std::function<void(Sheet&)>& set) {
    auto book = Workbook::make();
    set(*book.sheet_mut(0));
    write::Out out;
    const auto part = sheet_write::write_sheet(book, 0, false, out);
    return {tail_of(part.xml), part.rels.empty() ? "" : part.rels.xml()};
}

Validation validation(ValidationKind kind, CfOperator op, std::string f1) {
    Validation v;
    v.ranges = {range("B2:B9")};
    v.kind = kind;
    v.op = op;
    v.f1 = std::move(f1);
    v.in_cell_dropdown = true;
    return v;
}

}  // namespace

TEST(SheetWriteTail, EachElementAsWritten) {
    struct Case {
        const char* name;
        std::function<void(Sheet&)> set;
        std::string tail;
    };
    const Case cases[] = {
        {"nothing to say", [](Sheet&) {}, ""},
        {"protection without password or permissions", [](Sheet& s) {
             s.protection.emplace();
             s.protection->select_locked = true;
             s.protection->select_unlocked = true;
         }, "<sheetProtection sheet=\"1\" objects=\"1\" scenarios=\"1\"/>"},
        {"permissions, selection and a small legacy hash", [](Sheet& s) {
             s.protection.emplace();
             s.protection->format_cells = true;
             s.protection->autofilter = true;
             s.protection->password = orlith_model::password::PasswordHash(std::uint16_t{0xABC});
         }, "<sheetProtection sheet=\"1\" objects=\"1\" scenarios=\"1\" formatCells=\"0\" autoFilter=\"0\" "
            "selectLockedCells=\"1\" selectUnlockedCells=\"1\" password=\"0ABC\"/>"},
        {"objects and scenarios left editable", [](Sheet& s) {
             s.protection.emplace();
             s.protection->select_locked = s.protection->select_unlocked = true;
             s.protection->edit_objects = s.protection->edit_scenarios = true;
         }, "<sheetProtection sheet=\"1\"/>"},
        {"editable ranges on an unprotected sheet, the empty one left out", [](Sheet& s) {
             s.edit_ranges.push_back({"none", {}, std::nullopt, std::nullopt});
             s.edit_ranges.push_back({"a&b", {range("A1:B2"), range("D4")}, std::nullopt, "O:WD"});
         }, "<protectedRanges><protectedRange name=\"a&amp;b\" sqref=\"A1:B2 D4\" securityDescriptor=\"O:WD\"/>"
            "</protectedRanges>"},
        {"only empty editable ranges", [](Sheet& s) { s.edit_ranges.push_back({"none", {}, std::nullopt, std::nullopt}); },
         ""},
        {"filter sharing a cell with a table", [](Sheet& s) {
             s.tables.emplace_back().range = range("A1:C5");
             s.autofilter = {range("C5:D9"), {}};
         }, "<tableParts count=\"1\"><tablePart r:id=\"rId1\"/></tableParts>"},
        {"filter touching a table's edge", [](Sheet& s) {
             s.tables.emplace_back().range = range("A1:C5");
             s.autofilter = {range("D1:E5"), {}};
         }, "<autoFilter ref=\"D1:E5\"/><tableParts count=\"1\"><tablePart r:id=\"rId1\"/></tableParts>"},
        {"filter criteria", [](Sheet& s) {
             s.autofilter = {range("A1:D9"),
                             {{1, FilterCriterion::Custom{{" >= ", "5"}, std::pair<std::string, std::string>{"=", "x&"}, true}},
                              {0, FilterCriterion::Values{{"a", "\"b\""}, true}},
                              {2, FilterCriterion::Top10{true, true, 5}},
                              {3, FilterCriterion::AboveAverage{false}},
                              {3, FilterCriterion::Icon{"3Arrows", 2}}}};
         }, "<autoFilter ref=\"A1:D9\"><filterColumn colId=\"1\"><customFilters and=\"1\"><customFilter "
            "operator=\"greaterThanOrEqual\" val=\"5\"/><customFilter val=\"x&amp;\"/></customFilters></filterColumn>"
            "<filterColumn colId=\"0\"><filters blank=\"1\"><filter val=\"a\"/><filter val=\"&quot;b&quot;\"/></filters>"
            "</filterColumn><filterColumn colId=\"2\"><top10 top=\"0\" percent=\"1\" val=\"5\"/></filterColumn>"
            "<filterColumn colId=\"3\"><dynamicFilter type=\"belowAverage\"/></filterColumn><filterColumn colId=\"3\">"
            "<iconFilter iconSet=\"3Arrows\" iconId=\"2\"/></filterColumn></autoFilter>"},
        {"colour filters share one look", [](Sheet& s) {
             const auto red = orlith_model::style::Color::Rgb(0xFF0000);
             s.autofilter = {range("A1:B9"), {{0, FilterCriterion::FillColor{red}}, {1, FilterCriterion::FontColor{red}},
                                              {1, FilterCriterion::FillColor{red}}}};
         }, "<autoFilter ref=\"A1:B9\"><filterColumn colId=\"0\"><colorFilter dxfId=\"0\"/></filterColumn>"
            "<filterColumn colId=\"1\"><colorFilter dxfId=\"1\" cellColor=\"0\"/></filterColumn><filterColumn colId=\"1\">"
            "<colorFilter dxfId=\"0\"/></filterColumn></autoFilter>"},
        {"all merges single cells", [](Sheet& s) { s.merges = {range("A1"), range("C3")}; }, ""},
        {"single-cell merges left out", [](Sheet& s) { s.merges = {range("A1"), range("B2:C3")}; },
         "<mergeCells count=\"1\"><mergeCell ref=\"B2:C3\"/></mergeCells>"},
        {"validations: operators, formulas and texts", [](Sheet& s) {
             s.validations.push_back(validation(ValidationKind::List, CfOperator::Greater, " \"a<b,c\" "));
             s.validations.push_back(validation(ValidationKind::Whole, CfOperator::Between, " =A1"));
             s.validations.back().f2 = "10";
             s.validations.push_back(validation(ValidationKind::Decimal, CfOperator::GreaterOrEqual, "0"));
             s.validations.back().ranges.clear();
             auto& v = s.validations.emplace_back(validation(ValidationKind::TextLength, CfOperator::LessOrEqual, "5"));
             v.error_style = orlith_model::features::ErrorStyle::Warning;
             v.allow_blank = true;
             v.in_cell_dropdown = false;
             v.show_input = true;
             v.show_error = true;
             v.error_title = "T";
             v.error_message = "a\"b";
             v.input_title = "P";
             v.input_message = "m";
             v.f2 = "";
         }, "<dataValidations count=\"3\"><dataValidation type=\"list\" sqref=\"B2:B9\"><formula1>\"a&lt;b,c\""
            "</formula1></dataValidation><dataValidation type=\"whole\" sqref=\"B2:B9\"><formula1>A1</formula1>"
            "<formula2>10</formula2></dataValidation><dataValidation type=\"textLength\" errorStyle=\"warning\" "
            "operator=\"lessThanOrEqual\" allowBlank=\"1\" showDropDown=\"1\" showInputMessage=\"1\" "
            "showErrorMessage=\"1\" errorTitle=\"T\" error=\"a&quot;b\" promptTitle=\"P\" prompt=\"m\" sqref=\"B2:B9\">"
            "<formula1>5</formula1></dataValidation></dataValidations>"},
        {"list validations: items quoted, cell sources kept as formulas", [](Sheet& s) {
             s.validations.push_back(validation(ValidationKind::List, CfOperator::Between, "a \"b\",c<d"));
             s.validations.push_back(validation(ValidationKind::List, CfOperator::Between, "Sheet2!$A$1:$A$3"));
             s.validations.push_back(validation(ValidationKind::List, CfOperator::Between, "Regions"));
         }, "<dataValidations count=\"3\"><dataValidation type=\"list\" sqref=\"B2:B9\"><formula1>\"a \"\"b\"\",c&lt;d\""
            "</formula1></dataValidation><dataValidation type=\"list\" sqref=\"B2:B9\"><formula1>Sheet2!$A$1:$A$3"
            "</formula1></dataValidation><dataValidation type=\"list\" sqref=\"B2:B9\"><formula1>Regions</formula1>"
            "</dataValidation></dataValidations>"},
        {"validations without ranges", [](Sheet& s) {
             s.validations.push_back(validation(ValidationKind::Whole, CfOperator::Less, "1"));
             s.validations.back().ranges.clear();
         }, ""},
        {"all hyperlinks blank", [](Sheet& s) { s.hyperlinks.make_mut()[CellRef{0, 0}].target = "  "; }, ""},
        {"print options", [](Sheet& s) {
             s.print.gridlines = true;
             s.print.center_h = true;
         }, "<printOptions horizontalCentered=\"1\" gridLines=\"1\"/>"},
        {"header and footer", [](Sheet& s) {
             s.print.footer = "&P of &N";
             s.print.first_header = "<x>";
             s.print.different_first = true;
             s.print.hf_align_with_margins = false;
         }, "<headerFooter differentFirst=\"1\" alignWithMargins=\"0\"><oddFooter>&amp;P of &amp;N</oddFooter>"
            "<firstHeader>&lt;x&gt;</firstHeader></headerFooter>"},
        {"only a flag of the header", [](Sheet& s) { s.print.hf_scale_with_doc = false; },
         "<headerFooter scaleWithDoc=\"0\"></headerFooter>"},
        {"breaks without the zero entries", [](Sheet& s) {
             s.print.row_breaks = {0, 5, 0, 9};
             s.print.col_breaks = {3};
         }, "<rowBreaks count=\"2\" manualBreakCount=\"2\"><brk id=\"5\" max=\"16383\" man=\"1\"/><brk id=\"9\" "
            "max=\"16383\" man=\"1\"/></rowBreaks><colBreaks count=\"1\" manualBreakCount=\"1\"><brk id=\"3\" "
            "max=\"1048575\" man=\"1\"/></colBreaks>"},
        {"the tail's order", [](Sheet& s) {
             s.print.row_breaks = {2};
             s.print.headings = true;
             s.merges = {range("A1:A2")};
             s.protection.emplace();
         }, "<sheetProtection sheet=\"1\" objects=\"1\" scenarios=\"1\" selectLockedCells=\"1\" "
            "selectUnlockedCells=\"1\"/><mergeCells count=\"1\"><mergeCell ref=\"A1:A2\"/></mergeCells>"
            "<printOptions headings=\"1\"/><rowBreaks count=\"1\" manualBreakCount=\"1\"><brk id=\"2\" max=\"16383\" "
            "man=\"1\"/></rowBreaks>"},
    };
    for (const auto& c : cases) EXPECT_EQ(written_tail(c.set).tail, c.tail) << c.name;
}

TEST(SheetWriteTail, HyperlinksAndTheirRelationships) {
    const auto written = written_tail([](Sheet& s) {
        auto& links = s.hyperlinks.make_mut();
        links[CellRef{2, 0}] = {"##Sheet2!A1", "go", false, std::nullopt};
        links[CellRef{0, 1}] = {" http://x.test/a#part ", std::nullopt, false, "Part \"a\""};
        links[CellRef{0, 0}] = {"MAILTO:x", std::nullopt, false, std::nullopt};
        links[CellRef{1, 0}] = {"#lead", std::nullopt, true, std::nullopt};
        links[CellRef{1, 1}] = {"", std::nullopt, true, std::nullopt};
        links[CellRef{3, 0}] = {"Sheet2!C3", "tip", false, "Go to total"};
    });
    // A display text as read is written as it was, for any link; without one an in-book
    // link shows its place.
    EXPECT_EQ(written.tail,
              "<hyperlinks><hyperlink ref=\"A1\" r:id=\"rId1\"/><hyperlink ref=\"B1\" r:id=\"rId2\" location=\"part\" "
              "display=\"Part &quot;a&quot;\"/>"
              "<hyperlink ref=\"A2\" r:id=\"rId3\"/><hyperlink ref=\"A3\" location=\"Sheet2!A1\" display=\"Sheet2!A1\" "
              "tooltip=\"go\"/><hyperlink ref=\"A4\" location=\"Sheet2!C3\" display=\"Go to total\" tooltip=\"tip\"/>"
              "</hyperlinks>");
    for (const char* target : {"Target=\"MAILTO:x\" TargetMode", "Target=\"http://x.test/a\" TargetMode",
                               "Target=\"#lead\" TargetMode"}) {
        EXPECT_NE(written.rels.find(target), std::string::npos) << target;
    }
}

TEST(SheetWriteTail, PageSetup) {
    struct Case {
        const char* name;
        std::function<void(Sheet&)> set;
        std::string setup;
    };
    const Case cases[] = {
        {"A4 in lower case with blanks", [](Sheet& s) { s.print.paper = " a4 "; },
         "<pageSetup paperSize=\"9\" orientation=\"portrait\"/>"},
        {"every default: no element", [](Sheet&) {}, ""},
        {"a paper outside the table", [](Sheet& s) { s.print.paper = "A0"; }, ""},
        {"scale 9", [](Sheet& s) { s.print.scale = 9; }, ""},
        {"scale 401", [](Sheet& s) { s.print.scale = 401; }, ""},
        {"landscape alone", [](Sheet& s) { s.print.orientation = orlith_model::features::Orientation::Landscape; },
         "<pageSetup orientation=\"landscape\"/>"},
        {"scale 10", [](Sheet& s) { s.print.scale = 10; }, "<pageSetup scale=\"10\" orientation=\"portrait\"/>"},
        {"scale 400, fit and landscape", [](Sheet& s) {
             s.print.scale = 400;
             s.print.fit_to = std::pair<std::uint16_t, std::uint16_t>{1, 0};
             s.print.orientation = orlith_model::features::Orientation::Landscape;
         }, "<pageSetup scale=\"400\" fitToWidth=\"1\" fitToHeight=\"0\" orientation=\"landscape\"/>"},
    };
    for (const auto& c : cases) {
        auto book = Workbook::make();
        c.set(*book.sheet_mut(0));
        write::Out out;
        const auto xml = sheet_write::write_sheet(book, 0, false, out).xml;
        const auto from = xml.find("<pageSetup");
        EXPECT_EQ(from == std::string::npos ? "" : xml.substr(from, xml.find("/>", from) + 2 - from), c.setup)
            << c.name;
    }
}

TEST(SheetWriteTail, MarginsAreWrittenInTheShortestDigitsThatReadBack) {
    const auto written = written_tail([](Sheet& s) { s.print.margins = {0.5, 0.7, 1.0, 0.1, 0.3, 1.0 / 3}; });
    EXPECT_EQ(written.tail, "<pageMargins left=\"0.5\" right=\"0.7\" top=\"1\" "
                            "bottom=\"0.1\" header=\"0.3\" footer=\"0.3333333333333333\"/>");
}

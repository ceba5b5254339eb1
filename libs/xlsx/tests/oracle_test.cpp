// Packages written here, read back by another program: openpyxl must see what was
// built, and xmllint must find every XML part well formed. Set ORLITH_KEEP_XLSX to a
// folder to keep the packages there (the hand-run peer script opens them).

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "orlith_model/sheet/workbook.h"
#include "orlith_xlsx/write/write_xlsx.h"

using namespace orlith_xlsx;
using orlith_core::addr::RangeRef;
using orlith_core::value::CellError;
using orlith_core::value::Value;
using orlith_model::cell::Cell;
using orlith_model::cell::Formula;
using orlith_model::cell::FormulaRef;
using orlith_model::features::LineInfo;
using orlith_model::sheet::Sheet;
using orlith_model::workbook::DefinedName;
using orlith_model::workbook::SheetHandle;
using orlith_model::workbook::Workbook;

namespace {

struct Book {
    const char* file;
    std::function<Workbook()> build;
    const char* expected;  // what describe_openpyxl.py prints
};

Workbook values() {
    Workbook book = Workbook::make();
    book.sheet_mut(0)->name = "Data";
    orlith_model::style::Style look;
    look.num_fmt = orlith_model::style::NumFmt(orlith_core::SharedStr("0.00%"));
    look.font.bold = true;
    look.fill.pattern = orlith_model::style::PatternType::Solid;
    look.fill.fg = orlith_model::style::Color::Rgb(0xFF0000);
    const auto styled = book.styles.intern(look);
    auto& cells = book.sheet_mut(0)->cells;
    cells.set(0, 0, Cell{Value::number(1.5), {}, 0});
    cells.set(0, 1, Cell{Value::from("héllo & <x>"), {}, 0});
    cells.set(0, 2, Cell{Value::boolean(true), {}, 0});
    cells.set(0, 3, Cell{Value::error(CellError::NA), {}, 0});
    cells.set(0, 4, Cell{Value::number(3), FormulaRef(Formula::make("SUM(A1:A2)")), 0});
    cells.set(1, 0, Cell{Value::number(0.25), {}, styled});
    cells.set(1, 1, Cell{Value::from("x\x01y"), {}, 0});
    return book;
}

Workbook layout() {
    Workbook book = Workbook::make();
    book.sheets.push_back(SheetHandle(Sheet::make("Back Room")));
    book.sheet_mut(1)->visibility = orlith_model::sheet::Visibility::Hidden;
    Sheet& s = *book.sheet_mut(0);
    s.cells.set(0, 0, Cell{Value::number(1), {}, 0});
    s.freeze = std::pair<std::uint32_t, std::uint32_t>{1, 1};
    LineInfo wide;
    wide.size = 100.0f;
    s.cols.make_mut()[1] = wide;
    LineInfo tall;
    tall.size = 40.0f;
    tall.custom = true;
    s.rows.make_mut()[2] = tall;
    s.print.print_area = *RangeRef::parse("A1:C3");
    s.print.title_rows = std::pair<std::uint32_t, std::uint32_t>{0, 1};
    s.print.title_cols = std::pair<std::uint32_t, std::uint32_t>{0, 1};
    DefinedName rate;
    rate.name = "Rate";
    rate.formula = "Sheet1!$A$1";
    DefinedName local = rate;
    local.name = "Local";
    local.scope = 1;
    book.names = {rate, local};
    return book;
}

const std::vector<Book> BOOKS = {
    {"values.xlsx", values,
     "== values.xlsx\n"
     "sheet Data visible\n"
     "  A1 1.5\n  B1 'héllo & <x>'\n  C1 True\n  D1 '#N/A'\n  E1 '=SUM(A1:A2)'\n"
     "  A2 0.25 format '0.00%' bold fill FFFF0000\n  B2 'x_x0001_y'\n"},
    {"layout.xlsx", layout,
     "== layout.xlsx\n"
     "name Rate = Sheet1!$A$1\n"
     "name Local in sheet 1 = Sheet1!$A$1\n"
     "sheet Sheet1 visible\n"
     "  freeze B2\n"
     "  print area ['$A$1:$C$3']\n"
     "  print titles $A:$B $1:$2\n"
     "  col B:B width 14.28125\n"
     "  row 3 height 30.0\n"
     "  A1 1\n"
     "sheet Back Room hidden\n"},
};

std::string run(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return "(cannot run)";
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
    pclose(pipe);
    return out;
}

}  // namespace

TEST(WriterOracle, OpenpyxlReadsWhatWasBuiltAndXmllintPassesEveryPart) {
    const char* keep = std::getenv("ORLITH_KEEP_XLSX");
    const std::filesystem::path dir =
        keep ? std::filesystem::path(keep) : std::filesystem::temp_directory_path() / "orlith_writer_oracle";
    std::filesystem::create_directories(dir);
    std::string files;
    for (const Book& b : BOOKS) {
        const auto bytes = write::write_xlsx(b.build(), XlsxKind::Xlsx);
        ASSERT_TRUE(bytes) << b.file;
        std::ofstream(dir / b.file, std::ios::binary).write(reinterpret_cast<const char*>(bytes->data()),
                                                            static_cast<std::streamsize>(bytes->size()));
        files += " '" + (dir / b.file).string() + "'";
    }
    // Debian's interpreter, which has python3-openpyxl, whatever python3 comes first on the path.
    const std::string out = run("/usr/bin/python3 " ORLITH_TESTS_DIR "/oracle/describe_openpyxl.py" + files + " 2>&1");
    std::string expected;
    for (const Book& b : BOOKS) expected += b.expected;
    EXPECT_EQ(out, expected);
}

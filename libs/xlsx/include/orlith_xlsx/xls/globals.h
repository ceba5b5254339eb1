#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_core/result.h"
#include "orlith_core/shared_str.h"
#include "orlith_xlsx/io_error.h"
#include "orlith_xlsx/read_report.h"
#include "orlith_xlsx/xls/budget.h"
#include "orlith_xlsx/xls/formula/links.h"
#include "orlith_xlsx/xls/records.h"

namespace orlith_xlsx::xls {

inline constexpr std::size_t MAX_BOUND_SHEETS = 4'096;
inline constexpr std::size_t MAX_CELL_FORMATS = 65'536;
inline constexpr std::size_t MAX_LABELS = 65'536;
inline constexpr std::size_t MAX_LINKS = 65'536;  // SUPBOOKs, EXTERNSHEET entries, external names each

inline constexpr std::string_view BIFF5_REFUSAL =
    "Excel 5.0/95 workbooks (BIFF5) are not supported; save the file as .xlsx in Excel and try again.";
inline constexpr std::string_view ENCRYPTED_REFUSAL =
    "this .xls workbook is password-protected (encrypted). Plenara Zarara can't open encrypted .xls files; remove "
    "the password in Excel and try again.";

// One BOUNDSHEET record.
struct BoundSheet {
    std::string name;
    std::uint32_t position = 0;  // of the sheet's BOF in the Workbook stream
    std::uint8_t visibility = 0;  // 0 visible, 1 hidden, 2 very hidden
    std::uint8_t kind = 0;        // 0 worksheet or dialog, 1 macro sheet, 2 chart, 6 VBA module
};

// One NAME record.
struct Lbl {
    std::string name;  // a built-in name's own text for codes 0 to 13
    std::vector<std::uint8_t> formula;
    std::vector<std::uint8_t> extra;
    bool builtin = false;
    std::uint8_t builtin_code = 0;
    std::uint16_t sheet = 0;  // 0 workbook-wide, else 1 + BOUNDSHEET index
    bool hidden = false;
    bool macro = false;
};

// What the workbook globals substream yields.
struct Globals {
    std::vector<BoundSheet> bound_sheets;
    std::vector<std::uint16_t> cell_formats;  // number-format index per XF
    std::vector<orlith_core::SharedStr> shared_strings;  // cut to the cell limit
    std::vector<bool> shared_strings_cut;                // by index: that string was cut
    formula::Links links;
    std::vector<Lbl> labels;
    std::map<std::uint16_t, std::string> number_formats;
    bool date1904 = false;
    bool precision_as_displayed = false;
};

orlith_core::Result<Lbl, IoError> label(records::Cursor& cursor);

// Reads from the first BOF to the globals' EOF (or the end of the stream).
orlith_core::Result<Globals, IoError> read_globals(records::Bytes stream, Budget& budget, ReadReport& report);

}  // namespace orlith_xlsx::xls

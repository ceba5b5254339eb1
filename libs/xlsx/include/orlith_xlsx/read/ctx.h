#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "orlith_core/cell_budget.h"
#include "orlith_core/date.h"
#include "orlith_core/result.h"
#include "orlith_core/shared.h"
#include "orlith_core/shared_str.h"
#include "orlith_model/features/rich_text.h"
#include "orlith_model/store/cell.h"
#include "orlith_model/style/style.h"
#include "orlith_model/style/table.h"
#include "orlith_model/style/theme.h"
#include "orlith_xlsx/io_error.h"
#include "orlith_xlsx/package/package.h"
#include "orlith_xlsx/read_report.h"
#include "orlith_xlsx/styles/read.h"
#include "orlith_xlsx/xml/el.h"

namespace orlith_xlsx::read {

// The longest formula the file format holds; a longer one is read as its saved value.
inline constexpr std::size_t MAX_FORMULA_CHARS = 8'192;

using CellPictures = std::vector<std::optional<orlith_core::Shared<orlith_model::cell::CellPicture>>>;

// What the part readers of one import share. Only the report leaves it.
struct Ctx {
    explicit Ctx(package::Package package);

    ReadReport report;
    package::Package pkg;
    std::vector<orlith_core::SharedStr> shared_strings;  // cut to the cell limit
    std::vector<bool> shared_strings_cut;                // by index: that string was cut
    std::shared_ptr<orlith_model::features::RichTexts> rich_texts;  // made at the first string with runs
    std::vector<orlith_model::style::StyleId> xf_styles;  // by the file's cell format index
    std::vector<orlith_model::style::Style> dxf_styles;   // by differential format index
    std::vector<std::uint32_t> indexed_colors;            // 0xRRGGBB
    orlith_model::style::StyleTable styles;
    orlith_model::style::Theme theme;  // the workbook's, for drawing colours given as theme shades
    CellPictures cell_pictures;                            // by value-metadata index
    std::map<std::string, std::string> persons;            // id → display name
    styles::NumFmtMap num_fmts;
    std::uint32_t next_id = 1;
    bool date1904 = false;
    // Rule extension ids and the position of the first rule with each in the current
    // sheet's conditional formats; hashed, as a sheet may hold many thousand.
    std::unordered_map<std::string, std::size_t> rule_ids;
    orlith_core::CellBudget cell_budget;
    std::uint64_t texts_cut = 0;  // cells whose text was cut to the cell limit
    std::uint64_t formulas_too_long = 0;  // cells whose formula passed MAX_FORMULA_CHARS
    // Cells whose formulas the file marks as dynamic arrays, row-major, by sheet of the
    // workbook; the sheet being read collects into the last list.
    std::vector<std::vector<orlith_core::addr::CellRef>> dynamic_cells;
    // Each sheet's scenarios element with the sheet's name, in reading order.
    std::vector<std::pair<std::string, xml::El>> scenario_lists;
    std::vector<bool> dynamic_blocks;  // by cell-metadata index - 1: marks a dynamic array

    orlith_core::date::DateSystem date_system() const noexcept;
    // The next object id; it stays at the largest id once reached.
    std::uint32_t take_id() noexcept;

    // An XML part that may be missing or damaged: absent or unreadable gives none with a
    // warning; only TooLarge is an error.
    orlith_core::Result<std::optional<xml::El>, IoError> optional_xml(std::string_view name);
    // The same, the listed elements handed to the handler as they end instead of held.
    orlith_core::Result<std::optional<xml::El>, IoError> optional_xml(std::string_view name,
                                                                      std::initializer_list<std::string_view> streamed,
                                                                      const xml::Handler& handler);
};

// The first relationship of the short kind, external ones included.
const package::Rel* find_rel(std::span<const package::Rel> rels, std::string_view kind) noexcept;

}  // namespace orlith_xlsx::read

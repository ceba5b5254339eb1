#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "orlith_core/date.h"
#include "orlith_core/result.h"
#include "orlith_core/shared.h"
#include "orlith_formula/ast.h"
#include "orlith_model/sheet/names.h"
#include "orlith_model/features/password.h"
#include "orlith_model/sheet/preserved.h"
#include "orlith_model/sheet/sheet.h"
#include "orlith_model/style/style.h"
#include "orlith_model/style/table.h"
#include "orlith_model/style/theme.h"

namespace orlith_model::features {
class RichTexts;
}  // namespace orlith_model::features

namespace orlith_model::workbook {

using sheet::Sheet;
using SheetHandle = orlith_core::Shared<Sheet>;

enum class CalcMode : std::uint8_t { Automatic, AutomaticExceptTables, Manual };

struct CalcSettings {
    CalcMode mode = CalcMode::Automatic;
    bool iterative = false;
    std::uint32_t max_iterations = 100;
    double max_change = 0.001;
    bool precision_as_displayed = false;

    bool operator==(const CalcSettings&) const = default;
};

struct DocProps {
    std::string title;
    std::string subject;
    std::string author;
    std::string company;
    std::string keywords;
    std::string description;

    bool operator==(const DocProps&) const = default;
};

// A table found by name: the sheet's index, then the table's index in its list.
struct TablePos {
    std::size_t sheet = 0;
    std::size_t table = 0;

    bool operator==(const TablePos&) const = default;
};

// The root of a document. A copy shares every sheet and the kept package
// content and copies the rest (the style table itself shares its list), so it
// costs the names and small fields, never the cells. Indexes a document names
// (`active_sheet`, name scopes, style ids) are not checked on reading; use the
// checked accessors.
class Workbook {
public:
    // One sheet "Sheet1" and every default.
    static Workbook make();

    std::vector<SheetHandle> sheets;
    std::vector<DefinedName> names;
    style::StyleTable styles;
    style::Theme theme;
    orlith_core::date::DateSystem date_system = orlith_core::date::DateSystem::D1900;
    CalcSettings calc;
    std::uint64_t active_sheet = 0;
    DocProps props;
    bool protected_structure = false;
    std::optional<password::PasswordHash> structure_password;
    std::vector<std::vector<std::string>> custom_lists;
    std::vector<std::pair<std::string, style::Style>> cell_styles;
    std::optional<std::vector<std::uint8_t>> vba_project;
    std::optional<std::uint8_t> csv_delimiter;  // absent: comma
    // The folder the workbook was opened from; never saved in the native document.
    std::optional<std::filesystem::path> source_dir;
    // Never saved in the native document.
    preserved::PreservedRef preserved;
    // Runs of cell texts in several looks, kept by text (features/rich_text.h); copies share them.
    std::shared_ptr<const features::RichTexts> rich_texts;

    // Checked access: none (nullptr) past the last sheet.
    const Sheet* sheet(std::size_t index) const noexcept;
    const SheetHandle* sheet_handle(std::size_t index) const noexcept;
    // Copies the sheet first when another workbook shares it.
    Sheet* sheet_mut(std::size_t index);
    // `active_sheet` when it names a sheet.
    std::optional<std::size_t> active_sheet_index() const noexcept;

    // The first sheet whose name equals `name` ignoring ASCII case.
    std::optional<std::size_t> sheet_index(std::string_view name) const noexcept;
    std::optional<TablePos> table(std::string_view name) const noexcept;
    // One above the largest id of charts, images, shapes, tables and slicers;
    // when that id is the largest possible, the smallest unused id instead.
    std::uint32_t next_object_id() const;
    // For a new pivot table: the larger of next_object_id() and one above the
    // largest pivot-table id; when a pivot table holds the largest possible id,
    // the smallest id that no pivot table and no object uses.
    std::uint32_t next_pivot_id() const;
    // "Sheet{n}" for the smallest n that no sheet has.
    std::string next_sheet_name() const;
    // The user's message for the first rule the name breaks; `renaming` is the
    // index of the sheet being renamed.
    orlith_core::Result<void> check_sheet_name(std::string_view name,
                                               std::optional<std::size_t> renaming = std::nullopt) const;

    // The name local to `sheet`, else the workbook-level one.
    const DefinedName* name(std::string_view text, std::size_t sheet) const noexcept;
    // Names whose formula is a LAMBDA, in list order, repeats kept.
    std::vector<std::string> lambda_names() const;
    // Calls of LAMBDA names spelled as the names are.
    orlith_formula::ast::Expr name_call_case(orlith_formula::ast::Expr tree) const;
    // Respells LAMBDA calls in every formula and defined name; only what
    // changes is written, so untouched sheets and bands stay shared.
    void apply_name_call_case();
};

}  // namespace orlith_model::workbook

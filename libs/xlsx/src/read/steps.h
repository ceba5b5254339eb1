#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "orlith_core/result.h"
#include "orlith_model/sheet/workbook.h"
#include "orlith_xlsx/feature_bags/checkbox.h"
#include "orlith_xlsx/io_error.h"
#include "orlith_xlsx/package/package.h"
#include "orlith_xlsx/passthrough/kept_reader.h"
#include "orlith_xlsx/pivot/read.h"
#include "orlith_xlsx/read/ctx.h"
#include "orlith_xlsx/xml/el.h"

// The steps of one import, in the order read_xlsx runs them.
namespace orlith_xlsx::read {

using orlith_model::workbook::Workbook;
using Rels = std::span<const package::Rel>;

// For each sheet element, the index of the sheet read from it; none when skipped.
using Positions = std::vector<std::optional<std::size_t>>;

// (ASCII lower-case name, program-form formula) of the "_xlchart." names.
using ChartNames = std::vector<std::pair<std::string, std::string>>;

orlith_core::Result<feature_bags::CheckboxFlags, IoError> read_checkbox_flags(Ctx& ctx, Rels rels);
orlith_core::Result<void, IoError> read_styles_part(Ctx& ctx, Rels rels, const feature_bags::CheckboxFlags& flags,
                                                    Workbook& book);
orlith_core::Result<void, IoError> read_theme_part(Ctx& ctx, Rels rels, const xml::El& root, Workbook& book);
// Streamed item by item; any error of the part's read ends the import.
orlith_core::Result<void, IoError> read_shared_strings(Ctx& ctx, Rels rels);
void read_persons(Ctx& ctx, Rels rels);

// workbookPr, calcPr and workbookProtection.
void read_workbook_settings(Ctx& ctx, const xml::El& root, Workbook& book);
// The activeTab of the first workbook view, 0 when missing or unreadable.
std::uint32_t active_tab(const xml::El& root);

orlith_core::Result<Positions, IoError> read_sheets(Ctx& ctx, const xml::El& root, Rels rels,
                                                    pivot::CachesIn& caches, passthrough::KeptReader& kept,
                                                    Workbook& book);
ChartNames read_defined_names(const xml::El& root, const Positions& positions, Workbook& book);
void apply_chart_names(const ChartNames& names, Workbook& book);
void read_doc_props(Ctx& ctx, Rels package_rels, Workbook& book);
orlith_core::Result<void, IoError> read_vba_project(Ctx& ctx, Rels rels, Workbook& book);

}  // namespace orlith_xlsx::read

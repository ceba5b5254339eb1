#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "orlith_core/addr.h"
#include "orlith_core/value.h"
#include "orlith_model/features/chart.h"
#include "orlith_model/features/cond_format.h"
#include "orlith_model/features/rich_text.h"
#include "orlith_model/features/shape_path.h"
#include "orlith_model/features/pivot.h"
#include "orlith_model/sheet/preserved.h"

// The records of kept package content. The model holds them only by handle, so their
// layout belongs to the package reader and writer.
namespace orlith_model::preserved {

struct PreservedRel {
    std::string id;
    std::string rel_type;  // as written; empty when absent
    std::string target;    // internal: the resolved part name; external: as written
    bool external = false;

    friend bool operator==(const PreservedRel&, const PreservedRel&) = default;
};

struct PreservedPart {
    std::string path;  // as reached, not normalised
    std::string content_type;
    std::vector<PreservedRel> rels;
    // Shared by every copy of the workbook and handed to the writer as it is.
    std::shared_ptr<const std::vector<std::uint8_t>> data;
};

struct PreservedXml {
    std::string place;
    std::string xml;
};

struct PreservedSheet {
    std::string name;
    std::string rel_id;
    std::uint32_t position = 0;  // model worksheets before it
    std::uint8_t state = 0;      // 0 visible, 1 hidden, 2 very hidden
};

// A cell formula's text as the file wrote it, where this program would write it
// otherwise, and the program text it reads as: the save writes the file's text again
// while the cell's formula is still that.
struct KeptFormulaText {
    std::string program;
    std::string file;
};

// One cell of what a what-if data table reads and fills: its formula's text, or its
// value when it holds no formula.
struct DataTableCell {
    std::string formula;
    orlith_core::value::Value value;

    friend bool operator==(const DataTableCell&, const DataTableCell&) = default;
};

// A what-if data table the file gave: its formula element as read, which its range's
// top-left cell carries, and its frame (the range with the row above it and the column
// left of it, where its formulas and input values stand) row by row as read. The model
// holds the results as values only; the save writes the element again while the frame
// still holds what it did.
struct KeptDataTable {
    orlith_core::addr::RangeRef range;
    std::string element;
    std::vector<DataTableCell> frame;
};

// A colour scale's or data bar's thresholds (cfvo) as a file wrote their attributes,
// where the writer would write others (a "greater than" flag, a minimum's unused
// value, an automatic end, ...), and the ranges and rule they were read with: the save
// writes them while a format of the sheet is still that one. Each text holds a
// threshold's attributes, each after a space; `x14_cfvos` are a data bar extension's.
struct KeptThresholds {
    std::vector<orlith_core::addr::RangeRef> ranges;
    features::CfRule rule;
    std::vector<std::string> cfvos;
    std::vector<std::string> x14_cfvos;
};

struct Preserved {
    std::vector<PreservedRel> package_rels;
    std::vector<PreservedRel> rels;
    std::vector<PreservedPart> parts;
    std::vector<PreservedXml> elements;
    std::vector<PreservedSheet> sheets;
    std::optional<PreservedPart> vml;
    std::map<std::pair<std::uint32_t, std::uint32_t>, KeptFormulaText> formula_texts;  // by row and column
    std::vector<KeptDataTable> data_tables;
    std::vector<KeptThresholds> thresholds;

    bool empty() const noexcept {
        return package_rels.empty() && rels.empty() && parts.empty() && elements.empty() && sheets.empty() && !vml &&
               formula_texts.empty() && data_tables.empty() && thresholds.empty();
    }
};

// A pivot table whose source was missing when read: its table, cache definition and
// records parts (`parts.rels` holds the sheet's relationship to the table part), the
// table as the reader made it, the cache id the table part names, and the codes of the
// custom number formats it names, which the save renumbers with the styles part.
struct PreservedPivot {
    Preserved parts;
    features::PivotTable as_read;
    std::uint32_t cache_id = 0;
    std::map<std::uint32_t, std::string> number_formats;  // numFmtId as read → code
};

// A chart part as read, its invalid UTF-8 replaced, and the chart the reader made of it
// (without id, anchor or this handle): what still equals `as_read` is written from
// `text` again.
struct KeptChart {
    std::string text;
    features::Chart as_read;
};

// A picture's link (a:hlinkClick): its relationship's target as written ("#Sheet2!A1" for a
// place in the workbook) and the element's other attributes as read (tooltip, ...).
struct KeptLink {
    std::string target;
    bool external = false;
    std::vector<std::pair<std::string, std::string>> attrs;
};

// A note's runs as read, over `whole` (its text with the "Author:" line the file began it
// with), and the author and text the reader made of them.
struct KeptNoteRuns {
    std::string author;
    std::string text;
    std::string whole;
    std::vector<features::TextRun> runs;
};

// A freeform's custom geometry element as read, well formed, and the paths the reader made
// of it: the save writes `text` again while the shape's paths are still those.
struct KeptGeometry {
    std::string text;
    std::vector<features::ShapePath> paths;
};

}  // namespace orlith_model::preserved

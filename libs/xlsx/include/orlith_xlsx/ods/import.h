#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "orlith_core/cell_budget.h"
#include "orlith_core/result.h"
#include "orlith_model/sheet/workbook.h"
#include "orlith_model/store/store.h"
#include "orlith_xlsx/io_error.h"
#include "orlith_xlsx/read/sheet_names.h"
#include "orlith_xlsx/read_report.h"
#include "orlith_xlsx/xml/namespaces.h"
#include "orlith_xlsx/xml/tokenizer.h"

namespace orlith_xlsx::ods {

inline constexpr std::string_view OFFICE_NS = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
inline constexpr std::string_view TABLE_NS = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
inline constexpr std::string_view TEXT_NS = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
inline constexpr std::string_view CALCEXT_NS = "urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0";

inline constexpr std::string_view DATA_ONLY_WARNING =
    "ODS data-only import: formulas become their saved results and will not recalculate. Source formatting, charts, "
    "images and other features are not imported. Save a new .xlsx file; ODS saving is not supported.";
inline constexpr std::string_view RENAMED_WARNING =
    "Some ODS sheet names were shortened or renamed to valid, unique XLSX sheet names.";
inline constexpr std::string_view FALLBACK_WARNING =
    "Some ODS values or formula caches were unsupported or missing; their displayed text (or raw value) was kept as "
    "text. A formula without either is marked [Unavailable ODS formula result].";

inline constexpr std::uint32_t MAX_TEXT = 1'048'576;

enum class Tag : std::uint8_t {
    DocumentContent,
    Body,
    Spreadsheet,
    Table,
    RowGroup,
    Row,
    TableCell,
    CoveredCell,
    Paragraph,
    Inline,
    Space,
    Tab,
    LineBreak,
    Other,
};

// The cell being read: its attributes and the text of its own paragraphs.
struct CellDraft {
    std::string text;
    std::optional<std::string> value_type;
    std::optional<std::string> value;
    std::uint32_t depth = 0;
    std::optional<std::uint32_t> paragraph_depth;  // set while in a paragraph
    std::uint32_t paragraphs = 0;
    std::uint32_t columns_repeated = 1;
    std::uint32_t columns_spanned = 1;
    std::uint32_t rows_spanned = 1;
    bool covered = false;
    bool has_formula = false;
    bool text_seen = false;
    bool pending_space = false;
};

// A finished cell, once for all the columns it repeats over.
struct RepeatedCell {
    orlith_model::store::Cell cell;
    std::uint32_t first_col = 0;
    std::uint32_t columns_repeated = 1;
    std::uint32_t columns_spanned = 1;
    std::uint32_t rows_spanned = 1;
};

// The row being read: only its cells that hold a value or span.
struct RowDraft {
    std::vector<RepeatedCell> cells;
    std::uint32_t depth = 0;
    std::uint32_t rows_repeated = 1;
    std::uint32_t next_col = 0;
};

Tag tag(const xml::Event& start, const xml::Namespaces& namespaces);

struct AttrName {
    std::string_view uri;
    std::string_view local;
};
// One pass over the attributes: the raw value of each name asked for, the last one when
// a name repeats. Cells ask for eleven names; a pass per name was a large share of the import.
orlith_core::Result<void, IoError> find_attrs(const xml::Event& start, const xml::Namespaces& namespaces,
                                              std::span<const AttrName> names,
                                              std::span<std::optional<std::string_view>> raw);
// A raw attribute value decoded and normalised.
orlith_core::Result<std::optional<std::string>, IoError> decode_attr(std::optional<std::string_view> raw);
// The decoded value of the attribute with this namespace and local name; the last one wins.
orlith_core::Result<std::optional<std::string>, IoError> attr(const xml::Event& start,
                                                              const xml::Namespaces& namespaces,
                                                              std::string_view uri, std::string_view local);
// A repeat or span count: absent gives 1.
orlith_core::Result<std::uint32_t, IoError> positive(const std::optional<std::string>& text, std::uint32_t max);
// Appends the line feed between two paragraphs.
orlith_core::Result<void, IoError> push_text(std::string& text);

// One import of content.xml, read as a stream of events.
class Import {
public:
    explicit Import(orlith_core::CellBudget budget = orlith_core::CellBudget());

    orlith_core::Result<void, IoError> parse(std::string_view content);
    // The element of a Start or Empty event; the namespaces must already hold its declarations.
    orlith_core::Result<void, IoError> start(const xml::Event& ev);
    orlith_core::Result<void, IoError> end();
    orlith_core::Result<void, IoError> append(std::string_view text);
    std::pair<orlith_core::value::Value, orlith_model::style::StyleId> convert(const CellDraft& cell);

    orlith_model::workbook::Workbook workbook;
    ReadReport report;
    std::uint64_t texts_cut = 0;  // cell elements whose text was cut to the cell limit

private:
    void push_namespaces(const xml::Event& ev);
    bool in_paragraph_text() const;
    orlith_core::Result<void, IoError> start_table(const xml::Event& ev);
    orlith_core::Result<void, IoError> start_cell(const xml::Event& ev, Tag t);
    orlith_core::Result<void, IoError> write_run(const xml::Event& ev, Tag t);
    orlith_core::Result<void, IoError> finish_cell();
    orlith_core::Result<void, IoError> finish_row();
    orlith_model::style::StyleId format_style(std::string_view code);
    orlith_core::value::Value fallback(const CellDraft& cell);

    xml::Namespaces namespaces_;
    std::vector<Tag> stack_;
    bool spreadsheet_seen_ = false;
    std::optional<orlith_model::sheet::Sheet> sheet_;
    orlith_model::store::CellStore::Builder cells_of_sheet_;
    std::uint32_t sheet_depth_ = 3;
    std::uint32_t row_ = 0;
    std::optional<RowDraft> row_draft_;
    std::optional<CellDraft> cell_draft_;
    std::vector<std::pair<std::string, orlith_model::style::StyleId>> format_styles_;
    read::SheetNames names_;
    orlith_core::CellBudget cell_budget_;
    std::uint64_t merges_ = 0;
    std::uint64_t text_bytes_ = 0;
};

}  // namespace orlith_xlsx::ods

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "orlith_core/date.h"
#include "orlith_core/value.h"
#include "orlith_model/features/pivot.h"

namespace orlith_model::workbook {
class Workbook;
}

// A pivot cache built at save time from a pivot table's current source cells, and the
// item texts the cache and table writers share.
namespace orlith_xlsx::pivot {

using orlith_core::value::Value;

// What kinds of value a field's source cells hold.
struct Stats {
    double min = 0;  // min and max mean something once `number` is set
    double max = 0;
    bool blank = false;
    bool text = false;
    bool number = false;
    bool fraction = false;
    bool boolean = false;
    bool error = false;
    bool long_text = false;  // more than 255 characters

    void add(const Value& value);

    friend bool operator==(const Stats&, const Stats&) = default;
};

struct ErrorText {
    std::string text;  // "#N/A"
    friend bool operator==(const ErrorText&, const ErrorText&) = default;
};

// The identity of a shared item: -0 is 0, and texts that differ only in letter case
// are one item (the text is held lower-cased).
using Key = std::variant<std::monostate, double, std::string, bool, ErrorText>;

struct KeyHash {
    std::size_t operator()(const Key& key) const noexcept;
};

Key key(const Value& value);

// A date grouping of a cache field.
struct Group {
    std::optional<std::uint32_t> parent;  // the field of the next coarser grouping
    std::vector<std::string> items;       // the group labels
    std::uint32_t base = 0;               // the source field grouped
    double start = 0;                     // serial dates
    double end = 0;
    orlith_model::features::PivotDateGroup by = orlith_model::features::PivotDateGroup::None;  // None: a range
};

struct CField {
    std::optional<Group> group;
    std::string name;
    std::vector<Value> items;  // distinct values, first seen first
    std::optional<std::string> formula;        // calculated fields only
    std::optional<std::uint32_t> source_col;   // offset in the source range
    Stats stats;
    std::unordered_map<Key, std::uint32_t, KeyHash> item_index;  // key → position in items
    bool write_items = false;  // items listed, and records refer to them by position
};

struct Cache {
    std::vector<CField> fields;
    // Per row field, then per column field of the table: the cache field standing for it.
    std::vector<std::optional<std::size_t>> axis_map;
    std::string source_element;
    std::size_t record_count = 0;
    std::optional<std::string> records;  // the r elements; none when too large to write
};

// The cache of a pivot table on the sheet with index `sheet`; none when its source does
// not resolve, lies on no sheet, or holds more than 10,000,000 cells.
std::optional<Cache> build_cache(const orlith_model::workbook::Workbook& book,
                                 const orlith_model::features::PivotTable& table, std::size_t sheet);

// Why build_cache has no cache for the table: "its source sheet is missing", …; none
// when it has one.
std::optional<std::string> unwritable_reason(const orlith_model::workbook::Workbook& book,
                                             const orlith_model::features::PivotTable& table, std::size_t sheet);

// A sentence for each pivot table a package leaves out because build_cache has no
// cache for it and it is not written back as read: "the pivot table NAME was not
// saved: its source sheet is missing".
std::vector<std::string> unsaved_pivots(const orlith_model::workbook::Workbook& book);

// The text a value shows as an item: "(blank)", "1.5", "TRUE", "#N/A".
std::string label(const Value& value);

// One item element (<m/>, <n v="1.5"/>, <s v="x"/>, …); a number as a date item when
// `as_date` and it is a date.
std::string item_xml(const Value& value, orlith_core::date::DateSystem system, bool as_date);
void append_item_xml(std::string& out, const Value& value, orlith_core::date::DateSystem system, bool as_date);

// 2024-03-05T00:00:00; none when the serial is no date.
std::optional<std::string> datetime_text(orlith_core::date::DateSystem system, double serial);

// The labels of a date grouping from start to end: "<3/5/2024", the groups, ">…".
std::vector<std::string> group_items(orlith_core::date::DateSystem system, orlith_model::features::PivotDateGroup by,
                                     double start, double end);

}  // namespace orlith_xlsx::pivot

#pragma once

// The pieces of one pivot computation, shared by its steps: the definition
// resolved against the source, the accumulators, the value lookup and the grid assembly.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "orlith_calc/fx_hash.h"
#include "orlith_engine/pivot/calc.h"
#include "orlith_engine/pivot/compute.h"
#include "orlith_engine/pivot/items.h"
#include "orlith_engine/pivot/layout.h"
#include "orlith_engine/pivot/source.h"
#include "orlith_engine/pivot/tree.h"
#include "orlith_model/features/pivot.h"

namespace orlith_engine::pivot {

using orlith_model::features::PivotField;
using orlith_model::features::PivotFilter;
using orlith_model::features::PivotTable;
using orlith_model::features::PivotValue;

inline constexpr std::string_view NOT_ON_SHEET = "The PivotTable report will not fit on the sheet.";

// The fields of one area that name a source column, in order.
struct Area {
    std::vector<std::size_t> columns;
    std::vector<PivotField> fields;
    std::vector<std::string> formats;  // each column's number-format code
    std::vector<FieldItems> items;     // filled by the scan

    std::size_t size() const noexcept { return fields.size(); }
};

struct ValueEntry {
    ValSrc src;
    const PivotValue* field = nullptr;
};

struct ResolvedFilter {
    const PivotFilter* filter = nullptr;
    std::size_t column = 0;
    orlith_model::features::PivotDateGroup group{};
    bool report = false;  // on neither rows nor columns: shown above the report
    std::string format;
};

// The definition resolved against its source.
struct Resolved {
    Area rows;
    Area cols;
    std::vector<ValueEntry> entries;
    std::vector<std::size_t> ref_cols;  // source columns the calculated value fields use
    std::vector<ResolvedFilter> filters;
    bool values_on_rows = false;
    std::optional<std::size_t> values_at;  // among the row levels, when on the rows
    std::size_t row_levels = 0;

    bool empty() const noexcept { return rows.size() == 0 && cols.size() == 0 && entries.empty(); }
};

// Item-path prefixes as ids: (parent id, item) → id, 0 the empty prefix.
class PrefixTrie {
public:
    PrefixTrie() : nodes_{{0, 0}} {}

    std::uint32_t intern(std::uint32_t parent, std::uint32_t item);
    std::optional<std::uint32_t> find(std::span<const std::uint32_t> path) const;
    ItemPath path(std::uint32_t id) const;
    std::size_t size() const noexcept { return nodes_.size(); }

private:
    orlith_calc::FxMap<std::uint64_t, std::uint32_t> ids_;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> nodes_;  // per id: parent, item
};

// The accumulators of every (row prefix, column prefix) pair the rows met.
struct Accumulated {
    PrefixTrie row_ids;
    PrefixTrie col_ids;
    orlith_calc::FxMap<std::uint64_t, std::uint32_t> blocks;  // (row id << 32) | column id → block
    std::vector<Acc> accs;  // per block: the value entries, then the referenced columns
    std::size_t stride = 0;
    orlith_calc::FxSet<std::uint32_t> row_paths;  // full-path ids
    orlith_calc::FxSet<std::uint32_t> col_paths;

    const Acc* block(std::uint32_t row, std::uint32_t col) const noexcept;
};

// Scans the source rows once: filters, items, paths and every accumulator.
orlith_core::Result<Accumulated> accumulate(const Workbook& wb, const Source& source, Resolved& resolved,
                                            const PivotTable& pivot, const Limits& limits);

// Report cells' values: the lookup, the show-as transforms and the formats.
class Values {
public:
    Values(const Workbook& wb, const Source& source, const Resolved& resolved, const Accumulated& acc,
           const pivot_calc::CalcSet& calc, std::span<const Node> row_tree);

    // None past the value entries or for a pair the rows never met.
    std::optional<Value> lookup(std::uint32_t row, std::uint32_t col, std::size_t v) const;
    // The value field's show-as transform of x on the line `row_path` (id `row`).
    Value show_as(const Value& x, std::size_t v, const ItemPath& row_path, std::uint32_t row, std::uint32_t col);
    const FormatCode& format(std::size_t v) const { return formats_[v]; }

private:
    struct MemoKey {
        ItemPath path;
        std::uint32_t col = 0;
        std::size_t v = 0;
        auto operator<=>(const MemoKey&) const = default;
    };

    Value calculated(const Acc* block, std::size_t index) const;
    std::optional<Value> lookup_path(std::span<const std::uint32_t> path, std::uint32_t col, std::size_t v) const;
    Value running_total(std::size_t v, const ItemPath& row_path, std::uint32_t col);
    Value rank(double x, std::size_t v, const ItemPath& row_path, std::uint32_t col);

    const Workbook& wb_;
    const Source& source_;
    const Resolved& resolved_;
    const Accumulated& acc_;
    const pivot_calc::CalcSet& calc_;
    std::vector<FormatCode> formats_;
    std::vector<std::optional<std::size_t>> ref_of_column_;  // source column → referenced column
    std::span<const Node> row_tree_;
    // Made when a running total or a rank first needs them.
    std::vector<std::size_t> top_position_;  // per item of the first row field: its place in the top level
    std::optional<SiblingTable> siblings_;
    std::map<MemoKey, std::vector<double>> running_;  // (rest of the row path): partial sums along the top level
    std::map<MemoKey, std::vector<double>> ranks_;    // (parent path): the siblings' numbers, sorted
};

// Lays the report out into its grid and fills the Output.
orlith_core::Result<Output> assemble(const Source& source, const Resolved& resolved, const Accumulated& acc,
                                     Values& values, std::span<const Node> row_tree, std::span<const Node> col_tree,
                                     const PivotTable& pivot, const Limits& limits);

}  // namespace orlith_engine::pivot

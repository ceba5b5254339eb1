/*
 * Reads the source rows once and gathers them into blocks of accumulators, one block for each pair
 * of a row prefix and a column prefix that occurs. A row is first tested against the filters, then
 * its items are numbered, the prefix tries turn the item paths into ids, and the values are added
 * to the block of each pair of prefixes. The item tables inside the resolved layout are reset and
 * filled on the way, so whatever reads items or looks up blocks has to run after this pass.
 */
#include <algorithm>
#include <array>
#include <bit>
#include <string_view>
#include <unordered_map>

#include "orlith_core/utf8.h"
#include "orlith_functions/util.h"
#include "orlith_model/sheet/workbook.h"
#include "report.h"

namespace orlith_engine::pivot {
namespace {

using orlith_core::value::CellError;

std::uint64_t pair_key(std::uint32_t high, std::uint32_t low) noexcept { return (std::uint64_t{high} << 32) | low; }

// Folds each byte before hashing, so labels that differ only in ASCII case get the same hash. The
// length goes in as well.
std::uint64_t folded_hash(std::string_view text) noexcept {
    orlith_calc::FxHasher h;
    h.write(text.size());
    for (const char c : text) h.write(static_cast<unsigned char>(orlith_core::utf8::ascii_lower(c)));
    return h.finish();
}

// A filter's selected labels, found ignoring ASCII case. Labels are kept by the
// hash of their folded bytes rather than copied, so a list of 100,000 costs
// little to enter; a hit is confirmed by comparing the texts.
class SelectedLabels {
public:
    explicit SelectedLabels(const std::vector<std::string>& labels) : labels_(labels) {
        first_.reserve(labels.size());
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const auto [at, fresh] = first_.try_emplace(folded_hash(labels[i]));
            // A later label with the same hash doesn't replace the first; contains() falls back on
            // the whole list for it.
            if (fresh) *at = static_cast<std::uint32_t>(i);
        }
    }

    bool contains(std::string_view label) const {
        const std::uint32_t* at = first_.find(folded_hash(label));
        // Equal labels have equal hashes, so a missing hash proves that no label matches.
        if (!at) return false;
        const auto same = [label](const std::string& l) { return orlith_core::utf8::eq_ignore_ascii_case(l, label); };
        // Two labels of one hash are all but unheard of; then every label is compared.
        return same(labels_[*at]) || std::any_of(labels_.begin(), labels_.end(), same);
    }

private:
    // Only a reference is held, so the list must outlive this object and stay unchanged: the map
    // stores positions in it.
    const std::vector<std::string>& labels_;
    orlith_calc::FxMap<std::uint64_t, std::uint32_t> first_;  // folded hash → first label with it
};

// One filter's test: the row's label must be among the selected ones. The
// label is made once per distinct value of the column.
class FilterTest {
public:
    explicit FilterTest(const ResolvedFilter& filter) : filter_(filter), selected_(*filter.filter->selected) {}

    std::size_t column() const noexcept { return filter_.column; }

    // `cell` must outlive the test: texts are remembered by their bytes' address.
    bool passes(const Workbook& wb, const Value& cell) {
        const Value& value = orlith_functions::util::top_left(cell);
        // Keyed by bit pattern, so 0.0 and -0.0 are remembered separately, each with its own test.
        if (value.is_number()) return remembered(numbers_, std::bit_cast<std::uint64_t>(value.as_number()), wb, value);
        if (value.is_text()) {
            // Equal texts often share one allocation, so its address settles most rows without hashing the text.
            const std::string_view bytes = value.as_text().view();
            if (const bool* known = by_address_.find(reinterpret_cast<std::uintptr_t>(bytes.data()))) return *known;
            // The second memo goes by content: the same text in another allocation finds its
            // answer here, and its address is then remembered too. The key is a view into the
            // cell's bytes, not a copy.
            const auto [at, fresh] = texts_.try_emplace(bytes, false);
            if (fresh) at->second = test(wb, value);
            by_address_[reinterpret_cast<std::uintptr_t>(bytes.data())] = at->second;
            return at->second;
        }
        const auto slot = other_slot(value);
        if (!slot) return test(wb, value);
        auto& known = others_[*slot];
        if (!known) known = test(wb, value);
        return *known;
    }

private:
    bool test(const Workbook& wb, const Value& value) const {
        return selected_.contains(item_label(wb, value, filter_.group, filter_.format));
    }

    bool remembered(orlith_calc::FxMap<std::uint64_t, bool>& memo, std::uint64_t key, const Workbook& wb,
                    const Value& value) const {
        const auto [at, fresh] = memo.try_emplace(key);
        if (fresh) *at = test(wb, value);
        return *at;
    }

    // FALSE, TRUE, the error kinds, the blank; none for anything else.
    static std::optional<std::size_t> other_slot(const Value& value) {
        if (value.is_bool()) return value.as_bool() ? 1 : 0;
        // With FALSE at 0 and TRUE at 1, error kind 3 takes slot 5. The blank comes after the last
        // error kind, which is why the array has 3 + COUNT slots.
        if (value.is_error() && value.as_error().kind < CellError::COUNT) return 2 + std::size_t{value.as_error().kind};
        if (value.is_empty()) return 2 + CellError::COUNT;
        return std::nullopt;
    }

    const ResolvedFilter& filter_;
    SelectedLabels selected_;
    orlith_calc::FxMap<std::uint64_t, bool> numbers_;     // by bits
    orlith_calc::FxMap<std::uint64_t, bool> by_address_;  // texts by the address of their bytes
    std::unordered_map<std::string_view, bool> texts_;
    std::array<std::optional<bool>, 3 + CellError::COUNT> others_;
};

// Whether each item of one column field cuts the visible path, found once per item.
class CollapsedItems {
public:
    CollapsedItems(const PivotField& field, const FieldItems& items) : field_(field), items_(items) {}

    bool cuts(std::uint32_t item) {
        // Items are still being added while rows are read, so the table grows on demand to the
        // present number of items. The item must already be interned, or the index below would be
        // out of range.
        if (item >= known_.size()) known_.resize(items_.items.size(), UNKNOWN);
        std::uint8_t& known = known_[item];
        if (known == UNKNOWN) known = is_collapsed(field_, false, items_.items[item].label) ? 1 : 0;
        return known == 1;
    }

private:
    static constexpr std::uint8_t UNKNOWN = 2;
    const PivotField& field_;
    const FieldItems& items_;
    std::vector<std::uint8_t> known_;
};

}  // namespace

// Blanks change nothing. Anything else raises count, but only numbers reach the sum, product,
// extremes and variance terms.
void Acc::add(const Value& value) noexcept {
    switch (value.kind()) {
        case Value::Kind::Empty: return;
        case Value::Kind::Number: {
            const double x = value.as_number();
            ++count;
            ++numbers;
            sum += x;
            if (numbers == 1) {
                // The first number sets all three, so their starting values never mix into the
                // result.
                product = min = max = x;
            } else {
                product *= x;
                if (x < min) min = x;
                if (x > max) max = x;
            }
            const double old_mean = mean;
            mean += (x - old_mean) / static_cast<double>(numbers);
            // Running update of the sum of squared deviations, which needs the mean both before
            // and after the step. For 2 then 4 the mean goes from 2 to 3 and m2 becomes (4 - 3) *
            // (4 - 2) = 2.
            m2 += (x - mean) * (x - old_mean);
            return;
        }
        case Value::Kind::Error:
            ++count;
            // The first error met is kept; later ones only count.
            if (!error) error = value.as_error();
            return;
        case Value::Kind::Text:
        case Value::Kind::Bool:
        case Value::Kind::Array: ++count; return;
    }
}

// Gives the id of the path that extends `parent` by `item`, making a node the first time. Ids are
// positions in nodes_, so nodes must not be removed or reordered.
std::uint32_t PrefixTrie::intern(std::uint32_t parent, std::uint32_t item) {
    const auto [id, fresh] = ids_.try_emplace(pair_key(parent, item));
    if (fresh) {
        *id = static_cast<std::uint32_t>(nodes_.size());
        nodes_.push_back({parent, item});
    }
    return *id;
}

std::optional<std::uint32_t> PrefixTrie::find(std::span<const std::uint32_t> path) const {
    // Id 0 is the empty path, which is also what an empty span returns. Nothing is created here,
    // so a path that no row had gives no id.
    std::uint32_t id = 0;
    for (const std::uint32_t item : path) {
        const std::uint32_t* next = ids_.find(pair_key(id, item));
        if (!next) return std::nullopt;
        id = *next;
    }
    return id;
}

// Climbs from the node to the root, which yields the items deepest first, hence the reversal. An
// id out of range gives an empty path.
ItemPath PrefixTrie::path(std::uint32_t id) const {
    ItemPath out;
    while (id != 0 && id < nodes_.size()) {
        out.push_back(nodes_[id].second);
        id = nodes_[id].first;
    }
    std::reverse(out.begin(), out.end());
    return out;
}

// Points at the first of `stride` accumulators in a row, or is null when no source row fell on
// this pair. Growth of accs may move the storage and leave the pointer dangling.
const Acc* Accumulated::block(std::uint32_t row, std::uint32_t col) const noexcept {
    const std::uint32_t* at = blocks.find(pair_key(row, col));
    if (!at) return nullptr;
    return accs.data() + std::size_t{*at} * stride;
}

orlith_core::Result<Accumulated> accumulate(const Workbook& wb, const Source& source, Resolved& resolved,
                                            const PivotTable& pivot, const Limits& limits) {
    Accumulated acc;
    Area& rows = resolved.rows;
    Area& cols = resolved.cols;
    rows.items.assign(rows.size(), FieldItems{});
    cols.items.assign(cols.size(), FieldItems{});
    const std::size_t entries = resolved.entries.size();
    // A block holds the value entries first and the referenced columns behind them; `fed` below
    // uses the same order.
    acc.stride = entries + resolved.ref_cols.size();

    // (accumulator within a block, source column) for every accumulator a row updates.
    std::vector<std::pair<std::size_t, std::size_t>> fed;
    // Entries that don't come straight from a column get a place in the block but are not fed from
    // the rows.
    for (std::size_t v = 0; v < entries; ++v)
        if (resolved.entries[v].src.kind == ValSrc::Kind::Column) fed.push_back({v, resolved.entries[v].src.index});
    for (std::size_t k = 0; k < resolved.ref_cols.size(); ++k) fed.push_back({entries + k, resolved.ref_cols[k]});

    std::vector<FilterTest> filters;
    for (const ResolvedFilter& filter : resolved.filters)
        if (filter.filter->selected) filters.emplace_back(filter);
    std::vector<CollapsedItems> collapsed;
    // Each object refers to an element of cols.items, so that vector must not be resized from here
    // on.
    for (std::size_t k = 0; k < cols.size(); ++k) collapsed.emplace_back(cols.fields[k], cols.items[k]);

    const DateSystem system = wb.date_system;
    const std::uint64_t value_columns = std::max<std::size_t>(entries, 1);
    const std::uint64_t grand_column = pivot.grand_totals_rows ? 1 : 0;
    orlith_calc::FxSet<std::uint32_t> visible;
    // Slot i + 1 holds the id of the first i + 1 items. Slot 0 stays 0, the empty path, and so
    // collects the totals.
    std::vector<std::uint32_t> row_ids(rows.size() + 1, 0);
    std::vector<std::uint32_t> col_ids(cols.size() + 1, 0);

    const bool anything = rows.size() + cols.size() + entries > 0;
    for (std::size_t r = 0; r < source.row_count(); ++r) {
        const auto row = source.row(r);
        bool passes = true;
        for (FilterTest& filter : filters) {
            if (!filter.passes(wb, row[filter.column()])) {
                passes = false;
                break;
            }
        }
        if (!passes || !anything) continue;

        for (std::size_t i = 0; i < rows.size(); ++i) {
            const std::uint32_t item =
                rows.items[i].intern(system, row[rows.columns[i]], rows.fields[i].date_group, rows.formats[i], r);
            row_ids[i + 1] = acc.row_ids.intern(row_ids[i], item);
        }
        std::uint32_t visible_id = 0;
        bool cut = false;
        for (std::size_t j = 0; j < cols.size(); ++j) {
            const std::uint32_t item =
                cols.items[j].intern(system, row[cols.columns[j]], cols.fields[j].date_group, cols.formats[j], r);
            col_ids[j + 1] = acc.col_ids.intern(col_ids[j], item);
            // The visible path ends at the first collapsed item, though the deeper items are still
            // interned and accumulated.
            if (!cut) {
                visible_id = col_ids[j + 1];
                cut = collapsed[j].cuts(item);
            }
        }

        // Two row fields and one column field give 3 * 2 = 6 blocks per source row, from the grand
        // total down to the full paths.
        for (const std::uint32_t row_id : row_ids) {
            for (const std::uint32_t col_id : col_ids) {
                const auto [block, fresh] = acc.blocks.try_emplace(pair_key(row_id, col_id));
                // The key is already in the map by now, so the new block's number is the size less
                // one.
                if (fresh) {
                    *block = static_cast<std::uint32_t>(acc.blocks.size() - 1);
                    acc.accs.resize(acc.accs.size() + acc.stride);
                }
                // Taken only after the resize, which may have moved the accumulators.
                Acc* accs = acc.accs.data() + std::size_t{*block} * acc.stride;
                for (const auto& [at, column] : fed) accs[at].add(row[column]);
            }
        }
        // Only full paths are recorded, not their prefixes.
        acc.row_paths.insert(row_ids.back());
        acc.col_paths.insert(col_ids.back());
        visible.insert(visible_id);

        // Tested after each row so that a report too wide for the sheet stops early. Three visible
        // paths, a grand total column and two values make (3 + 1) * 2 = 8 columns.
        if (cols.size() > 0 && (visible.size() + grand_column) * value_columns > limits.columns)
            return orlith_core::fail(std::string(NOT_ON_SHEET));
        const std::uint64_t keys = acc.blocks.size();
        if (keys > limits.keys || keys * acc.stride > limits.accumulators)
            return orlith_core::fail(std::string(TOO_LARGE));
    }
    return acc;
}

}  // namespace orlith_engine::pivot

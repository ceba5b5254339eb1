#include "table_read.h"

#include <algorithm>
#include <unordered_set>

#include "data_fields.h"
#include "fields.h"
#include "orlith_core/case_map.h"
#include "orlith_core/utf8.h"

namespace orlith_xlsx::pivot {
namespace {

using namespace orlith_model::features;
using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;

// Index -2 in a row or column field list stands for the values.
constexpr std::int64_t VALUES_FIELD = -2;

struct Parts {
    std::vector<const xml::El*> pivot_fields;
    std::vector<std::int64_t> rows;
    std::vector<std::int64_t> cols;
    std::vector<const xml::El*> pages;

    const xml::El* pivot_field(std::int64_t index) const noexcept {
        return index >= 0 && std::uint64_t(index) < pivot_fields.size() ? pivot_fields[std::size_t(index)] : nullptr;
    }
};

template <typename Out>
void named_kids(const xml::El* parent, std::string_view name, Out& out) {
    if (parent == nullptr) return;
    for (const xml::El& kid : parent->kids(name)) out.push_back(&kid);
}

// Every child counts, whatever its name; one without an integer x is left out.
std::vector<std::int64_t> field_indexes(const xml::El* parent) {
    std::vector<std::int64_t> indexes;
    if (parent == nullptr) return indexes;
    for (const xml::El& kid : parent->children) {
        if (const auto x = kid.attr_i64("x")) indexes.push_back(*x);
    }
    return indexes;
}

void read_layout(PivotTable& t, const xml::El& table, const Parts& parts) {
    const auto first = [](const std::vector<std::int64_t>& list) {
        const auto it = std::find_if(list.begin(), list.end(), [](std::int64_t i) { return i >= 0; });
        return it != list.end() ? std::optional(*it) : std::nullopt;
    };
    auto index = first(parts.rows);
    if (!index) index = first(parts.cols);
    if (const xml::El* field = index ? parts.pivot_field(*index) : nullptr) {
        t.layout = field->attr_bool("compact").value_or(true)   ? PivotLayout::Compact
                   : field->attr_bool("outline").value_or(true) ? PivotLayout::Outline
                                                                : PivotLayout::Tabular;
        t.subtotals = field->attr_bool("defaultSubtotal").value_or(true);
        t.subtotals_top = field->attr_bool("subtotalTop").value_or(true);
        return;
    }
    t.layout = table.attr_bool("compact").value_or(true)    ? PivotLayout::Compact
               : table.attr_bool("outline").value_or(false) ? PivotLayout::Outline
                                                            : PivotLayout::Tabular;
}

std::vector<std::string> shown_labels(const std::vector<PivotItem>& items) {
    std::vector<std::string> labels;
    for (const PivotItem& item : items) {
        if (!item.hidden && item.label) labels.emplace_back(*item.label);
    }
    return labels;
}

bool any_hidden(const std::vector<PivotItem>& items) {
    return std::any_of(items.begin(), items.end(), [](const PivotItem& item) { return item.hidden; });
}

// The labels of the items in the report's order.
std::vector<std::string> order_of(const std::vector<PivotItem>& items) {
    std::vector<std::string> order;
    for (const PivotItem& item : items) {
        if (item.label) order.emplace_back(*item.label);
    }
    return order;
}

std::vector<PivotFilter> page_filters(ReadReport& report, const CacheIn& cache, const Parts& parts) {
    std::vector<PivotFilter> filters;
    for (const xml::El* page : parts.pages) {
        const auto fld = page->attr_i64("fld");
        if (!fld || *fld < 0) continue;
        const auto ref = field_ref(report, cache, std::uint64_t(*fld));
        if (!ref) continue;
        const auto& labels = cache.fields[std::size_t(*fld)].labels();
        PivotFilter filter{std::string(ref->name), std::nullopt};
        const auto items = items_of(parts.pivot_field(*fld), labels);
        if (const auto item = page->attr_u32("item")) {
            if (*item < labels.size()) filter.selected = std::vector{std::string(labels[*item])};
        } else if (any_hidden(items)) {
            filter.selected = shown_labels(items);
        }
        filter.item_order = order_of(items);
        filters.push_back(std::move(filter));
    }
    return filters;
}

PivotSort sort_of(const xml::El* field) {
    const auto type = field != nullptr ? field->attr("sortType") : std::nullopt;
    return type == "ascending" ? PivotSort::Asc : type == "descending" ? PivotSort::Desc : PivotSort::None;
}

// The filters that hidden items of row and column fields add, one per field name.
struct HiddenFilters {
    std::vector<PivotFilter> filters;
    std::unordered_set<std::string> names;  // lower-cased once each
};

// The fields of one axis; the count of fields before the last values marker, if any.
std::optional<std::size_t> read_axis(ReadReport& report, const CacheIn& cache, const Parts& parts,
                                     const std::vector<std::int64_t>& indexes, std::vector<PivotField>& out,
                                     HiddenFilters& hidden) {
    std::optional<std::size_t> values_at;
    for (const std::int64_t index : indexes) {
        if (index == VALUES_FIELD) values_at = out.size();
        if (index < 0) continue;
        const auto ref = field_ref(report, cache, std::uint64_t(index));
        if (!ref) continue;
        const xml::El* field = parts.pivot_field(index);
        const auto items = items_of(field, cache.fields[std::size_t(index)].labels());
        PivotField pivot_field{std::string(ref->name), sort_of(field), ref->date_group, {}, {}};
        for (const PivotItem& item : items) {
            if (item.collapsed && item.label) pivot_field.collapsed_items.emplace_back(*item.label);
        }
        if (any_hidden(items) && hidden.names.insert(orlith_core::case_map::lower(ref->name)).second) {
            hidden.filters.push_back(PivotFilter{pivot_field.source_col, shown_labels(items)});
        }
        // A date group orders its own items; their labels are this program's.
        if (pivot_field.sort == PivotSort::None && ref->date_group == PivotDateGroup::None)
            pivot_field.item_order = order_of(items);
        out.push_back(std::move(pivot_field));
    }
    return values_at;
}

void place_values(PivotTable& t, const xml::El& table, std::optional<std::size_t> on_rows,
                  std::optional<std::size_t> on_cols) {
    if (on_rows) {
        t.values_on_rows = true;
        t.values_position = *on_rows < t.rows.size() ? std::optional<std::uint64_t>(*on_rows) : std::nullopt;
    } else if (on_cols) {
        t.values_on_rows = false;
        t.values_position = std::nullopt;
    } else {
        t.values_on_rows = table.attr_bool("dataOnRows").value_or(false);
        const auto position = table.attr_u32("dataPosition");
        t.values_position = t.values_on_rows && position && *position < t.rows.size()
                                ? std::optional<std::uint64_t>(*position)
                                : std::nullopt;
    }
}

// The report's extent, reaching up over the page filter rows and the blank row under them.
RangeRef report_range(const RangeRef& location, std::size_t page_fields) {
    const std::uint64_t above = page_fields == 0 ? 0 : std::uint64_t(page_fields) + 1;
    const std::uint32_t top = location.start.row > above ? std::uint32_t(location.start.row - above) : 0;
    return RangeRef{CellRef{std::min(top, location.end.row), std::min(location.start.col, location.end.col)},
                    CellRef{std::max(top, location.end.row), std::max(location.start.col, location.end.col)}};
}

std::optional<RangeRef> location_of(const xml::El& table) {
    const xml::El* location = table.child("location");
    const auto ref = location != nullptr ? location->attr("ref") : std::nullopt;
    if (!ref) return std::nullopt;
    std::string text(*ref);
    std::erase(text, '$');
    return RangeRef::parse(text);
}

}  // namespace

std::optional<PivotTable> read_table(read::Ctx& ctx, const xml::El& table, const CacheIn& cache, std::uint32_t id) {
    PivotTable t;
    t.id = id;
    const std::string_view name = table.attr("name").value_or("");
    t.name = orlith_core::utf8::trim(name).empty() ? "PivotTable" + std::to_string(id) : std::string(name);
    t.source = cache.source;
    const auto location = location_of(table);
    if (!location) {
        ctx.report.warn("PivotTable \"" + t.name + "\" has no valid location; kept as plain cells");
        return std::nullopt;
    }

    Parts parts;
    named_kids(table.child("pivotFields"), "pivotField", parts.pivot_fields);
    parts.rows = field_indexes(table.child("rowFields"));
    parts.cols = field_indexes(table.child("colFields"));
    named_kids(table.child("pageFields"), "pageField", parts.pages);

    read_layout(t, table, parts);
    t.grand_totals_rows = table.attr_bool("rowGrandTotals").value_or(true);
    t.grand_totals_cols = table.attr_bool("colGrandTotals").value_or(true);
    t.show_headers = table.attr_bool("showHeaders").value_or(true);
    const xml::El* style = table.child("pivotTableStyleInfo");
    t.style = std::string(style != nullptr ? style->attr("name").value_or("") : "");
    const xml::El* filters = table.child("filters");
    if (table.child("calculatedItems") != nullptr || (filters != nullptr && filters->child("filter") != nullptr)) {
        ctx.report.warn("PivotTable \"" + t.name + "\": calculated items and label/value filters are not supported");
    }

    t.filters = page_filters(ctx.report, cache, parts);
    HiddenFilters hidden;
    const auto on_rows = read_axis(ctx.report, cache, parts, parts.rows, t.rows, hidden);
    const auto on_cols = read_axis(ctx.report, cache, parts, parts.cols, t.columns, hidden);
    place_values(t, table, on_rows, on_cols);
    std::move(hidden.filters.begin(), hidden.filters.end(), std::back_inserter(t.filters));
    t.values = read_data_fields(ctx, table, cache);
    t.calculated_fields = calculated_fields(cache);
    t.anchor = location->start;
    t.last_range = report_range(*location, parts.pages.size());
    return t;
}

}  // namespace orlith_xlsx::pivot

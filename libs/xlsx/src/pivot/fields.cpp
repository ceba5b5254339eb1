/*
 * Resolves the field and item indexes of a pivot table definition against its cache. The names and
 * labels returned are views into the cache and the label list, so both must outlive the results.
 */
#include "fields.h"

namespace orlith_xlsx::pivot {

using orlith_model::features::PivotDateGroup;

std::optional<FieldRef> field_ref(ReadReport& report, const CacheIn& cache, std::uint64_t index) {
    if (index >= cache.fields.size()) return std::nullopt;
    const FieldIn& field = cache.fields[index];
    if (field.formula) {
        report.warn("calculated PivotTable fields are not supported");
        return std::nullopt;
    }
    if (!field.group) {
        if (field.database) return FieldRef{field.name, PivotDateGroup::None};
        report.warn("PivotTable field \"" + field.name + "\" (grouped items) is not supported");
        return std::nullopt;
    }
    // An unsupported grouping does not drop the field: it goes on with no date group, and the
    // warning says so.
    if (!field.group->date_group) {
        report.warn("PivotTable grouping of \"" + field.name + "\" is not supported; the field is ungrouped");
    }
    const PivotDateGroup date_group = field.group->date_group.value_or(PivotDateGroup::None);
    if (field.database) return FieldRef{field.name, date_group};
    // A derived field, such as Years of a Date column, stands for the column it groups.
    const auto base = field.group->base;
    // A base that is missing or out of range gives none without a warning.
    if (base && *base < cache.fields.size()) return FieldRef{cache.fields[*base].name, date_group};
    return std::nullopt;
}

std::vector<PivotItem> items_of(const xml::El* pivot_field, const ItemLabels& labels) {
    std::vector<PivotItem> items;
    const xml::El* list = pivot_field != nullptr ? pivot_field->child("items") : nullptr;
    if (list == nullptr) return items;
    for (const xml::El& item : list->kids("item")) {
        const auto type = item.attr("t");
        if (type && *type != "data") continue;
        const auto x = item.attr_u32("x");
        // An index past the labels keeps the item, with no label, so its hidden and collapsed
        // flags survive. collapsed needs an explicit false in sd; a missing sd does not equal
        // false.
        items.push_back(PivotItem{x && *x < labels.size() ? std::optional(labels[*x]) : std::nullopt,
                                  item.attr_bool("h").value_or(false), item.attr_bool("sd") == false});
    }
    return items;
}

}  // namespace orlith_xlsx::pivot

#include "orlith_model/doc/style_merge.h"

#include <nlohmann/json.hpp>

#include "orlith_core/json/value.h"
#include "orlith_model/doc/style.h"

namespace orlith_model::style {

namespace {

// A variant with data ({"Rgb": 255}, {"Theme": [4, 0]}) is keyed by its PascalCase
// tag, record fields by snake_case names. A variant replaces the old value whole:
// merging {"Rgb": 255} into {"Theme": [4, 0]} would give a two-tag object that reads
// as nothing, and the command would silently keep the old colour.
bool is_variant(const nlohmann::json& patch) {
    return patch.size() == 1 && !patch.begin().key().empty() && patch.begin().key()[0] >= 'A' &&
           patch.begin().key()[0] <= 'Z';
}

// Recurses only where both sides are records, so no deeper than the style's own form.
void merge_into(nlohmann::json& target, const nlohmann::json& patch) {
    if (!target.is_object() || !patch.is_object() || is_variant(patch)) {
        target = patch;
        return;
    }
    for (const auto& [key, value] : patch.items()) merge_into(target[key], value);
}

}  // namespace

orlith_core::Result<Style> merge_partial_style(const Style& current, const nlohmann::json& partial) {
    nlohmann::json merged;
    auto written = orlith_core::json::to_value(current, merged);
    if (!written) return orlith_core::fail(written.error());
    merge_into(merged, partial);
    Style style;
    auto read = orlith_core::json::read_value(merged, [&](orlith_core::json::Source& s) {
        orlith_core::json::Codec<Style>::read(s, style);
    });
    if (!read) return orlith_core::fail(read.error());
    return style;
}

}  // namespace orlith_model::style

/*
 * Turns the print options into command parameters and keeps the preview they produce, so the
 * runner is called again only when the document or an option in the key changes. It also reads
 * paper sizes out of the page entries, falling back to defaults, and finds the scale that fits a
 * sheet into the preview area.
 */
#include <algorithm>
#include <cmath>
#include <optional>

#include "orlith_engine/doc_state.h"
#include "orlith_ui/backstage/print_page.h"

namespace orlith_ui::backstage {

namespace {

using nlohmann::json;
std::optional<float> finite_number(const json& entry, const char* key) {
    if (!entry.is_object()) return std::nullopt;
    const auto found = entry.find(key);
    if (found == entry.end() || !found->is_number()) return std::nullopt;
    const double value = found->get<double>();
    if (!std::isfinite(value)) return std::nullopt;
    return static_cast<float>(value);
}

}  // namespace

Paper paper_size(const json& entry) {
    Paper paper;
    const auto width = finite_number(entry, "width");
    const auto height = finite_number(entry, "height");
    // Width and height are taken together or not at all, so a half-valid entry never mixes a given
    // side with a default one.
    if (width && height && *width > 1 && *height > 1) {
        paper.width = *width;
        paper.height = *height;
    }
    if (const auto scale = finite_number(entry, "scale"); scale && *scale > 0) paper.scale = *scale;
    return paper;
}

// The tighter side wins: a 595 by 842 sheet gets min(0.739, 0.618) = 0.618 and is drawn about 367
// by 520.
float preview_scale(const Paper& paper) { return std::min(440 / paper.width, 520 / paper.height); }

json print_params(const PrintOptions& options) {
    json params = {{"sheets", options.whole_workbook ? "all" : "active"}};
    if (options.fit_to_page) params["fitToPage"] = true;
    return params;
}

std::span<const json> preview_pages(PrintOptions& options, const orlith_engine::DocState& doc,
                                    const PreviewRunner& run) {
    // The page number is not part of the key, so turning pages reuses the stored preview.
    const PreviewKey key{doc.uid, doc.generation, &doc.wb.get(), options.whole_workbook, options.fit_to_page};
    if (!options.preview || options.preview->first != key) options.preview.emplace(key, run(print_params(options)));
    const json& value = options.preview->second.list;
    if (!value.is_object()) return {};
    const auto pages = value.find("pageList");
    if (pages == value.end() || !pages->is_array()) return {};
    // The span points into options.preview and is valid only until that preview is replaced.
    return pages->get_ref<const json::array_t&>();
}

}  // namespace orlith_ui::backstage

/*
 * Changes how a pivot table is presented: layout form, subtotals, style, grand totals and headers.
 * read_options parses the parameters into Options, where an empty member means "leave this setting
 * alone", and apply copies only the filled ones into the definition under update. grand_totals and
 * subtotals translate their own parameters into the names layout reads and then call it, so every
 * change takes one path.
 */
#include <optional>
#include <string>
#include <utility>

#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/cmd/pivot/plumbing.h"

namespace orlith_engine::cmd::pivot {
namespace {

using orlith_core::utf8::ascii_lowercase;
using orlith_model::features::PivotLayout;

// Every command that ends here reports its parameter faults under this name.
constexpr std::string_view LAYOUT = "pivot.layout";
constexpr std::string_view GRAND_TOTALS = "pivot.grandTotals";
// Counted in bytes, so a UTF-8 letter outside ASCII uses up more than one of the 64.
constexpr std::size_t MAX_STYLE_BYTES = 64;

constexpr std::pair<std::string_view, PivotLayout> LAYOUTS[] = {
    {"compact", PivotLayout::Compact},
    {"outline", PivotLayout::Outline},
    {"tabular", PivotLayout::Tabular},
};

// Looks the table up in reverse to name the layout in the reply; a value not listed there is
// reported as "compact".
std::string_view layout_word(PivotLayout layout) {
    for (const auto& [word, value] : LAYOUTS) {
        if (value == layout) return word;
    }
    return "compact";
}

// Visibility and position are separate, so hiding subtotals does not lose where they stood.
struct Subtotals {
    bool shown = true;
    std::optional<bool> top;  // none keeps the position
};

struct Options {
    std::optional<PivotLayout> layout;
    std::optional<Subtotals> subtotals;
    std::optional<std::string> style;
    std::optional<bool> grand_rows;
    std::optional<bool> grand_cols;
    std::optional<bool> headers;
};

// A missing `layout` is a success with an empty value, not an error; only an unknown word fails.
// Case is ignored, so "Tabular" is accepted.
orlith_core::Result<std::optional<PivotLayout>, EngineError> read_layout(const nlohmann::json& params) {
    const auto text = str_param(params, "layout");
    if (!text) return std::optional<PivotLayout>();
    const std::string lower = ascii_lowercase(*text);
    for (const auto& [word, value] : LAYOUTS) {
        if (word == lower) return std::optional<PivotLayout>(value);
    }
    return bad(LAYOUT, "unknown layout `" + lower + "` (compact|outline|tabular)");
}

orlith_core::Result<std::optional<Subtotals>, EngineError> read_subtotals(const nlohmann::json& params) {
    // A boolean is tried first and sets visibility alone. The words "top" and "bottom" also turn
    // subtotals on, while "none" and "off" hide them and keep the position.
    if (auto shown = bool_param(params, "subtotals")) return std::optional<Subtotals>(Subtotals{*shown, {}});
    const auto text = str_param(params, "subtotals");
    if (!text) return std::optional<Subtotals>();
    const std::string lower = ascii_lowercase(*text);
    if (lower == "top") return std::optional<Subtotals>(Subtotals{true, true});
    if (lower == "bottom") return std::optional<Subtotals>(Subtotals{true, false});
    if (lower == "none" || lower == "off") return std::optional<Subtotals>(Subtotals{false, {}});
    return bad(LAYOUT, "unknown subtotals `" + lower + "` (top|bottom|none)");
}

// Everything is parsed before the pivot table is even looked up, so one bad value means that none
// of the other options is applied.
orlith_core::Result<Options, EngineError> read_options(const nlohmann::json& params) {
    Options o;
    auto layout = read_layout(params);
    if (!layout) return layout.error();
    o.layout = *layout;
    auto subtotals = read_subtotals(params);
    if (!subtotals) return subtotals.error();
    o.subtotals = *subtotals;
    if (auto style = str_param(params, "style")) {
        if (style->size() > MAX_STYLE_BYTES) return bad(LAYOUT, "style name too long");
        o.style.emplace(*style);
    }
    o.grand_rows = bool_param(params, "grandTotalsRows");
    o.grand_cols = bool_param(params, "grandTotalsCols");
    o.headers = bool_param(params, "showHeaders");
    return o;
}

nlohmann::json apply(PivotTable& def, const Options& o) {
    if (o.layout) {
        def.layout = *o.layout;
        // Tabular moves subtotals to the bottom. This comes before the subtotals block so that an
        // explicit position wins: tabular together with "top" ends with subtotals_top true, and
        // tabular alone with false.
        if (*o.layout == PivotLayout::Tabular) def.subtotals_top = false;
    }
    if (o.subtotals) {
        def.subtotals = o.subtotals->shown;
        if (o.subtotals->top) def.subtotals_top = *o.subtotals->top;
    }
    if (o.style) def.style = *o.style;
    if (o.grand_rows) def.grand_totals_rows = *o.grand_rows;
    if (o.grand_cols) def.grand_totals_cols = *o.grand_cols;
    if (o.headers) def.show_headers = *o.headers;
    // The layout is read back from the definition, so the reply names the current one even when
    // the call did not set it.
    return nlohmann::json{{"layout", layout_word(def.layout)}};
}

// Both grand totals as a "mode" word sets them: rows first, then columns.
std::optional<std::pair<bool, bool>> mode_word(std::string_view lower) {
    // Each word sets both totals, so "rows" also switches the column totals off: it yields {true,
    // false}.
    if (lower == "on") return std::pair{true, true};
    if (lower == "off") return std::pair{false, false};
    if (lower == "rows") return std::pair{true, false};
    if (lower == "cols" || lower == "columns") return std::pair{false, true};
    return std::nullopt;
}

}  // namespace

Reply layout(Session& session, const nlohmann::json& params) {
    auto options = read_options(params);
    if (!options) return options.error();
    auto found = find_pivot(session, params);
    if (!found) return found.error();
    return update(session, found->sheet, found->index, replace_param(params),
                  [&](PivotTable& def, const pv::Source&) -> Reply { return apply(def, *options); });
}

// `mode` takes precedence, and `rows` and `cols` are then not read. Without it each flag counts by
// itself: passing only `rows` leaves the column setting as it is.
Reply grand_totals(Session& session, const nlohmann::json& params) {
    std::optional<bool> rows;
    std::optional<bool> cols;
    if (const auto mode = str_param(params, "mode")) {
        const std::string lower = ascii_lowercase(*mode);
        const auto both = mode_word(lower);
        if (!both) return bad(GRAND_TOTALS, "unknown mode `" + lower + "` (off|on|rows|columns)");
        rows = both->first;
        cols = both->second;
    } else {
        rows = bool_param(params, "rows");
        cols = bool_param(params, "cols");
    }
    // The original parameters are carried along, so a `pivot` given by the caller still selects
    // the table in layout. Parameters that are not an object start from an empty one, ready to
    // take keys.
    nlohmann::json forwarded = params.is_object() ? params : nlohmann::json::object();
    if (rows) forwarded = with(forwarded, "grandTotalsRows", *rows);
    if (cols) forwarded = with(forwarded, "grandTotalsCols", *cols);
    return layout(session, forwarded);
}

Reply subtotals(Session& session, const nlohmann::json& params) {
    // A missing `mode` shows subtotals at the top. The word is not checked here; read_subtotals
    // rejects unknown ones.
    const std::string mode(str_param(params, "mode").value_or("top"));
    return layout(session, with(params, "subtotals", mode));
}

}  // namespace orlith_engine::cmd::pivot

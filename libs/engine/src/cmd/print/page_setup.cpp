/*
 * Reads and changes one sheet's print settings. The parameters are first gathered into a set of
 * optional changes, and the first bad value ends the call before the document is touched. The
 * changes are then tried on a copy of the settings, and a transaction is opened only if the copy
 * differs. The same function applies them both times, so the trial and the edit cannot drift
 * apart. The reply is the sheet's settings as they stand afterwards, which lets a call without
 * changes serve as a read.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_core/addr.h"
#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/cmd/print.h"
#include "orlith_pages/layout.h"
#include "orlith_engine/session.h"
#include "orlith_model/doc/print_settings.h"

namespace orlith_engine::cmd::print {

namespace {

using nlohmann::json;
using orlith_core::addr::RangeRef;
using orlith_model::features::Orientation;
using orlith_model::features::PrintSettings;

constexpr std::string_view ID = "pageLayout.pageSetup";
// The order matters: position i here is position i in Change::margins and in the sheet's own
// margins.
constexpr std::array<std::string_view, 6> MARGIN_KEYS = {"left", "right", "top", "bottom", "header", "footer"};
constexpr double MAX_MARGIN = 20;  // inches
constexpr double MIN_SCALE = 10;
constexpr double MAX_SCALE = 400;
// Small enough for the std::uint16_t that read_fit casts to.
constexpr std::uint64_t MAX_FIT_PAGES = 32'767;
constexpr std::size_t MAX_TEXT_CHARS = 255;
// Counts the accepted entries of one list, before duplicates are dropped.
constexpr std::size_t MAX_BREAKS = 1'026;

// Absent, cleared (an empty optional inside) or set.
using RangeChange = std::optional<std::optional<RangeRef>>;

// Every parameter read and checked, before anything changes.
struct Change {
    std::optional<Orientation> orientation;
    std::optional<std::string> paper;
    // Indexed like MARGIN_KEYS; an empty slot leaves that margin as it is.
    std::array<std::optional<double>, 6> margins;
    RangeChange title_rows;
    RangeChange title_cols;
    RangeChange print_area;
    // Zero-based, sorted and without duplicates. An empty vector removes the sheet's breaks, while
    // an empty optional keeps them.
    std::optional<std::vector<std::uint32_t>> row_breaks;
    std::optional<std::vector<std::uint32_t>> col_breaks;
    std::optional<std::uint16_t> scale;
    std::optional<std::uint16_t> fit_width;
    std::optional<std::uint16_t> fit_height;
    std::optional<bool> fit_to_page;
    std::optional<std::string> header;
    std::optional<std::string> footer;
    std::optional<bool> center_h;
    std::optional<bool> center_v;
    std::optional<bool> gridlines;
    std::optional<bool> headings;
};

using Checked = orlith_core::Result<void, EngineError>;

// Null when the key is absent or params is not an object. The pointer leads into params and must
// not outlive it. A key holding JSON null is still found, which read_range needs to tell "clear"
// from "leave alone".
const json* find_key(const json& params, std::string_view key) {
    if (!params.is_object()) return nullptr;
    const auto it = params.find(key);
    return it == params.end() ? nullptr : &*it;
}

// A number written as a non-negative integer; "1.0", "1e2" and negatives are not.
std::optional<std::uint64_t> whole_count(const json& value) {
    if (value.is_number_unsigned()) return value.get<std::uint64_t>();
    // A value built in C++ from a signed int keeps the signed type even when positive, so it needs
    // this second test.
    if (value.is_number_integer() && value.get<std::int64_t>() >= 0)
        return static_cast<std::uint64_t>(value.get<std::int64_t>());
    return std::nullopt;
}

// The text must match exactly, with no trimming or case folding. An absent key leaves the
// orientation unset, which is not an error.
Checked read_orientation(const json& params, Change& change) {
    const auto text = str_param(params, "orientation");
    if (!text) return {};
    if (*text == "portrait") change.orientation = Orientation::Portrait;
    else if (*text == "landscape") change.orientation = Orientation::Landscape;
    else return bad(ID, "orientation must be portrait or landscape, not `" + std::string(*text) + "`");
    return {};
}

Checked read_paper(const json& params, Change& change) {
    const auto text = str_param(params, "paper");
    if (!text) return {};
    const std::string_view name = orlith_core::utf8::trim(*text);
    if (!orlith_pages::known_paper(name)) return bad(ID, "unknown paper size `" + std::string(*text) + "`");
    // The trimmed name is stored, so " A4 " is kept as "A4"; the error above quotes the text as it
    // was given.
    change.paper = std::string(name);
    return {};
}

// Each margin from the "margins" object, else from the key of its name.
Checked read_margins(const json& params, Change& change) {
    // Stands in when there is no "margins" key, so the lookup below finds nothing and falls
    // through to the top level.
    static const json no_object;
    const json* inner = find_key(params, "margins");
    for (std::size_t i = 0; i < MARGIN_KEYS.size(); ++i) {
        const std::string_view key = MARGIN_KEYS[i];
        // The nested value wins: {"margins": {"left": 0.5}, "left": 1, "top": 2} sets left to 0.5
        // and top to 2, and leaves the other four alone. Negative values are refused, but large
        // ones are capped, so 25 becomes 20.
        std::optional<double> inches = f64_param(inner ? *inner : no_object, key);
        if (!inches) inches = f64_param(params, key);
        if (!inches) continue;
        if (!std::isfinite(*inches) || *inches < 0)
            return bad(ID, "margin `" + std::string(key) + "` must be a non-negative number of inches");
        // -0 is stored as 0.
        change.margins[i] = *inches == 0 ? 0.0 : std::min(*inches, MAX_MARGIN);
    }
    return {};
}

// The key and the two error texts for one range parameter, so that read_range can serve titles and
// print area alike.
struct RangeKey {
    std::string_view key;
    std::string_view must_be;     // when the value is neither text nor null
    std::string_view not_a_range;  // before the text that does not parse
};

constexpr RangeKey TITLE_ROWS{"titleRows", "`titleRows` must be text like \"1:2\"",
                              "`titleRows` is not a row range: `"};
constexpr RangeKey TITLE_COLS{"titleCols", "`titleCols` must be text like \"A:B\"",
                              "`titleCols` is not a column range: `"};
constexpr RangeKey PRINT_AREA{"printArea", "`printArea` must be a range like \"A1:F50\"",
                              "`printArea` is not a range: `"};

// Null or blank text clears; a sheet name before "!" is dropped, since the
// range always applies to the target sheet.
Checked read_range(const json& params, const RangeKey& spec, RangeChange& out) {
    const json* value = find_key(params, spec.key);
    if (!value) return {};
    if (value->is_null()) {
        // Fills the outer optional with an empty inner one, meaning "clear". Assigning
        // std::nullopt would empty the outer one instead, which means "leave alone".
        out.emplace();
        return {};
    }
    if (!value->is_string()) return bad(ID, std::string(spec.must_be));
    const auto& text = value->get_ref<const std::string&>();
    if (orlith_core::utf8::trim(text).empty()) {
        out.emplace();
        return {};
    }
    const auto range = RangeRef::parse(split_sheet(text).rest);
    if (!range) return bad(ID, std::string(spec.not_a_range) + text + "`");
    out.emplace(*range);
    return {};
}

// Row n (from 1) breaks above itself, so row 1 cannot take a break.
std::optional<std::uint32_t> row_break(const json& entry) {
    // Numbers count from 1 and are stored from 0: 46 becomes 45, a break above row 46. Entries 0
    // and 1 are dropped, and the upper bound keeps the stored index within MAX_ROW, which also
    // makes the narrowing cast exact.
    if (const auto n = whole_count(entry))
        return *n >= 2 && *n <= orlith_core::addr::MAX_ROW + 1 ? std::optional(static_cast<std::uint32_t>(*n - 1))
                                                                : std::nullopt;
    if (!entry.is_string()) return std::nullopt;
    const std::string_view text = orlith_core::utf8::trim(entry.get_ref<const std::string&>());
    const auto index = orlith_core::addr::parse_row_number(text);
    return index && *index >= 1 ? index : std::nullopt;
}

// Same rules as row_break, for the left edge of a column: the number 11 is stored as 10. Text is
// read as column letters after any leading "$" is removed, so "$K" and "K" are the same.
std::optional<std::uint32_t> col_break(const json& entry) {
    if (const auto n = whole_count(entry))
        return *n >= 2 && *n <= orlith_core::addr::MAX_COL + 1 ? std::optional(static_cast<std::uint32_t>(*n - 1))
                                                                : std::nullopt;
    if (!entry.is_string()) return std::nullopt;
    std::string_view text = orlith_core::utf8::trim(entry.get_ref<const std::string&>());
    while (!text.empty() && text.front() == '$') text.remove_prefix(1);
    const auto index = orlith_core::addr::parse_col_letters(text);
    return index && *index >= 1 ? index : std::nullopt;
}

// An entry that entry_index rejects is skipped without an error and does not count towards the
// limit. For rows, [91, 46, 46, 1] gives {45, 90}. An empty array gives an empty list, which
// clears the breaks; a value that is not an array changes nothing.
template <typename Entry>
std::optional<std::vector<std::uint32_t>> read_breaks(const json& params, std::string_view key, Entry entry_index) {
    const json* value = find_key(params, key);
    if (!value || !value->is_array()) return std::nullopt;
    std::vector<std::uint32_t> breaks;
    for (const json& entry : *value) {
        if (breaks.size() == MAX_BREAKS) break;
        if (const auto index = entry_index(entry)) breaks.push_back(*index);
    }
    // std::unique drops only equal neighbours, so the sort has to come first.
    std::sort(breaks.begin(), breaks.end());
    breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
    return breaks;
}

// Out-of-range values are pulled in, not refused: 5 becomes 10, 85.7 becomes 86 and 1000 becomes
// 400. NaN is turned away first, because std::clamp would let it through to an integer cast that
// is undefined for it.
std::optional<std::uint16_t> read_scale(const json& params) {
    const auto scale = f64_param(params, "scale");
    if (!scale || std::isnan(*scale)) return std::nullopt;
    return static_cast<std::uint16_t>(std::round(std::clamp(*scale, MIN_SCALE, MAX_SCALE)));
}

// A key that is present counts even when its value does not: then it is 0, no limit.
std::optional<std::uint16_t> read_fit(const json& params, std::string_view key) {
    const json* value = find_key(params, key);
    if (!value) return std::nullopt;
    // The minimum is taken before the cast, so 100000 becomes 32767 and not whatever its low 16
    // bits hold. Negative numbers, fractions and text all end as 0.
    return static_cast<std::uint16_t>(std::min(whole_count(*value).value_or(0), MAX_FIT_PAGES));
}

// Text over the limit is cut, not refused, and nothing is trimmed here, so spaces at either end
// are kept.
std::optional<std::string> read_text(const json& params, std::string_view key) {
    const auto text = str_param(params, key);
    if (!text) return std::nullopt;
    return std::string(orlith_core::utf8::first_chars(*text, MAX_TEXT_CHARS));
}

// Never touches the session. Orientation, paper, margins and the three ranges can fail, and the
// first failure is returned in that order; the readers after them ignore or adjust what they
// cannot use.
orlith_core::Result<Change, EngineError> read_change(const json& params) {
    Change change;
    for (const auto read : {read_orientation, read_paper, read_margins})
        if (auto checked = read(params, change); !checked) return checked.error();
    if (auto checked = read_range(params, TITLE_ROWS, change.title_rows); !checked) return checked.error();
    if (auto checked = read_range(params, TITLE_COLS, change.title_cols); !checked) return checked.error();
    if (auto checked = read_range(params, PRINT_AREA, change.print_area); !checked) return checked.error();
    change.row_breaks = read_breaks(params, "rowBreaks", row_break);
    change.col_breaks = read_breaks(params, "colBreaks", col_break);
    change.scale = read_scale(params);
    change.fit_width = read_fit(params, "fitWidth");
    change.fit_height = read_fit(params, "fitHeight");
    change.fit_to_page = bool_param(params, "fitToPage");
    change.header = read_text(params, "header");
    change.footer = read_text(params, "footer");
    change.center_h = bool_param(params, "centerH");
    change.center_v = bool_param(params, "centerV");
    change.gridlines = bool_param(params, "gridlines");
    change.headings = bool_param(params, "headings");
    return change;
}

using Lines = std::optional<std::pair<std::uint32_t, std::uint32_t>>;

// The first and last row (or column) of a title range.
Lines title_lines(const std::optional<RangeRef>& range, std::uint32_t orlith_core::addr::CellRef::*axis) {
    // The axis picks the row or column member, so one function serves both kinds of title. Rows 1
    // to 2 give {0, 1}. An empty range gives an empty result, which clears the titles.
    if (!range) return std::nullopt;
    return std::pair{range->start.*axis, range->end.*axis};
}

// An empty value leaves the field alone. For the print area T is itself an optional, so a cleared
// area still counts as a value and empties the field.
template <typename T>
void set_if(const std::optional<T>& value, T& field) {
    if (value) field = *value;
}

// Depends only on its arguments, which page_setup relies on when it runs this twice. The scale,
// page-fit and fitToPage steps all write fit_to, so their order decides which one wins.
void apply(const Change& change, PrintSettings& settings) {
    set_if(change.orientation, settings.orientation);
    set_if(change.paper, settings.paper);
    for (std::size_t i = 0; i < change.margins.size(); ++i) set_if(change.margins[i], settings.margins[i]);
    // A fixed scale and fitting to pages exclude each other, so a new scale switches fitting off.
    // This must come before the fit step: {scale: 80, fitWidth: 2} then ends with scale 80 stored
    // and a fit of {2, 1}.
    if (change.scale) {
        settings.scale = *change.scale;
        settings.fit_to.reset();
    }
    // A side that is not given keeps its current limit, or 1 when no fit was set. From no fit,
    // fitWidth 0 alone gives {0, 1}: any number of pages across, one down.
    if (change.fit_width || change.fit_height) {
        const auto base = settings.fit_to.value_or(std::pair<std::uint16_t, std::uint16_t>{1, 1});
        settings.fit_to = std::pair{change.fit_width.value_or(base.first), change.fit_height.value_or(base.second)};
    }
    // Comes last and so overrides the widths and heights above: true means exactly one page by
    // one, false means no fitting.
    if (change.fit_to_page)
        settings.fit_to = *change.fit_to_page ? std::optional(std::pair<std::uint16_t, std::uint16_t>{1, 1})
                                              : std::nullopt;
    set_if(change.center_h, settings.center_h);
    set_if(change.center_v, settings.center_v);
    set_if(change.gridlines, settings.gridlines);
    set_if(change.headings, settings.headings);
    set_if(change.header, settings.header);
    set_if(change.footer, settings.footer);
    set_if(change.print_area, settings.print_area);
    // Runs for a cleared area as well as a new one; otherwise the sheet's further areas would
    // outlive the one just replaced.
    if (change.print_area) settings.more_print_areas.clear();
    // The outer optional says whether the key was given; the inner one, passed on here, may be
    // empty to clear the titles.
    if (change.title_rows) settings.title_rows = title_lines(*change.title_rows, &orlith_core::addr::CellRef::row);
    if (change.title_cols) settings.title_cols = title_lines(*change.title_cols, &orlith_core::addr::CellRef::col);
    set_if(change.row_breaks, settings.row_breaks);
    set_if(change.col_breaks, settings.col_breaks);
}

}  // namespace

// The sheet is resolved before the other parameters are read, so an unknown sheet is reported
// ahead of, say, a bad margin.
orlith_core::Result<json, EngineError> page_setup(Session& session, const json& params) {
    const auto sheet = target_sheet(session, params);
    if (!sheet) return sheet.error();
    const auto change = read_change(params);
    if (!change) return change.error();
    // A call that changes nothing, such as a read, leaves no undo step behind.
    const DocState* before = session.active_doc();
    const auto* current = before ? before->wb->sheet(*sheet) : nullptr;
    if (!current) return EngineError(EngineError::Message{"no such sheet"});
    // A trial run on a copy: asking for settings the sheet already has leaves next equal to the
    // current ones, and the transaction is skipped.
    PrintSettings next = current->print;
    apply(*change, next);
    if (next != current->print) {
        // The sheet is fetched through the transaction's context, because the one found above is
        // const and meant for reading only. A failure to get it leaves the lambda before anything
        // is applied.
        auto done = edit_txn(session, [&](Ctx& ctx) -> Checked {
            const auto target = ctx.sheet_mut(*sheet);
            if (!target) return target.error();
            apply(*change, (*target)->print);
            return {};
        });
        if (!done) return done.error();
    }
    // Looked up afresh, since the pointers taken before the edit may no longer lead to the sheet's
    // current state.
    const DocState* doc = session.active_doc();
    const auto* after = doc ? doc->wb->sheet(*sheet) : nullptr;
    auto settings = orlith_model::doc::serialize(after ? after->print : PrintSettings{});
    // The edit stands even if the settings cannot be turned into JSON; the caller then gets null,
    // not an error.
    if (!settings) return json(nullptr);
    return std::move(settings).value();
}

}  // namespace orlith_engine::cmd::print

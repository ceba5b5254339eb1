/*
 * Adds, clears, lists and reorders the conditional-formatting rules of a sheet from JSON
 * parameters. add_cf first gets a look from rule_format and a rule from build_rule, and opens its
 * transaction after both have succeeded, so a rule that cannot be read fails before the sheet is
 * touched. The rules live in the sheet's cond_formats vector, where a new one goes to the front
 * with priority 1 and the others move down. manage_cf either lists that vector or hands over to
 * change_rules, which edits by position and then renumbers the priorities to match.
 */
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "cmd/comparison_names.h"
#include "orlith_core/json/value.h"
#include "orlith_core/parse.h"
#include "orlith_core/range_overlap.h"
#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/edit/input.h"
#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/format.h"
#include "orlith_engine/cmd/insert.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/session.h"
#include "orlith_formula/input.h"
#include "orlith_model/doc/cond_format.h"
#include "orlith_model/doc/style_merge.h"

namespace orlith_engine::cmd::insert {
namespace {

using nlohmann::json;
using orlith_core::addr::RangeRef;
using orlith_model::features::CfOperator;
using orlith_model::features::CfRule;
using orlith_model::features::CfValueKind;
using orlith_model::features::CondFormat;
using orlith_model::features::RuleStyle;
using orlith_model::style::BorderLine;
using orlith_model::style::BorderStyle;
using orlith_model::style::Color;
using orlith_model::style::PatternType;
using orlith_model::style::Style;

// The id that errors about a rule's fields carry, whichever helper finds them.
constexpr std::string_view ADD_ID = "home.conditionalFormat";

// --- The format a matching cell takes ---

struct Preset {
    std::string_view name;
    // Colours are 0xRRGGBB. An absent one leaves that part of the style at its default.
    std::optional<std::uint32_t> fill;
    std::optional<std::uint32_t> font;
    bool red_border = false;
};

// The first entry is also the look of every unknown name.
constexpr Preset PRESETS[] = {
    {"lightRedFillDarkRedText", 0xFFC7CE, 0x9C0006},
    {"lightRedFill", 0xFFC7CE, std::nullopt},
    {"redText", std::nullopt, 0x9C0006},
    {"yellowFill", 0xFFEB9C, 0x9C5700},
    {"yellowFillDarkYellowText", 0xFFEB9C, 0x9C5700},
    {"greenFill", 0xC6EFCE, 0x006100},
    {"greenFillDarkGreenText", 0xC6EFCE, 0x006100},
    {"redBorder", std::nullopt, std::nullopt, true},
};

// Starts from a default Style and sets just what the preset names: "redText" changes the font
// colour alone, while "redBorder" draws four thin borders and leaves fill and font as they were.
Style preset_style(std::string_view name) {
    const Preset* preset = std::ranges::find(PRESETS, name, &Preset::name);
    // A failed search yields the end pointer, which must not be dereferenced, so it is replaced
    // here before any field is read.
    if (preset == std::end(PRESETS)) preset = &PRESETS[0];
    Style style;
    if (preset->fill) {
        // The pattern has to be set along with the colour, since the foreground colour is what a
        // solid fill shows.
        style.fill.pattern = PatternType::Solid;
        style.fill.fg = Color::Rgb(*preset->fill);
    }
    if (preset->font) style.font.color = Color::Rgb(*preset->font);
    if (preset->red_border) {
        const BorderLine line{BorderStyle::Thin, Color::Rgb(0xC00000)};
        style.borders.left = style.borders.right = style.borders.top = style.borders.bottom = line;
    }
    return style;
}

// An object under "style" wins over "preset". A "style" of another JSON type is passed over and
// the preset decides, whereas an object that cannot be merged is an error.
orlith_core::Result<RuleStyle, EngineError> rule_format(const json& rule) {
    const auto given = rule.find("style");
    if (given != rule.end() && given->is_object()) {
        // Merging onto a blank style means that fields the caller leaves out keep their defaults.
        auto merged = orlith_model::style::merge_partial_style(Style{}, *given);
        if (!merged) return bad(ADD_ID, merged.error());
        return RuleStyle{orlith_core::Shared<Style>(std::move(merged).value())};
    }
    const Style style = preset_style(str_param(rule, "preset").value_or(PRESETS[0].name));
    return RuleStyle{orlith_core::Shared<Style>(style)};
}

// --- The rule's own fields ---

std::string quoted_literal(std::string_view text) {
    // Inside a formula string a quote is written twice, so a"b becomes "a""b". Without the
    // doubling the literal would end at the inner quote.
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

// What a typed entry means as a rule operand: a number is written as the
// plain decimal it reads as, so that dates, times, grouping and brackets keep
// their value instead of turning into a formula.
std::string operand(const json* value, orlith_core::date::DateSystem dates) {
    // A missing value is handled as empty input, not as an error.
    const std::string input = value ? edit::json_to_input(*value) : std::string();
    const std::string_view trimmed = orlith_core::utf8::trim(input);
    // The number test sees the trimmed text, but the two branches below use the input as it came,
    // so quoted text keeps its outer blanks.
    const auto number = orlith_core::parse::parse_numeric(trimmed, dates);
    // Infinity and NaN are kept out because to_chars would write them as the words inf and nan,
    // which are not numeric operands.
    if (number && std::isfinite(number->number)) {
        // The shortest form of a double needs at most 24 characters, so 32 always suffice and the
        // error code need not be checked. 12.5 is written as 12.5.
        std::array<char, 32> digits{};
        const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), number->number);
        return std::string(digits.data(), written.ptr);
    }
    if (input.starts_with('=')) return std::string(orlith_formula::input::without_equals(input));
    return quoted_literal(input);
}

// Gives null for an absent key, and also when `object` is not a JSON object, as find then returns
// end. A key that holds JSON null still gives a pointer. The result points into `object` and must
// not outlive it.
const json* member(const json& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// A non-negative JSON integer keeps its low 32 bits; anything else ranks 10.
std::uint32_t rank_param(const json& rule) {
    const json* rank = member(rule, "rank");
    if (rank == nullptr || !rank->is_number_integer()) return 10;
    // is_number_integer is true for signed and unsigned values alike, so the unsigned case is
    // split off first; reading it as int64 could turn a huge value negative. By the 32-bit rule
    // above, 4294967301 becomes 5.
    if (rank->is_number_unsigned()) return static_cast<std::uint32_t>(rank->get<std::uint64_t>());
    const std::int64_t signed_rank = rank->get<std::int64_t>();
    // Parsed JSON stores non-negative integers as unsigned, so this line serves negative numbers
    // and values built from signed C++ integers.
    return signed_rank < 0 ? 10 : static_cast<std::uint32_t>(signed_rank);
}

// Reads one end of a data bar. The fallback applies when the key is absent or not an object; once
// there is an object, an unknown or missing type means a plain number.
// {"type":"percent","value":25} gives Percent{25}, and {} gives Number{0}.
CfValueKind threshold(const json& rule, const char* key, CfValueKind fallback) {
    const json* given = member(rule, key);
    if (given == nullptr || !given->is_object()) return fallback;
    const std::string_view type = str_param(*given, "type").value_or("");
    // Read ahead of the type tests because three of the outcomes need it. Min and Max ignore it,
    // and a formula reads the same key again as text.
    const double number = f64_param(*given, "value").value_or(0.0);
    if (type == "min") return CfValueKind::Min{};
    if (type == "max") return CfValueKind::Max{};
    if (type == "percent") return CfValueKind::Percent{number};
    if (type == "percentile") return CfValueKind::Percentile{number};
    if (type == "formula") return CfValueKind::Formula{std::string(str_param(*given, "value").value_or(""))};
    return CfValueKind::Number{number};
}

// Builds two or three stops. Array entries that do not read as colours are dropped without an
// error, so the number of stops depends on the readable ones. No array at all means red, yellow
// and green from low to high.
CfRule color_scale(const json& rule) {
    std::vector<Color> colors;
    const json* given = member(rule, "colors");
    if (given != nullptr && given->is_array()) {
        for (const json& item : *given)
            if (const auto color = format::color_param(item)) colors.push_back(*color);
    } else {
        colors = {Color::Rgb(0xF8696B), Color::Rgb(0xFFEB84), Color::Rgb(0x63BE7B)};
    }
    CfRule::ColorScale scale;
    // Exactly two colours run straight from minimum to maximum with no middle stop.
    if (colors.size() == 2) {
        scale.stops = {{CfValueKind::Min{}, colors[0]}, {CfValueKind::Max{}, colors[1]}};
        return scale;
    }
    // Any other count is forced to three, so the indexing below stays in range: five colours keep
    // the first three, and one colour is followed by two automatic ones.
    colors.resize(3, Color::Auto());
    // The middle stop sits at the 50th percentile, the median, so it follows how the values are
    // spread and not the midpoint between minimum and maximum.
    scale.stops = {{CfValueKind::Min{}, colors[0]}, {CfValueKind::Percentile{50.0}, colors[1]},
                   {CfValueKind::Max{}, colors[2]}};
    return scale;
}

// Builds a comparison rule. An absent operator means "greater", but one that is given and not
// known is an error, so a misspelt name does not turn into a different comparison.
orlith_core::Result<CfRule, EngineError> cell_is(const json& rule, RuleStyle style,
                                                 orlith_core::date::DateSystem dates) {
    const std::string_view name = str_param(rule, "operator").value_or("greater");
    const auto op = comparison_named(name);
    if (!op) return bad(ADD_ID, "unknown operator `" + std::string(name) + "`");
    CfRule::CellIs cell_is{*op, operand(member(rule, "value"), dates), std::nullopt, std::move(style)};
    // The second operand is kept whenever "value2" is present, whatever the operator; otherwise
    // `b` stays empty.
    if (const json* second = member(rule, "value2")) cell_is.b = operand(second, dates);
    return CfRule(std::move(cell_is));
}

// Chooses the rule by "type", with "cellIs" when it is absent and an error when it is unknown.
// Optional fields fall back instead of failing: {"type":"top10"} alone gives the top 10 by count.
// Colour scales, data bars and icon sets draw their own look, so `style` goes unused for them.
orlith_core::Result<CfRule, EngineError> build_rule(const json& rule, RuleStyle style,
                                                    orlith_core::date::DateSystem dates) {
    const std::string_view type = str_param(rule, "type").value_or("cellIs");
    const auto flag = [&](std::string_view key, bool fallback) { return bool_param(rule, key).value_or(fallback); };
    const auto text = [&](std::string_view key, std::string_view fallback) {
        return std::string(str_param(rule, key).value_or(fallback));
    };
    // `style` may be moved here because this path returns at once; the branches below copy it.
    if (type == "cellIs") return cell_is(rule, std::move(style), dates);
    if (type == "expression") {
        const std::string formula = text("formula", "");
        return CfRule(CfRule::Expression{std::string(orlith_formula::input::without_equals(formula)), style});
    }
    if (type == "containsText") return CfRule(CfRule::ContainsText{text("text", ""), style});
    if (type == "notContainsText") return CfRule(CfRule::NotContainsText{text("text", ""), style});
    if (type == "beginsWith") return CfRule(CfRule::BeginsWith{text("text", ""), style});
    if (type == "endsWith") return CfRule(CfRule::EndsWith{text("text", ""), style});
    if (type == "blanks") return CfRule(CfRule::Blanks{style});
    if (type == "noBlanks") return CfRule(CfRule::NoBlanks{style});
    if (type == "errors") return CfRule(CfRule::Errors{style});
    if (type == "noErrors") return CfRule(CfRule::NoErrors{style});
    if (type == "duplicate") return CfRule(CfRule::Duplicate{style});
    if (type == "unique") return CfRule(CfRule::Unique{style});
    if (type == "top10")
        return CfRule(CfRule::Top10{flag("bottom", false), flag("percent", false), rank_param(rule), style});
    // Of this rule's settings, "below" is the one taken from the JSON; the other two are fixed at
    // false and 0.
    if (type == "aboveAverage") return CfRule(CfRule::AboveAverage{flag("below", false), false, 0, style});
    if (type == "timePeriod") return CfRule(CfRule::TimePeriod{text("period", "today"), style});
    if (type == "colorScale") return color_scale(rule);
    if (type == "dataBar") {
        const json* color = member(rule, "color");
        // A colour that is missing and one that cannot be read end the same way, with the default
        // blue used below.
        const auto read = color ? format::color_param(*color) : std::nullopt;
        return CfRule(CfRule::DataBar{threshold(rule, "min", CfValueKind::Min{}),
                                      threshold(rule, "max", CfValueKind::Max{}), read.value_or(Color::Rgb(0x638EC6)),
                                      flag("gradient", true), true});
    }
    if (type == "iconSet")
        return CfRule(CfRule::IconSet{text("set", "3TrafficLights1"), {}, flag("reverse", false), true});
    return bad(ADD_ID, "unknown rule type `" + std::string(type) + "`");
}

// --- Managing ---

// A JSON integer ≥ 0 under `key`, else none.
std::optional<std::uint64_t> index_param(const json& params, const char* key) {
    // Splits signed from unsigned as rank_param does, but keeps all 64 bits and has no default. A
    // negative, fractional or absent value gives none, and change_rules then skips that step.
    const json* given = member(params, key);
    if (given == nullptr || !given->is_number_integer()) return std::nullopt;
    if (given->is_number_unsigned()) return given->get<std::uint64_t>();
    const std::int64_t index = given->get<std::int64_t>();
    if (index < 0) return std::nullopt;
    return static_cast<std::uint64_t>(index);
}

// Positions count from 0 at the front of the list. The steps run in the order delete, moveUp,
// moveDown, and a later one sees the list the earlier ones left: with A, B, C, deleting 0 and
// moving 1 up leaves C, B. A position outside the list is ignored, not reported.
CommandResult change_rules(Session& session, std::size_t sheet_index, const json& params) {
    const auto removed = index_param(params, "delete");
    const auto up = index_param(params, "moveUp");
    const auto down = index_param(params, "moveDown");
    return edit_txn(session, [&](Ctx& ctx) -> CommandResult {
        auto sheet = ctx.sheet_mut(sheet_index);
        if (!sheet) return sheet.error();
        std::vector<CondFormat>& rules = (*sheet)->cond_formats;
        if (removed && *removed < rules.size()) rules.erase(rules.begin() + static_cast<std::ptrdiff_t>(*removed));
        // Position 0 has nothing above it, and subtracting 1 from it would wrap around, so it is
        // excluded before the swap.
        if (up && *up != 0 && *up < rules.size()) std::swap(rules[*up], rules[*up - 1]);
        // The first comparison also guards the second: once the index is below the size, adding 1
        // cannot overflow.
        if (down && *down < rules.size() && *down + 1 < rules.size()) std::swap(rules[*down], rules[*down + 1]);
        // Renumbering from 1 runs after the steps even if none applied, so priorities always match
        // positions and gaps left by a deletion close.
        for (std::size_t i = 0; i < rules.size(); ++i)
            rules[i].priority = static_cast<std::uint32_t>(std::min<std::size_t>(i + 1, UINT32_MAX));
        return json();
    });
}

// Reads without a transaction. The entries come in vector order, so a rule's position in the
// answer is the index that change_rules expects. A sheet that is not there gives an empty list,
// not an error.
CommandResult list_rules(const Session& session, std::size_t sheet_index) {
    const auto doc = session.doc();
    if (!doc) return doc.error();
    json listed = json::array();
    const auto* sheet = (*doc)->wb->sheet(sheet_index);
    if (sheet == nullptr) return json{{"rules", std::move(listed)}};
    for (const CondFormat& format : sheet->cond_formats) {
        json ranges = json::array();
        for (const RangeRef& range : format.ranges) ranges.push_back(range.a1());
        json rule;
        // One rule that cannot be written as JSON fails the whole listing, so the caller never
        // gets positions with a hole in them.
        if (auto written = orlith_core::json::to_value(format.rule, rule); !written)
            return EngineError(EngineError::Message{written.error()});
        listed.push_back(json{{"ranges", std::move(ranges)}, {"rule", std::move(rule)}});
    }
    return json{{"rules", std::move(listed)}};
}

}  // namespace

// Adds one rule over the target ranges and returns the new rule count. The targets are resolved
// first, so a bad range or sheet is reported even when the call would just have opened the dialog.
CommandResult add_cf(Session& session, const json& params) {
    const auto ranges = target_ranges(session, params);
    if (!ranges) return ranges.error();
    const auto sheet_index = target_sheet(session, params);
    if (!sheet_index) return sheet_index.error();
    // Without a rule the sheet stays as it is: the user interface is asked to open the dialog and
    // the command returns JSON null.
    if (!params.is_object() || !params.contains("rule")) {
        session.requests.emplace_back(UiRequest::OpenDialog{"newFormattingRule", json::object()});
        return json();
    }
    const json& given = params.at("rule");
    // A "rule" that is not an object counts as an empty one, which the defaults turn into a
    // "greater" comparison with the first preset's look.
    const json rule = given.is_object() ? given : json::object();
    auto style = rule_format(rule);
    if (!style) return style.error();
    // The workbook's date system is needed because a typed date becomes a serial number, and the
    // 1900 and 1904 systems number the same day differently.
    auto built = build_rule(rule, std::move(style).value(), (*session.doc())->wb->date_system);
    if (!built) return built.error();

    return edit_txn(session, [&](Ctx& ctx) -> CommandResult {
        auto sheet = ctx.sheet_mut(*sheet_index);
        if (!sheet) return sheet.error();
        std::vector<CondFormat>& rules = (*sheet)->cond_formats;
        // Priorities 1 and 2 become 2 and 3, which frees 1 for the new rule. The test stops the
        // largest value from wrapping to 0.
        for (CondFormat& format : rules)
            if (format.priority < UINT32_MAX) ++format.priority;
        // The target ranges go into a single entry. Inserting at the front keeps vector order in
        // step with priority 1.
        rules.insert(rules.begin(), CondFormat{*ranges, *built, 1, false});
        return json{{"rules", rules.size()}};
    });
}

// Takes conditional formatting off the target ranges, or off the whole sheet when "sheet" is the
// JSON value true. Any other value under "sheet" leaves the work to the ranges.
CommandResult clear_cf(Session& session, const json& params) {
    const auto sheet_index = target_sheet(session, params);
    if (!sheet_index) return sheet_index.error();
    const json* sheet_flag = params.is_object() ? member(params, "sheet") : nullptr;
    const bool whole_sheet = sheet_flag != nullptr && sheet_flag->is_boolean() && sheet_flag->get<bool>();
    // Resolved before whole_sheet is looked at, so a range that cannot be read fails a whole-sheet
    // clear too.
    const auto ranges = target_ranges(session, params);
    if (!ranges) return ranges.error();
    return edit_txn(session, [&](Ctx& ctx) -> CommandResult {
        auto sheet = ctx.sheet_mut(*sheet_index);
        if (!sheet) return sheet.error();
        std::vector<CondFormat>& rules = (*sheet)->cond_formats;
        if (whole_sheet) {
            rules.clear();
            return json();
        }
        for (CondFormat& format : rules)
            std::erase_if(format.ranges, [&](const RangeRef& range) {
                return std::ranges::any_of(*ranges, [&](const RangeRef& target) { return overlaps(range, target); });
            });
        // A rule with no ranges left applies to no cell, so it is dropped. The remaining
        // priorities are not renumbered, but their order holds.
        std::erase_if(rules, [](const CondFormat& format) { return format.ranges.empty(); });
        return json();
    });
}

// The presence of a key picks the path, not its value. {"delete":-1} therefore goes to
// change_rules, removes nothing, renumbers the list and returns null instead of the rules.
CommandResult manage_cf(Session& session, const json& params) {
    const auto sheet_index = target_sheet(session, params);
    if (!sheet_index) return sheet_index.error();
    const bool changes = params.is_object() && (params.contains("delete") || params.contains("moveUp") ||
                                                params.contains("moveDown"));
    if (changes) return change_rules(session, *sheet_index, params);
    return list_rules(session, *sheet_index);
}

}  // namespace orlith_engine::cmd::insert

/*
 * Changes the function, caption, display mode and number format of one field in the values area.
 * The request is first read into a Settings object, so an unknown word is refused before any pivot
 * table is looked up. The update callback then picks the value field, applies the settings to a
 * copy and stores that copy only when all of them were accepted. Changing the function can also
 * rewrite the caption, which is why it is handled ahead of an explicit name.
 */
#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/cmd/pivot/plumbing.h"

namespace orlith_engine::cmd::pivot {
namespace {

using orlith_core::utf8::ascii_lowercase;
using orlith_core::utf8::eq_ignore_ascii_case;
using orlith_model::features::PivotShowAs;
using orlith_model::features::PivotValue;

constexpr std::string_view VALUE_SETTINGS_COMMAND = "pivot.valueSettings";
// Counted in bytes, so a format with non-ASCII characters reaches the limit with fewer characters.
constexpr std::size_t MAX_FORMAT_BYTES = 255;

// Keys are lower case because show_as_word lowers its input; "percentOfRowTotal" is found as
// "percentofrowtotal".
constexpr std::pair<std::string_view, PivotShowAs> SHOW_AS[] = {
    {"normal", PivotShowAs::Normal},
    {"none", PivotShowAs::Normal},
    {"percentofgrandtotal", PivotShowAs::PercentOfGrandTotal},
    {"percentofcolumntotal", PivotShowAs::PercentOfColumnTotal},
    {"percentofrowtotal", PivotShowAs::PercentOfRowTotal},
    {"runningtotal", PivotShowAs::RunningTotal},
    {"rank", PivotShowAs::Rank},
};

std::optional<PivotShowAs> show_as_word(std::string_view text) {
    const std::string lower = ascii_lowercase(text);
    for (const auto& [word, show] : SHOW_AS) {
        if (word == lower) return show;
    }
    return std::nullopt;
}

// The settings as read before the pivot table is looked up.
struct Settings {
    std::optional<std::string> field;
    std::optional<std::size_t> index;
    std::optional<PivotFunc> func;
    std::optional<PivotShowAs> show_as;
    std::optional<std::string> name;
    // Not owned, so the JSON must outlive this object. A null pointer leaves the format alone,
    // whereas a JSON null behind it clears the format.
    const nlohmann::json* number_format = nullptr;
};

// An index wins over a field name. With neither, the choice is made only if there is exactly one
// value field.
orlith_core::Result<std::size_t, EngineError> chosen(const PivotTable& def, const Settings& s) {
    if (s.index) {
        if (*s.index >= def.values.size()) return bad(VALUE_SETTINGS_COMMAND, "no value field at that index");
        return *s.index;
    }
    if (s.field) {
        const auto matching = [&](auto member) {
            return std::find_if(def.values.begin(), def.values.end(),
                                [&](const PivotValue& v) { return eq_ignore_ascii_case(v.*member, *s.field); });
        };
        // Captions are searched through the whole area before source columns. With "Sum of Sales"
        // and "Count of Sales" both built on Sales, either caption picks its own entry, while
        // "Sales" matches no caption and picks the first.
        auto it = matching(&PivotValue::name);
        if (it == def.values.end()) it = matching(&PivotValue::source_col);
        if (it == def.values.end()) return bad(VALUE_SETTINGS_COMMAND, "`" + *s.field + "` isn't in the values area");
        return static_cast<std::size_t>(it - def.values.begin());
    }
    if (def.values.size() == 1) return std::size_t{0};
    return bad(VALUE_SETTINGS_COMMAND, "pass `field` or `index`");
}

// "Sum of Sales" in any case, or "Sum of Sales" exactly followed by digits.
bool is_auto_caption(std::string_view caption, std::string_view auto_caption) {
    if (eq_ignore_ascii_case(caption, auto_caption)) return true;
    if (!caption.starts_with(auto_caption)) return false;
    const std::string_view rest = caption.substr(auto_caption.size());
    return std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; });
}

orlith_core::Result<void, EngineError> rename(const PivotTable& def, const pv::Source& source, std::size_t at,
                                              PivotValue& value, std::string_view given) {
    const std::string_view name = orlith_core::utf8::trim(given);
    if (name.empty()) return other("The name isn't valid.");
    // A caption may not equal a source column's name, nor another value's caption in any case. The
    // entry's own slot is skipped, so a value can keep its name or change only its case.
    bool clash = source.col(name).has_value();
    for (std::size_t i = 0; i < def.values.size() && !clash; ++i) {
        clash = i != at && eq_ignore_ascii_case(def.values[i].name, name);
    }
    if (clash) return other("PivotTable field name already exists.");
    value.name = std::string(name);
    return {};
}

// Null and the empty string both remove the format. Other text is stored without checking that it
// is a valid format code.
orlith_core::Result<void, EngineError> set_format(PivotValue& value, const nlohmann::json& code) {
    if (code.is_null() || (code.is_string() && code.get_ref<const std::string&>().empty())) {
        value.number_format.reset();
        return {};
    }
    if (code.is_string() && code.get_ref<const std::string&>().size() <= MAX_FORMAT_BYTES) {
        value.number_format = code.get<std::string>();
        return {};
    }
    return bad(VALUE_SETTINGS_COMMAND, "`numberFormat` is a format code or null");
}

Reply change(PivotTable& def, const pv::Source& source, const Settings& s) {
    auto at = chosen(def, s);
    if (!at) return at.error();
    // Edits go to a copy, so an error in a later setting leaves the definition untouched.
    PivotValue value = def.values[*at];
    if (s.func) {
        // Has to be worked out before the function changes, as the old caption is compared with
        // the one the old function would give. From Sum to Average, "Sum of Sales" is renamed, but
        // "Revenue" stays.
        const bool automatic = is_auto_caption(value.name, auto_name(value.func, value.source_col));
        value.func = *s.func;
        if (automatic) value.name = unique_value_name(def, auto_name(value.func, value.source_col), *at);
    }
    // Runs after the automatic caption, so a name passed along with a new function has the last
    // word.
    if (s.name) {
        if (auto renamed = rename(def, source, *at, value, *s.name); !renamed) return renamed.error();
    }
    if (s.show_as) value.show_as = *s.show_as;
    if (s.number_format) {
        if (auto set = set_format(value, *s.number_format); !set) return set.error();
    }
    def.values[*at] = std::move(value);
    // The caption is returned because it may differ from what was sent: trimmed, or generated for
    // the new function.
    return nlohmann::json{{"name", def.values[*at].name}};
}

}  // namespace

Reply value_settings(Session& session, const nlohmann::json& params) {
    Settings s;
    if (auto field = str_param(params, "field")) s.field.emplace(*field);
    if (auto index = u32_param(params, "index")) s.index = *index;
    if (auto text = str_param(params, "func")) {
        s.func = func_param(text);
        if (!s.func) return bad(VALUE_SETTINGS_COMMAND, "unknown function `" + std::string(*text) + "`");
    }
    if (auto text = str_param(params, "showAs")) {
        s.show_as = show_as_word(*text);
        if (!s.show_as) return bad(VALUE_SETTINGS_COMMAND, "unknown showAs `" + std::string(*text) + "`");
    }
    if (auto name = str_param(params, "name")) s.name.emplace(*name);
    // Kept as raw JSON, since null is a meaningful value here and a string reader could not pass
    // it on.
    s.number_format = param_value(params, "numberFormat");
    auto found = find_pivot(session, params);
    if (!found) return found.error();
    return update(session, found->sheet, found->index, replace_param(params),
                  [&](PivotTable& def, const pv::Source& source) { return change(def, source, s); });
}

}  // namespace orlith_engine::cmd::pivot

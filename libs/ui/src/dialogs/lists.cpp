#include "orlith_ui/dialogs/lists.h"

#include <cstdint>
#include <string>

#include "orlith_core/utf8.h"

namespace orlith_ui::dialogs::lists {

using nlohmann::json;

namespace {

constexpr std::size_t CAPTION_NAME_CHARS = 18;

std::string_view text_member(const json& object, const char* key) {
    if (!object.is_object()) return {};
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? std::string_view(found->get_ref<const std::string&>())
                                                       : std::string_view();
}

std::uint64_t step_count(const json& entry) {
    if (!entry.is_object()) return 0;
    const auto steps = entry.find("steps");
    if (steps == entry.end()) return 0;
    if (steps->is_number_unsigned()) return steps->get<std::uint64_t>();
    // A count built in memory is a signed integer even when it is not negative.
    if (steps->is_number_integer() && steps->get<std::int64_t>() >= 0)
        return static_cast<std::uint64_t>(steps->get<std::int64_t>());
    return 0;
}

}  // namespace

MacroRow macro_row(const json& entry) {
    const bool named = entry.is_object() && entry.contains("name") && entry["name"].is_string();
    MacroRow row{named ? entry["name"].get<std::string>() : std::string("(unnamed)"), {}};
    if (text_member(entry, "kind") == "vba") {
        row.note = "\u2014 VBA project (preserved, not run)";
    } else {
        const std::uint64_t steps = step_count(entry);
        row.note = "\u2014 " + std::to_string(steps) + (steps == 1 ? " step" : " steps");
    }
    return row;
}

std::vector<const json*> function_matches(std::span<const json> catalogue, std::string_view query,
                                          orlith_formula::input::FormulaLocale locale) {
    const std::string wanted = orlith_core::utf8::ascii_lowercase(query);
    std::vector<const json*> matches;
    for (const json& entry : catalogue) {
        if (matches.size() == MAX_MATCHES) break;
        const bool kept =
            wanted.empty() ||
            orlith_core::utf8::ascii_lowercase(locale.function_name(text_member(entry, "name"))).find(wanted) !=
                std::string::npos ||
            orlith_core::utf8::ascii_lowercase(text_member(entry, "description")).find(wanted) != std::string::npos;
        if (kept) matches.push_back(&entry);
    }
    return matches;
}

std::string_view category_label(std::string_view category) noexcept {
    if (category == "DateTime") return "Date & Time";
    if (category == "Lookup") return "Lookup & Reference";
    if (category == "MathTrig") return "Math & Trig";
    if (category == "AddIn") return "Add-in";
    return category;
}

std::string match_caption(std::string_view name, std::string_view category) {
    const std::size_t chars = orlith_core::utf8::count_chars(name);
    std::string caption(name);
    if (chars < CAPTION_NAME_CHARS) caption.append(CAPTION_NAME_CHARS - chars, ' ');
    caption += ' ';
    caption += category;
    return caption;
}

std::string formula_text(std::optional<std::string_view> editor_text, std::string_view name) {
    std::string text = editor_text && editor_text->starts_with('=') ? std::string(*editor_text) : std::string("=");
    text += name;
    text += '(';
    return text;
}

std::string rule_label(std::size_t i, const json& element) {
    std::string_view kind;
    const json* rule = element.is_object() && element.contains("rule") ? &element["rule"] : nullptr;
    if (rule != nullptr && rule->is_object() && !rule->empty()) kind = rule->begin().key();
    std::string ranges;
    if (element.is_object() && element.contains("ranges") && element["ranges"].is_array()) {
        for (const json& range : element["ranges"]) {
            if (!range.is_string()) continue;
            if (!ranges.empty()) ranges += ',';
            ranges += range.get_ref<const std::string&>();
        }
    }
    return std::to_string(i + 1) + ". " + std::string(kind) + "  applies to " + ranges;
}

}  // namespace orlith_ui::dialogs::lists

#include "orlith_ui/ui_state_json.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "orlith_core/json/value.h"
#include "orlith_ui/i18n/language_json.h"

namespace orlith_ui {
namespace {

namespace json = orlith_core::json;

struct LenientScale {
    static void write(json::Sink& sink, std::uint16_t scale) { sink.uint(scale); }
    static void read(json::Source& source, std::uint16_t& scale) { scale = lenient_interface_scale(source); }
};

std::optional<i18n::Language> named_language(std::string_view text) {
    const nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
    if (!value.is_object()) return std::nullopt;
    const auto language = value.find("language");
    if (language == value.end() || !language->is_string()) return std::nullopt;
    return i18n::Language::from_tag(language->get_ref<const std::string&>());
}

}  // namespace

std::uint16_t lenient_interface_scale(json::Source& source) {
    constexpr std::uint16_t fallback = 100;
    if (source.peek() != json::Kind::Number) {
        source.skip();
        return fallback;
    }
    const json::Number n = source.number();
    const double value = n.type == json::Number::PosInt   ? static_cast<double>(n.u)
                         : n.type == json::Number::NegInt ? static_cast<double>(n.i)
                                                          : n.f;
    if (!std::isfinite(value)) return fallback;
    return static_cast<std::uint16_t>(std::clamp(std::round(value), 75.0, 200.0));
}

orlith_core::Result<UiFile> read_ui_state(std::string_view text) {
    auto state = json::from_text<UiState>(text);
    if (!state) return orlith_core::fail(state.error());
    return UiFile{std::move(state.value()), named_language(text)};
}

std::string ui_state_text(const UiState& state) {
    std::string text;
    (void)json::to_text(state, text);  // every field has a JSON form: nothing can fail
    return text;
}

nlohmann::json ui_state_value(const UiState& state) {
    nlohmann::json value;
    (void)json::to_value(state, value);
    return value;
}

}  // namespace orlith_ui

namespace orlith_core::json {

using orlith_ui::UiState;

template <>
struct Record<UiState> {
    static constexpr std::string_view name = "UiState";
    static constexpr FieldOps fields[] = {
        field<&UiState::dark>("dark", Missing::Default),
        field<&UiState::system_theme>("systemTheme", Missing::Default),
        field<&UiState::ribbon_tab>("ribbonTab", Missing::Default),
        field<&UiState::ribbon_collapsed>("ribbonCollapsed", Missing::Default),
        field<&UiState::formula_bar_expanded>("formulaBarExpanded", Missing::Default),
        field<&UiState::status_bar>("statusBar", Missing::Default),
        field<&UiState::animations>("animations", Missing::Default),
        field<&UiState::autocomplete>("autocomplete", Missing::Default),
        field<&UiState::recent>("recent", Missing::Default),
        field<&UiState::language, orlith_ui::i18n::LenientLanguage>("language", Missing::Default),
        field<&UiState::interface_scale, orlith_ui::LenientScale>("interfaceScale", Missing::Default),
    };
};

void Codec<UiState>::write(Sink& sink, const UiState& state) { write_record(sink, Record<UiState>::fields, &state); }

void Codec<UiState>::read(Source& source, UiState& state) {
    read_record(source, RecordName{"struct ", {}, Record<UiState>::name}, Record<UiState>::fields, &state);
}

}  // namespace orlith_core::json

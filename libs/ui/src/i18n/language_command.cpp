/*
 * Turns the app.language commands into a Language. An empty optional means the command is not one
 * of them; a failed Result inside it means that it is, but its parameters name no known language.
 */
#include "orlith_ui/i18n/language_command.h"

#include <nlohmann/json.hpp>

#include "orlith_core/json/writer.h"

namespace orlith_ui::i18n {
namespace {

// Names eight codes only; "de", "fr" and "sr" are accepted all the same.
constexpr std::string_view HINT = R"( (use "en", "es", "zh", "ja", "ko", "ru", "pt" or "cs"))";

orlith_core::Result<Language> language_to_set(const nlohmann::json& params) {
    const nlohmann::json* given = nullptr;
    if (params.is_object()) {
        // "language" wins over "code" whenever it is present, even if its value turns out to be
        // unusable.
        auto member = params.find("language");
        if (member == params.end()) member = params.find("code");
        if (member != params.end()) given = &*member;
    }
    std::string_view text;  // "" when missing or not a text
    if (given != nullptr && given->is_string()) {
        // Bound by reference, so `text` views the string inside `params` rather than a temporary
        // copy.
        text = given->get_ref<const std::string&>();
        if (const std::optional<Language> language = Language::from_tag(text)) return *language;
    }
    std::string message = "unknown language ";
    orlith_core::json::append_quoted(message, text);
    message += HINT;
    return orlith_core::fail(std::move(message));
}

}  // namespace

std::optional<orlith_core::Result<Language>> language_command(std::string_view command,
                                                              const nlohmann::json& params) {
    if (command == "app.language.set") return language_to_set(params);
    if (command == "app.language.english") return orlith_core::Result<Language>(Language::English);
    if (command == "app.language.japanese") return orlith_core::Result<Language>(Language::Japanese);
    return std::nullopt;
}

// The inner pair starts with a string, so the braces build an object, such as {"language": "ja"}.
nlohmann::json language_result(Language language) { return {{"language", language.code()}}; }

}  // namespace orlith_ui::i18n

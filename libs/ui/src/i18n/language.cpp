/*
 * Gives a Language its code and its own name, reads one back from a locale tag, and holds the
 * current language that set_current and current share. Both arrays are indexed by the enum's
 * value, so their order must follow it.
 */
#include "orlith_ui/i18n/language.h"

#include <array>

#include "orlith_core/utf8.h"

namespace orlith_ui::i18n {
namespace {

namespace utf8 = orlith_core::utf8;

constexpr std::array<std::string_view, Language::COUNT> CODES = {"en", "es", "zh", "ja", "ko", "ru",
                                                                 "pt", "de", "cs", "fr", "sr"};

constexpr std::array<std::string_view, Language::COUNT> NATIVE_NAMES = {
    "English", "Español", "简体中文", "日本語", "한국어", "Русский", "Português (Brasil)", "Deutsch", "Čeština", "Français", "Srpski"};

Language frame_language;

}  // namespace

// A value beyond the table reads as English.
std::string_view Language::code() const noexcept { return value_ < CODES.size() ? CODES[value_] : CODES[English]; }

std::string_view Language::native_name() const noexcept {
    return value_ < NATIVE_NAMES.size() ? NATIVE_NAMES[value_] : NATIVE_NAMES[English];
}

std::optional<Language> Language::from_tag(std::string_view tag) noexcept {
    tag = utf8::trim(tag);
    // "pt-BR" and "pt_BR" both become "pt"; without a separator the whole tag stays, so "eng"
    // fails the length check below.
    tag = tag.substr(0, tag.find_first_of("-_"));
    if (tag.size() != 2) return std::nullopt;
    const char code[2] = {utf8::ascii_lower(tag[0]), utf8::ascii_lower(tag[1])};
    for (std::size_t i = 0; i < CODES.size(); ++i)
        if (CODES[i] == std::string_view(code, 2)) return Language(static_cast<Value>(i));
    return std::nullopt;
}

void set_current(Language language) noexcept { frame_language = language; }

Language current() noexcept { return frame_language; }

}  // namespace orlith_ui::i18n

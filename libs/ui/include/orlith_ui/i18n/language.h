#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace orlith_ui::i18n {

// The interface language, one byte; its two-letter code is its only external form.
class Language {
public:
    enum Value : std::uint8_t {
        English,
        Spanish,
        Chinese,  // Simplified
        Japanese,
        Korean,
        Russian,
        Portuguese,  // Brazilian
        German,
        Czech,
        French,
        Serbian,  // Latin script
    };
    static constexpr std::size_t COUNT = 11;

    constexpr Language(Value value = English) noexcept : value_(value) {}
    constexpr operator Value() const noexcept { return value_; }

    // "en", "es", "zh", "ja", "ko", "ru", "pt", "de", "cs", "fr", "sr".
    std::string_view code() const noexcept;

    // A locale tag or a code: trimmed, cut at the first "-" or "_", ASCII
    // lower-cased and compared with the codes. None when it names no language.
    static std::optional<Language> from_tag(std::string_view tag) noexcept;

    // The language's own name, in its own script, as the pickers show it.
    std::string_view native_name() const noexcept;

    // The text to show for an English interface text: the translation stored for
    // exactly these bytes, else the English itself with any context before the
    // last "|" dropped ("Options|General" shows "General"). Never allocates.
    std::string_view tr(std::string_view english) const noexcept;

private:
    Value value_;
};

static_assert(sizeof(Language) == 1);

// The language the current frame is drawn in; English until one is set.
// Interface thread only.
void set_current(Language language) noexcept;
Language current() noexcept;

}  // namespace orlith_ui::i18n

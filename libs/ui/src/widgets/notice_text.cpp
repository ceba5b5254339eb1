#include "widgets/notice_text.h"

#include "i18n/fill.h"
#include "orlith_ui/i18n/shown_message.h"

namespace orlith_ui::widgets {

namespace {

std::string shown_value(const NoticePart::Value& value, i18n::Language language) {
    switch (value.lookup) {
        case NoticePart::Lookup::None: return value.text;
        case NoticePart::Lookup::Text: return std::string(language.tr(value.text));
        case NoticePart::Lookup::Message: return i18n::shown_message(language, value.text);
    }
    return value.text;
}

std::string part_text(const NoticePart& part, i18n::Language language) {
    std::string text(language.tr(part.key));
    for (const NoticePart::Value& value : part.values)
        text = i18n::fill(text, value.placeholder, shown_value(value, language));
    return text;
}

}  // namespace

std::string notice_text(std::span<const NoticePart> parts, i18n::Language language) {
    // Chinese and Japanese set no blank between sentences.
    const bool spaced = language != i18n::Language::Chinese && language != i18n::Language::Japanese;
    std::string text;
    for (const NoticePart& part : parts) {
        if (spaced && !text.empty()) text += ' ';
        text += part_text(part, language);
    }
    return text;
}

Notice notice_of(std::vector<NoticePart> parts, bool warning, std::optional<std::pair<std::string, std::string>> action) {
    std::string english = notice_text(parts, i18n::Language::English);
    return Notice{std::move(english), warning, std::move(action), std::move(parts)};
}

}  // namespace orlith_ui::widgets

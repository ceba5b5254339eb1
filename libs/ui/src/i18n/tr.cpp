/*
 * Translates an English text through the table function of its language, falling back to the
 * English itself.
 */
#include <array>

#include "i18n/table.h"
#include "orlith_ui/i18n/language.h"

namespace orlith_ui::i18n {
namespace {

using Translate = std::optional<std::string_view> (*)(std::string_view) noexcept;

// Indexed by Language; English has no table.
constexpr std::array<Translate, Language::COUNT> TRANSLATE = {
    nullptr,       es::translate, zh::translate, ja::translate, ko::translate, ru::translate,
    pt::translate, de::translate, cs::translate, fr::translate, sr::translate,
};

}  // namespace

std::string_view Language::tr(std::string_view english) const noexcept {
    const Translate translate = value_ < TRANSLATE.size() ? TRANSLATE[value_] : nullptr;
    if (translate != nullptr)
        if (const std::optional<std::string_view> found = translate(english)) return *found;
    // "Menu|Open" shows as "Open". Without a bar, npos + 1 wraps to 0 and the whole text stays.
    // The result views the argument, which must outlive it.
    return english.substr(english.rfind('|') + 1);
}

}  // namespace orlith_ui::i18n

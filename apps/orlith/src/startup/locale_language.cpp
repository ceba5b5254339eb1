#include "startup/locale_language.h"

#include <string_view>

namespace orlith {

orlith_ui::i18n::Language locale_language(const GetEnv& getenv) {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = getenv(name);
        if (value == nullptr || *value == '\0') continue;
        std::string_view tag(value);
        if (name == std::string_view("LANGUAGE")) tag = tag.substr(0, tag.find(':'));
        tag = tag.substr(0, tag.find_first_of(".@"));  // the codeset and modifier say nothing of the language
        if (tag == "C" || tag == "POSIX") break;
        return orlith_ui::i18n::Language::from_tag(tag).value_or(orlith_ui::i18n::Language::English);
    }
    return orlith_ui::i18n::Language::English;
}

}  // namespace orlith

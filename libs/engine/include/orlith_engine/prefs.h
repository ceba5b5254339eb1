#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orlith_engine {

inline constexpr float DEFAULT_FONT_SIZE = 11.0f;  // points

// The user's engine preferences, kept in prefs.json in this field order.
struct Prefs {
    std::string enter_direction = "down";  // free text; nothing is refused
    bool autocomplete = true;
    std::string user_name = "Plenara Zarara User";
    std::string default_font = "Calibri";
    float default_font_size = DEFAULT_FONT_SIZE;
    std::uint64_t sheets_in_new_workbook = 1;  // a new workbook gets 1 to 255
    bool r1c1 = false;
    std::vector<std::string> user_dictionary;
    bool formula_bar = true;

    friend bool operator==(const Prefs&, const Prefs&) = default;
};

}  // namespace orlith_engine

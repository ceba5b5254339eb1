#pragma once

namespace orlith {

inline constexpr const char* APP_TITLE = "Plenara Zarara";
// The desktop's name for the program: its entry, its icon and its session bus name.
// The build reads this line and the next for the desktop files, so every file
// that includes this header gets the same names without a definition of its own.
inline constexpr const char* APPLICATION_ID = "org.plenara.Zarara";
// The window's X class, which the desktop entry names.
inline constexpr const char* WINDOW_CLASS = "orlith";
inline constexpr const char* VERSION = "0.7.0";
inline constexpr const char* VERSION_LINE = "Plenara Zarara 0.7.0\n";
inline constexpr const char* DEFAULT_SAMPLE = "sales";
inline constexpr const char* CONTROL_PORT_VARIABLE = "ORLITH_CONTROL_PORT";
inline constexpr const char* CONTROL_TOKEN_VARIABLE = "ORLITH_CONTROL_TOKEN";

}  // namespace orlith

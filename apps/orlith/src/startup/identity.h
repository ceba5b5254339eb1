#pragma once

namespace orlith {

inline constexpr const char* APP_TITLE = "Plenara Zarara";
inline constexpr const char* VERSION = "0.7.0";
inline constexpr const char* VERSION_LINE = "Plenara Zarara 0.7.0\n";
inline constexpr const char* DEFAULT_SAMPLE = "sales";
inline constexpr const char* CONTROL_PORT_VARIABLE = "ORLITH_CONTROL_PORT";
inline constexpr const char* CONTROL_TOKEN_VARIABLE = "ORLITH_CONTROL_TOKEN";

}  // namespace orlith

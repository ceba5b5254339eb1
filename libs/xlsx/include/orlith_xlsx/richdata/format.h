#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// What reading and writing cell metadata agree on: the bounds and the fixed names.
namespace orlith_xlsx::richdata {

inline constexpr std::uint32_t MAX_SIDE = 8192;                  // pixels on a side
inline constexpr std::uint64_t MAX_PIXELS = 16'000'000;          // pixels in all
inline constexpr std::uint64_t MAX_PART_BYTES = 16'777'216;      // one XML part or one image
inline constexpr std::uint64_t MAX_PICTURE_TOTAL = 134'217'728;  // every picture of a workbook
inline constexpr std::size_t MAX_RECORDS = 100'000;              // children of one list; pictures saved

inline constexpr std::string_view RICH_VALUE_TYPE = "XLRICHVALUE";
// The future-metadata extension that names a rich value.
inline constexpr std::string_view RICH_VALUE_EXT = "{3E2802C4-A4D2-4D8B-9148-E3BE6C30E623}";

inline constexpr std::string_view DYNAMIC_ARRAY_TYPE = "XLDAPR";
// The future-metadata extension that holds a dynamic array's properties.
inline constexpr std::string_view DYNAMIC_ARRAY_EXT = "{BDBB8CDC-FA1E-496E-A857-3C3F30C029C3}";

}  // namespace orlith_xlsx::richdata

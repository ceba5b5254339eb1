#include "orlith_xlsx/tables/builtin_styles.h"

#include <array>

#include "orlith_xlsx/tables/name_table.h"

namespace orlith_xlsx::tables {
namespace {

struct StyleEntry {
    std::string_view name;
    std::uint32_t id = 0;
};

constexpr NameTable BUILTIN_STYLES(std::array<StyleEntry, 49>{
    StyleEntry{"Normal", 0},
    StyleEntry{"Comma", 3},
    StyleEntry{"Currency", 4},
    StyleEntry{"Percent", 5},
    StyleEntry{"Comma [0]", 6},
    StyleEntry{"Currency [0]", 7},
    StyleEntry{"Hyperlink", 8},
    StyleEntry{"Followed Hyperlink", 9},
    StyleEntry{"Note", 10},
    StyleEntry{"Warning Text", 11},
    StyleEntry{"Title", 15},
    StyleEntry{"Heading 1", 16},
    StyleEntry{"Heading 2", 17},
    StyleEntry{"Heading 3", 18},
    StyleEntry{"Heading 4", 19},
    StyleEntry{"Input", 20},
    StyleEntry{"Output", 21},
    StyleEntry{"Calculation", 22},
    StyleEntry{"Check Cell", 23},
    StyleEntry{"Linked Cell", 24},
    StyleEntry{"Total", 25},
    StyleEntry{"Good", 26},
    StyleEntry{"Bad", 27},
    StyleEntry{"Neutral", 28},
    StyleEntry{"Accent1", 29},
    StyleEntry{"20% - Accent1", 30},
    StyleEntry{"40% - Accent1", 31},
    StyleEntry{"60% - Accent1", 32},
    StyleEntry{"Accent2", 33},
    StyleEntry{"20% - Accent2", 34},
    StyleEntry{"40% - Accent2", 35},
    StyleEntry{"60% - Accent2", 36},
    StyleEntry{"Accent3", 37},
    StyleEntry{"20% - Accent3", 38},
    StyleEntry{"40% - Accent3", 39},
    StyleEntry{"60% - Accent3", 40},
    StyleEntry{"Accent4", 41},
    StyleEntry{"20% - Accent4", 42},
    StyleEntry{"40% - Accent4", 43},
    StyleEntry{"60% - Accent4", 44},
    StyleEntry{"Accent5", 45},
    StyleEntry{"20% - Accent5", 46},
    StyleEntry{"40% - Accent5", 47},
    StyleEntry{"60% - Accent5", 48},
    StyleEntry{"Accent6", 49},
    StyleEntry{"20% - Accent6", 50},
    StyleEntry{"40% - Accent6", 51},
    StyleEntry{"60% - Accent6", 52},
    StyleEntry{"Explanatory Text", 53},
});

}  // namespace

std::optional<std::uint32_t> builtin_style_id(std::string_view name) noexcept {
    const StyleEntry* entry = BUILTIN_STYLES.find(name);
    return entry != nullptr ? std::optional(entry->id) : std::nullopt;
}

}  // namespace orlith_xlsx::tables

#include "orlith_ui/keytips/keytip_table.h"

namespace orlith_ui::keytips::keytip_table {

// The table of sequences comes with the key tips; until then no sequence exists.
std::optional<Row> lookup(std::string_view) { return std::nullopt; }
bool has_deeper(std::string_view) { return false; }
bool is_group_level(std::string_view) { return false; }
std::vector<std::string_view> sequences_for(std::string_view) { return {}; }
std::optional<std::string_view> tab_sequence(std::string_view) { return std::nullopt; }

std::optional<std::string_view> control_badge(std::string_view, std::string_view) { return std::nullopt; }
std::optional<std::string> anchor_badge(std::string_view, std::span<const std::string_view>) { return std::nullopt; }
std::vector<std::string> group_extension(std::string_view, std::span<const std::string_view>) { return {}; }

}  // namespace orlith_ui::keytips::keytip_table

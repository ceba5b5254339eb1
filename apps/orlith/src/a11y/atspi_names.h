#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_ui/a11y/tree.h"

// How the accessibility tree's records read in the desktop's accessibility protocol.
namespace orlith::a11y {

inline constexpr std::string_view OBJECT_PREFIX = "/org/a11y/atspi/accessible/";
inline constexpr std::string_view ROOT_PATH = "/org/a11y/atspi/accessible/root";
inline constexpr std::string_view NULL_PATH = "/org/a11y/atspi/null";

std::uint32_t role_number(orlith_ui::a11y::Role role);
std::string_view role_name(orlith_ui::a11y::Role role);

// The state set as two words of bits: states 0 to 31, then 32 to 63.
std::array<std::uint32_t, 2> state_set(std::uint32_t states);
// The name of the state a changed bit announces ("focused", "checked", …); empty for none.
std::string_view state_name(orlith_ui::a11y::State state);

// The node at `index` of its snapshot: the application is the root.
std::string object_path(const orlith_ui::a11y::Snapshot& tree, std::uint32_t index);
// The snapshot's index of the node an object path names; none once the node is gone.
std::optional<std::uint32_t> node_at_path(const orlith_ui::a11y::Snapshot& tree, std::string_view path);

// A node's actions in the order the protocol numbers them.
std::vector<orlith_ui::a11y::Action> actions_of(std::uint8_t actions);
std::string_view action_name(orlith_ui::a11y::Action action);

// The characters from `start` up to `end` (exclusive); an `end` of -1 or past the
// text means its end, offsets out of order give nothing.
std::string_view text_between(std::string_view text, std::int32_t start, std::int32_t end);

}  // namespace orlith::a11y

#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orlith_ui::keytips::keytip_table {

// What a key-tip sequence leads to.
enum class Kind { Tab, Group, Command, Dialog, CommandIfRegistered, Focus };

struct Row {
    std::string_view sequence;
    Kind kind = Kind::Command;
    std::string_view target;  // a tab name, command id, dialog kind or control
};

// Every key-tip sequence, in the order the queries answer in.
std::span<const Row> rows() noexcept;
// The first row with exactly this sequence.
std::optional<Row> lookup(std::string_view sequence);
// Some row's sequence is longer than `prefix` and begins with it.
bool has_deeper(std::string_view prefix);
bool is_group_level(std::string_view sequence);
// The sequences of the rows leading to a command, "dialog:" and a dialog kind, or a control.
std::vector<std::string_view> sequences_for(std::string_view target);
// The sequence of the first tab row naming this tab.
std::optional<std::string_view> tab_sequence(std::string_view tab);

// The badges a control shows while `typed` has been typed.
std::optional<std::string_view> control_badge(std::string_view typed, std::string_view target);
std::optional<std::string> anchor_badge(std::string_view typed, std::span<const std::string_view> targets);
std::vector<std::string> group_extension(std::string_view typed, std::span<const std::string_view> targets);

}  // namespace orlith_ui::keytips::keytip_table

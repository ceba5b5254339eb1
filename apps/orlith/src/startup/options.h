#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orlith {

// What the command line and the environment ask of start-up.
struct Options {
    std::optional<std::uint16_t> control_port;
    std::optional<std::string> sample;
    std::vector<std::string> paths;  // in command-line order, bytes as given
    bool operator==(const Options&) const = default;
};

// An unsigned 16-bit decimal number with at most one leading "+"; anything
// else, the empty text included, is none.
std::optional<std::uint16_t> parse_port(std::string_view text);

// True when any argument asks for the version.
bool wants_version(std::span<const std::string> args);

// `args` without the program name; `env_port` is the environment's port
// variable when it is set.
Options parse_options(std::span<const std::string> args, const char* env_port);

// True when the launch is for an agent or a sample ("--control", "--sample",
// or the port variable set): it always opens a window of its own, one
// process per window, and never hands its documents to a running instance.
bool wants_own_window(std::span<const std::string> args, const char* env_port);

// The paths made absolute against the current folder, empty ones left out;
// none when the current folder cannot be read.
std::optional<std::vector<std::string>> absolute_paths(const std::vector<std::string>& paths);

}  // namespace orlith

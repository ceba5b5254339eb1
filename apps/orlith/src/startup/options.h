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

// The whole command line as read before anything is handed over or opened.
struct CommandLine {
    Options options;
    // Started for an agent or a sample ("--control", "--sample", or the port
    // variable set): it opens a window of its own, one process per window, and
    // stays off the desktop's bus name.
    bool own_window = false;
    bool help = false;           // "-h" or "--help" anywhere
    std::string unknown_option;  // the first argument that looks like an option and is none
};

// What "--help" prints.
extern const char* const USAGE;

// `args` without the program name; `env_port` is the environment's port
// variable when it is set. An argument that begins with "-" is an option
// unless it follows "--", which every later argument is a file.
CommandLine parse_options(std::span<const std::string> args, const char* env_port);

// The paths made absolute against the current folder, empty ones left out;
// none when the current folder cannot be read.
std::optional<std::vector<std::string>> absolute_paths(const std::vector<std::string>& paths);

}  // namespace orlith

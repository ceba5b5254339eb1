#include "startup/options.h"

#include <charconv>
#include <filesystem>

#include "startup/identity.h"

namespace orlith {

std::optional<std::uint16_t> parse_port(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    // from_chars alone would take a second sign or a prefix of the text.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    std::uint16_t port = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return port;
}

bool wants_version(std::span<const std::string> args) {
    for (const auto& arg : args)
        if (arg == "-V" || arg == "--version") return true;
    return false;
}

const char* const USAGE =
    "Usage: orlith [OPTION]... [FILE]...\n"
    "Opens each FILE in Plenara Zarara, in the window already open when there is one.\n"
    "\n"
    "  --control PORT   take an agent's commands on 127.0.0.1:PORT, in a window of its own\n"
    "                   (ORLITH_CONTROL_PORT gives the port when this is absent)\n"
    "  --sample [NAME]  open the sample workbook NAME (sales, budget or grades; sales when\n"
    "                   none follows) in a window of its own\n"
    "  -h, --help       print this help and exit\n"
    "  -V, --version    print the version and exit\n"
    "  --               take every later argument as a file\n";

CommandLine parse_options(std::span<const std::string> args, const char* env_port) {
    CommandLine line;
    Options& options = line.options;
    if (env_port != nullptr) options.control_port = parse_port(env_port);
    line.own_window = env_port != nullptr;
    bool files_only = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool has_next = i + 1 < args.size();
        if (files_only || arg.size() < 2 || arg[0] != '-') {
            options.paths.push_back(arg);
        } else if (arg == "--") {
            files_only = true;
        } else if (arg == "--control") {
            line.own_window = true;
            options.control_port = has_next ? parse_port(args[++i]) : std::nullopt;
        } else if (arg == "--sample") {
            line.own_window = true;
            options.sample = has_next ? args[++i] : std::string(DEFAULT_SAMPLE);
        } else if (arg == "-h" || arg == "--help") {
            line.help = true;
        } else if (arg.starts_with("-psn_") || arg == "-V" || arg == "--version") {
            // A macOS process serial number; the version is asked before the line is read.
        } else if (line.unknown_option.empty()) {
            line.unknown_option = arg;
        }
    }
    return line;
}

std::optional<std::vector<std::string>> absolute_paths(const std::vector<std::string>& paths) {
    std::vector<std::string> absolute;
    for (const auto& path : paths) {
        if (path.empty()) continue;
        std::error_code error;
        auto full = std::filesystem::absolute(path, error);
        if (error) return std::nullopt;
        absolute.push_back(full.string());
    }
    return absolute;
}

}  // namespace orlith

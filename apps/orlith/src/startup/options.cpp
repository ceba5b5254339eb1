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

Options parse_options(std::span<const std::string> args, const char* env_port) {
    Options options;
    if (env_port != nullptr) options.control_port = parse_port(env_port);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool has_next = i + 1 < args.size();
        if (arg == "--control") {
            options.control_port = has_next ? parse_port(args[++i]) : std::nullopt;
        } else if (arg == "--sample") {
            options.sample = has_next ? args[++i] : std::string(DEFAULT_SAMPLE);
        } else if (!arg.starts_with("-psn_")) {  // a macOS process serial number
            options.paths.push_back(arg);
        }
    }
    return options;
}

bool wants_own_window(std::span<const std::string> args, const char* env_port) {
    if (env_port != nullptr) return true;
    for (const auto& arg : args)
        if (arg == "--control" || arg == "--sample") return true;
    return false;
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

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "orlith_ui/backstage/rules.h"

namespace orlith_ui::backstage {

std::atomic<bool> ASKING{false};

namespace {

struct Step {
    double below;  // seconds
    std::string_view english;
    double unit;  // 0: the text has no number
};

constexpr Step STEPS[] = {
    {60, "Just now", 0},
    {3'600, "{n} min ago", 60},
    {86'400, "{n} h ago", 3'600},
    {172'800, "Yesterday", 0},
    {1'209'600, "{n} days ago", 86'400},
    {5'270'400, "{n} weeks ago", 604'800},
    {63'158'400, "{n} months ago", 2'630'016},
    {INFINITY, "{n} years ago", 31'557'600},
};

}  // namespace

RelativeTime relative_time(double seconds_ago) {
    // A time in the future, or none at all, counts as now.
    const double s = std::isfinite(seconds_ago) && seconds_ago > 0 ? seconds_ago : 0;
    for (const Step& step : STEPS) {
        if (s >= step.below) continue;
        if (step.unit == 0) return {step.english, std::nullopt};
        return {step.english, static_cast<std::uint64_t>(std::floor(s / step.unit))};
    }
    return {STEPS[0].english, std::nullopt};  // not reached: the last step has no bound
}

std::string fill_n(std::string_view text, std::uint64_t n) {
    std::string filled(text);
    const std::string digits = std::to_string(n);
    for (std::size_t at = filled.find("{n}"); at != std::string::npos; at = filled.find("{n}", at + digits.size()))
        filled.replace(at, 3, digits);
    return filled;
}

std::string relative_text(i18n::Language language, double seconds_ago) {
    const RelativeTime time = relative_time(seconds_ago);
    const std::string_view text = language.tr(time.english);
    return time.n ? fill_n(text, *time.n) : std::string(text);
}

RecentRow recent_row(std::string_view path) {
    // Trailing separators name no component of their own, as "docs/" is the folder "docs".
    std::string_view trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.remove_suffix(1);
    const std::filesystem::path p{std::string(trimmed)};
    const std::string file = p.filename().string();
    RecentRow row;
    row.name = file.empty() || file == "." || file == ".." ? std::string(path) : file;
    // A root or a bare name has no parent.
    if (!p.relative_path().empty() && p.has_parent_path()) row.folder = p.parent_path().string();
    return row;
}

Modified read_modified(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || info.st_mtim.tv_sec < 0) return {};
    return {static_cast<double>(info.st_mtim.tv_sec) + static_cast<double>(info.st_mtim.tv_nsec) / 1e9};
}

}  // namespace orlith_ui::backstage

/*
 * Finds the commands whose label, translated label or id holds the typed text, and moves the
 * highlight over the rows found. results() keeps labels and menu paths untranslated in its rows,
 * with each path joined into one string. shown_path() later splits that string at the same
 * separator to translate it step by step. keys() turns arrow presses into the next row index.
 */
#include "orlith_ui/dialogs/command_search.h"

#include <algorithm>
#include <vector>

#include "orlith_ui/widgets/shortcut_text.h"

namespace orlith_ui::dialogs::command_search {

using nlohmann::json;

namespace {

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether `text`, its ASCII letters made small, holds `query` (already small); no copy of the text.
bool holds(std::string_view text, std::string_view query) {
    // An empty query is found at text.begin(), which is also text.end() when the text is empty, so
    // the second test is what makes that case a match.
    const auto found = std::search(text.begin(), text.end(), query.begin(), query.end(),
                                   [](char a, char b) { return ascii_lower(a) == b; });
    return found != text.end() || query.empty();
}

// Paths are both built and split with this one constant, so the two stay in step when it changes.
constexpr std::string_view PATH_STEP = " \u203A ";

std::string joined_path(std::span<const std::string_view> menu) {
    std::string path;
    for (std::string_view part : menu) {
        if (!path.empty()) path += PATH_STEP;
        path += part;
    }
    return path;
}

// Commands that only work with a parameter the search cannot give, reached another
// way: a window by its number is chosen from the list of Switch Windows.
constexpr std::string_view NEEDS_A_CHOICE[] = {"window.activate"};

}  // namespace

std::optional<Dialog> open(SheetApp&, const json&) {
    return Dialog::custom("commandSearch", "Search Commands", json::object());
}

std::vector<Row> results(std::span<const orlith_engine::cmd::CommandInfo> infos, std::string_view query,
                         i18n::Language language) {
    // holds() lowers only the text, so the query is lowered once here. Letters outside ASCII must
    // match exactly.
    std::string wanted(query);
    for (char& c : wanted) c = ascii_lower(c);
    std::vector<Row> rows;
    for (const auto& info : infos) {
        if (rows.size() == MAX_ROWS) break;
        // Skipped commands don't count towards MAX_ROWS, since only pushed rows do.
        if (!info.enabled || std::ranges::find(NEEDS_A_CHOICE, info.id) != std::end(NEEDS_A_CHOICE)) continue;
        if (!wanted.empty() && !holds(info.label, wanted) && !holds(language.tr(info.label), wanted) &&
            !holds(info.id, wanted))
            continue;
        rows.push_back(Row{std::string(info.id), std::string(info.label), joined_path(info.menu),
                           info.shortcut ? widgets::shortcut_text(*info.shortcut) : std::string()});
    }
    return rows;
}

std::string shown_path(std::string_view path, i18n::Language language) {
    std::vector<std::string_view> steps;
    for (std::size_t at = 0;;) {
        const std::size_t end = path.find(PATH_STEP, at);
        // Without a further separator the count is npos, which substr() cuts at the end of the
        // text.
        steps.push_back(language.tr(path.substr(at, end == std::string_view::npos ? end : end - at)));
        if (end == std::string_view::npos) break;
        at = end + PATH_STEP.size();
    }
    return joined_path(steps);
}

// With 3 rows and row 2 selected, Down gives min(3, 2) = 2, and no rows give 0. Only Down clamps:
// otherwise an index beyond a shortened list stays beyond it or drops by one, so callers must
// compare it with the size.
std::uint32_t keys(std::uint32_t selected, std::size_t size, bool down, bool up) {
    if (down) {
        const std::size_t last = size == 0 ? 0 : size - 1;
        selected = static_cast<std::uint32_t>(std::min(std::size_t{selected} + 1, last));
    }
    if (up && selected > 0) --selected;
    return selected;
}

}  // namespace orlith_ui::dialogs::command_search

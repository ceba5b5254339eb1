#include "orlith_ui/controller/notices.h"

#include <string_view>
#include <utility>
#include <vector>

#include "widgets/notice_text.h"

namespace orlith_ui::controller {

namespace {

// The longest text the catalogue takes as a key.
constexpr std::size_t LONGEST_KEY = 106;

// The pieces of `text` cut after the mark that ends each, its blank dropped.
std::vector<std::string_view> split_after(std::string_view text, std::string_view end) {
    std::vector<std::string_view> pieces;
    for (std::size_t at = text.find(end); at != std::string_view::npos; at = text.find(end)) {
        pieces.push_back(text.substr(0, at + 1));
        text.remove_prefix(at + end.size());
    }
    if (!text.empty()) pieces.push_back(text);
    return pieces;
}

// A warning in the words of the interface: each sentence is a text of its own, and
// one too long for a key is taken clause by clause. What has no text shows as written.
std::vector<NoticePart> warning_parts(std::string_view warning) {
    // A "|" would mark a context for the lookup; such a warning is the file's own words.
    if (warning.find('|') != std::string_view::npos)
        return {NoticePart{"{text}", {{"{text}", std::string(warning)}}}};
    std::vector<NoticePart> parts;
    for (const std::string_view sentence : split_after(warning, ". ")) {
        if (sentence.size() <= LONGEST_KEY) {
            parts.push_back({std::string(sentence), {}});
            continue;
        }
        for (const std::string_view clause : split_after(sentence, "; "))
            for (const std::string_view piece : split_after(clause, ": ")) parts.push_back({std::string(piece), {}});
    }
    return parts;
}

}  // namespace

Notice stopped_calculation_notice(std::uint64_t cells) {
    std::vector<NoticePart> parts;
    if (cells == 1)
        parts.push_back({"Calculation stopped with 1 cell left to calculate.", {}});
    else
        parts.push_back({"Calculation stopped with {n} cells left to calculate.", {{"{n}", std::to_string(cells)}}});
    parts.push_back({"The workbook now calculates manually.", {}});
    parts.push_back({"Press F9 to calculate it, or set {tab} › {button} to {choice}.",
                     {{"{tab}", "Formulas", true},
                      {"{button}", "Calculation Options", true},
                      {"{choice}", "Automatic", true}}});
    return widgets::notice_of(std::move(parts), false);
}

Notice kept_macros_notice() {
    return widgets::notice_of({{"This workbook contains VBA macros.", {}},
                               {"Plenara Zarara keeps them intact when you save, but does not run them.", {}}},
                              true, std::pair<std::string, std::string>{"What this means", "macros"});
}

Notice import_notice(std::span<const std::string* const> warnings) {
    std::vector<NoticePart> parts;
    if (warnings.size() > 1) {
        parts.push_back({"{n} items in this file were handled differently.",
                         {{"{n}", std::to_string(warnings.size())}}});
        parts.push_back({"First:", {}});
    }
    if (!warnings.empty())
        for (NoticePart& part : warning_parts(*warnings.front())) parts.push_back(std::move(part));
    return widgets::notice_of(std::move(parts), false);
}

Notice control_port_taken_notice(std::uint16_t port) {
    const std::vector<NoticePart::Value> named = {{"{port}", std::to_string(port)}};
    return widgets::notice_of({{"The control channel is off: port {port} is in use by another program.", named},
                               {"Agents that connect to port {port} reach that program, not Plenara Zarara.", named}},
                              true);
}

}  // namespace orlith_ui::controller

/*
 * Maps fixed text names to icons, for lookup by name and for listing. Both functions read one
 * constant table, so a name that is listed can also be found.
 */
#include <array>

#include "orlith_ui/icons/icon.h"

namespace orlith_ui::icons {

namespace {

// The size must be kept in step with the entries: one too many fails to compile, while one too few
// leaves a value-initialised entry at the end.
constexpr std::array<NamedIcon, 30> NAMED{{
    {"check", Icon::Check},         {"close", Icon::Close},       {"plus", Icon::Plus},
    {"minus", Icon::Minus},         {"chart", Icon::Chart},       {"line chart", Icon::LineChart},
    {"pie chart", Icon::PieChart},  {"scatter", Icon::ScatterChart}, {"table", Icon::Table},
    {"sum", Icon::Sum},             {"filter", Icon::Filter},     {"lock", Icon::Lock},
    {"comment", Icon::Comment},     {"note", Icon::Note},         {"picture", Icon::Picture},
    {"book", Icon::Book},           {"folder", Icon::Folder},     {"search", Icon::Search},
    {"calculator", Icon::Calculator}, {"link", Icon::Link},       {"pen", Icon::Pen},
    {"share", Icon::Share},         {"settings", Icon::Settings}, {"home", Icon::Home},
    {"save", Icon::Save},           {"theme", Icon::Theme},       {"shapes", Icon::Shapes},
    {"text", Icon::TextBox},        {"trace", Icon::Trace},       {"validation", Icon::Validation},
}};

}  // namespace

// Compares names exactly, case and inner spaces included: "line chart" is found, "Line Chart"
// gives nullopt.
std::optional<Icon> by_name(std::string_view name) {
    for (const NamedIcon& entry : NAMED)
        if (entry.name == name) return entry.icon;
    return std::nullopt;
}

// The view stays valid for the whole run, as the table has static storage.
std::span<const NamedIcon> named() { return NAMED; }

}  // namespace orlith_ui::icons

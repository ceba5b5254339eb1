#include "orlith_ui/controller/notices.h"

#include <string_view>
#include <utility>
#include <vector>

#include "widgets/notice_text.h"

namespace orlith_ui::controller {

namespace {

// A warning in the words of the interface, as the window shows a reader's message:
// its own row, a template it matches, or sentence by sentence; the rest as written.
NoticePart warning_part(std::string_view warning) {
    return {"{warning}", {{"{warning}", std::string(warning), NoticePart::Lookup::Message}}};
}

}  // namespace

Notice stopped_calculation_notice(std::uint64_t cells) {
    std::vector<NoticePart> parts;
    if (cells == 1)
        parts.push_back({"Calculation stopped with 1 cell left to calculate.", {}});
    else
        parts.push_back({"Calculation stopped with {n} cells left to calculate.", {{"{n}", std::to_string(cells)}}});
    parts.push_back({"The calculation mode is unchanged.", {}});
    parts.push_back({"Press F9 or edit a cell to calculate the rest.", {}});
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
    if (!warnings.empty()) parts.push_back(warning_part(*warnings.front()));
    return widgets::notice_of(std::move(parts), false);
}

Notice control_port_taken_notice(std::uint16_t port) {
    const std::vector<NoticePart::Value> named = {{"{port}", std::to_string(port)}};
    return widgets::notice_of({{"The control channel is off: port {port} is in use by another program.", named},
                               {"Agents that connect to port {port} reach that program, not Plenara Zarara.", named}},
                              true);
}

}  // namespace orlith_ui::controller

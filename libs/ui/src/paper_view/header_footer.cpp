/*
 * Holds the choices and conversions behind header and footer editing: preset texts, command keys
 * for sections and page options, and the change between codes and fields. It also gives mouse
 * positions limited to the window and draws a tooltip. Choosing a preset cancels the open edit,
 * while changing a page option goes through `set_option`, which commits it.
 */
#include "orlith_ui/paper_view/header_footer.h"

#include <imgui.h>

#include <fmt/format.h>

#include "orlith_pages/header_footer.h"
#include "orlith_ui/i18n/language.h"
#include "orlith_ui/paper_view/edit.h"
#include "orlith_ui/sheet_app.h"

namespace orlith_ui::paper_view {

namespace {

// Indexed by page kind, then by footer: 0 is the ordinary page, 1 the even and 2 the first. The
// order has to match the kinds used when a band is opened.
constexpr std::array<std::array<std::string_view, 2>, 3> SECTION_KEYS{{
    {"header", "footer"},
    {"evenHeader", "evenFooter"},
    {"firstHeader", "firstFooter"},
}};

bool inside_window(ImVec2 at) {
    const ImVec2 size = ImGui::GetIO().DisplaySize;
    // ImGui marks a missing mouse with a far negative position, which the validity test rejects.
    // The right and bottom edges are outside: with a width of 800, x = 800 fails.
    return ImGui::IsMousePosValid(&at) && at.x >= 0 && at.y >= 0 && at.x < size.x && at.y < size.y;
}

std::optional<gui::Vec2> if_inside(ImVec2 at) {
    if (!inside_window(at)) return std::nullopt;
    return gui::Vec2{at.x, at.y};
}

template <typename Convert>
Sections convert(const Sections& from, Convert each) {
    Sections to;
    for (std::size_t i = 0; i < from.size(); ++i) to[i] = each(from[i]);
    return to;
}

}  // namespace

std::vector<Preset> presets(std::string_view sheet_name, std::string_view file_name) {
    // Each entry pairs a label with a code. Labels show the present names, but the codes hold
    // fields such as &A for the sheet and &F for the file, so a later rename still prints
    // correctly.
    return {
        {std::string(i18n::current().tr("(none)")), ""},
        {"Page 1", "&CPage &P"},
        {"Page 1 of ?", "&CPage &P of &N"},
        {std::string(sheet_name), "&C&A"},
        {std::string(file_name), "&C&F"},
        {fmt::format("{}, Page 1", sheet_name), "&C&A, Page &P"},
        {fmt::format("{}, Page 1", file_name), "&C&F, Page &P"},
    };
}

std::string_view section_key(Section section) noexcept {
    // A kind past the table is held at the last row: kind 7 gives the "first" keys.
    return SECTION_KEYS[std::min<std::size_t>(section.kind, SECTION_KEYS.size() - 1)][section.footer ? 1 : 0];
}

void choose_preset(SheetApp& app, Section section, std::string_view code) {
    // Cancelling comes first: it tells which sheet was being edited, and it drops the typed text,
    // which a later commit would write over the preset. With no edit open the sheet is 0.
    const std::uint32_t sheet = cancel(app).value_or(0);
    app.run_or_alert("pageLayout.headerFooter", {{"sheet", sheet}, {section_key(section), code}});
}

std::string_view page_option_label(PageOption option) noexcept {
    return option == PageOption::DifferentFirst ? "Different First Page" : "Different Odd & Even Pages";
}

std::string_view page_option_name(PageOption option) noexcept {
    // These names are sent as parameter keys of the command, so they must not be translated like a
    // label.
    return option == PageOption::DifferentFirst ? "differentFirst" : "differentOddEven";
}

void set_page_option(SheetApp& app, PageOption option, bool value) { set_option(app, page_option_name(option), value); }

Sections sections_to_fields(const Sections& codes) {
    return convert(codes, [](const std::string& s) { return orlith_pages::codes_to_fields(s); });
}

Sections sections_to_codes(const Sections& fields) {
    return convert(fields, [](const std::string& s) { return orlith_pages::fields_to_codes(s); });
}

std::optional<gui::Vec2> interaction_position() {
    if (ImGui::GetCurrentContext() == nullptr) return std::nullopt;
    const ImGuiIO& io = ImGui::GetIO();
    for (int button = 0; button < 3; ++button)
        if (io.MouseDown[button]) return if_inside(io.MouseClickedPos[button]);
    return if_inside(io.MousePos);
}

std::optional<gui::Vec2> hover_position() {
    if (ImGui::GetCurrentContext() == nullptr) return std::nullopt;
    return if_inside(ImGui::GetIO().MousePos);
}

void ruler_tooltip(std::string_view text) {
    if (ImGui::GetCurrentContext() == nullptr) return;
    ImGui::BeginTooltip();
    ImGui::PushTextWrapPos(-1.0f);  // negative: no wrapping
    // The end is passed along because a string_view need not end in a null character.
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ImGui::PopTextWrapPos();
    ImGui::EndTooltip();
}

}  // namespace orlith_ui::paper_view

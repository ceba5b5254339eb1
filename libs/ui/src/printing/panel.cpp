/*
 * Draws the print settings and writes each choice straight into State, which keeps them between
 * frames. Every call first starts printer discovery if none has run, then polls, then draws, so
 * anything the poll changes shows in the same frame. All controls are disabled while a job is
 * present.
 */
#include <imgui.h>

#include <algorithm>
#include <string>

#include "orlith_ui/printing/state.h"

namespace orlith_ui::printing {
namespace {

const std::string& duplex_label(const std::optional<Duplex>& duplex, const Labels& labels) {
    // No value means the choice is left to the printer.
    if (!duplex) return labels.printer_default;
    switch (*duplex) {
        case Duplex::Off: return labels.one_sided;
        case Duplex::LongEdge: return labels.long_edge;
        case Duplex::ShortEdge: return labels.short_edge;
    }
    return labels.printer_default;
}

}  // namespace

void State::show(const gui::Context& ctx, std::string_view id, const DiscoveryService& discover,
                 const Labels& labels) {
    // Starts by itself only before the first discovery; afterwards the refresh button is the way
    // to search again.
    if (!started && !discovery && !job) start_discovery(discover);
    poll(ctx);

    // Keeps the fixed "##" ids apart when the panel appears under different ids.
    ImGui::PushID(id.data(), id.data() + id.size());
    ImGui::BeginDisabled(job.has_value());
    // The column's item width, as its other fields have, so their edges line up.
    const float width = std::max(32.0f, std::min(ImGui::CalcItemWidth(), ImGui::GetContentRegionAvail().x));

    ImGui::TextUnformatted(labels.printer.c_str());
    ImGui::SetNextItemWidth(width);
    if (ImGui::BeginCombo("##printer", (printer.empty() ? labels.select_printer : printer).c_str())) {
        for (std::size_t i = 0; i < printers.size(); ++i) {
            ImGui::PushID(static_cast<int>(i));
            if (ImGui::Selectable(printers[i].name.c_str(), printers[i].name == printer)) printer = printers[i].name;
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }
    // Nested in the outer disabled block, so refresh is off during a job as well as during
    // discovery.
    ImGui::BeginDisabled(discovery.has_value());
    if (ImGui::Button(labels.refresh.c_str())) refresh(discover);
    ImGui::EndDisabled();

    // Above its field, as every other label here: beside it, the field ran past the column.
    ImGui::TextUnformatted(labels.copies.c_str());
    ImGui::SetNextItemWidth(width);
    constexpr std::uint32_t MIN_COPIES = 1, MAX_COPIES = 999;
    // The flag applies the limits to typed values too, not only to dragging.
    ImGui::DragScalar("##copies", ImGuiDataType_U32, &copies, 1.0f, &MIN_COPIES, &MAX_COPIES, "%u",
                      ImGuiSliderFlags_AlwaysClamp);

    ImGui::TextUnformatted(labels.two_sided.c_str());
    ImGui::SetNextItemWidth(width);
    if (ImGui::BeginCombo("##duplex", duplex_label(duplex, labels).c_str())) {
        const std::optional<Duplex> choices[] = {std::nullopt, Duplex::Off, Duplex::LongEdge, Duplex::ShortEdge};
        for (int i = 0; i < 4; ++i) {
            ImGui::PushID(i);
            // Two empty optionals compare equal, so the default row is highlighted when nothing is
            // chosen.
            if (ImGui::Selectable(duplex_label(choices[i], labels).c_str(), choices[i] == duplex)) duplex = choices[i];
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }
    ImGui::Checkbox(labels.grayscale.c_str(), &grayscale);

    ImGui::EndDisabled();
    ImGui::PopID();
}

}  // namespace orlith_ui::printing

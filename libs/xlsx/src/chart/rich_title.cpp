#include "orlith_core/utf8.h"
#include "orlith_xlsx/chart/read.h"

namespace orlith_xlsx::chart {

std::optional<std::string> rich_text(const xml::El& rich) {
    std::string out;
    bool first = true;
    for (const auto& paragraph : rich.kids("p")) {
        if (!first) out += '\n';
        first = false;
        for (const auto& run : paragraph.kids("r")) {
            if (const auto* t = run.child("t")) out += t->text;
        }
    }
    if (out.empty()) return std::nullopt;
    return out;
}

void read_title_look(const xml::El& title, orlith_model::features::Chart& chart) {
    const auto* paragraph = title.path({"tx", "rich", "p"});
    if (!paragraph) return;
    // The first run's own properties over its paragraph's defaults.
    const xml::El* sources[] = {paragraph->path({"r", "rPr"}), paragraph->path({"pPr", "defRPr"})};
    for (const xml::El* props : sources) {
        if (!props) continue;
        if (const auto size = props->attr_u32("sz"); size && *size >= 100 && *size <= 400'000 && !chart.title_size)
            chart.title_size = static_cast<float>(*size) / 100;
        if (const auto bold = props->attr_bool("b"); bold && !chart.title_bold) chart.title_bold = *bold;
    }
}

std::optional<std::string> rich_title(const xml::El& title) {
    const auto* tx = title.child("tx");
    if (!tx) return std::nullopt;
    if (const auto* rich = tx->child("rich")) return rich_text(*rich);
    const auto* reference = tx->child("strRef");
    if (!reference) return std::nullopt;
    if (const auto* cached = reference->path({"strCache", "pt", "v"})) return cached->text;
    // The "=" stays: the text is shown as the title, not resolved.
    if (const auto* f = reference->child("f")) return std::string(orlith_core::utf8::trim(f->text));
    return std::nullopt;
}

}  // namespace orlith_xlsx::chart

#include "text_runs.h"

#include <algorithm>

#include "orlith_model/features/run_properties.h"
#include "orlith_xlsx/styles/read.h"
#include "orlith_xlsx/xml/el_write.h"
#include "orlith_xlsx/xml/xstring.h"

namespace orlith_xlsx::read {

using orlith_model::features::TextRun;

std::vector<TextRun> text_runs(const xml::El& container, std::span<const std::uint32_t> palette) {
    std::vector<TextRun> runs;
    if (std::ranges::none_of(container.children, [](const xml::El& c) { return c.name == "r"; })) return runs;
    for (const xml::El& child : container.children) {
        std::string text;
        TextRun run;
        if (child.name == "t") {
            text = child.text;
        } else if (child.name == "r") {
            for (const xml::El& t : child.kids("t")) text += t.text;
            if (const xml::El* properties = child.child("rPr")) {
                const auto font = styles::read_font(*properties, palette);
                run.bold = font.bold;
                run.italic = font.italic;
                run.underline = font.underline;
                run.strike = font.strike;
                if (properties->child("sz") != nullptr) run.size = font.size;
                if (properties->child("color") != nullptr) run.color = font.color;
                if (const xml::El* face = properties->child("rFont")) run.font = std::string(face->attr("val").value_or(""));
                // Kept only as a run's formatting, which alone is written back; the
                // fields above stand for anything else.
                run.properties = xml::element_text(*properties, "");
                if (!orlith_model::features::parse_run_properties(run.properties)) run.properties.clear();
            }
        } else {
            continue;
        }
        run.length = static_cast<std::uint32_t>(std::min<std::size_t>(xml::decode_xstring(text).size(), UINT32_MAX));
        if (run.length > 0) runs.push_back(std::move(run));
    }
    return runs;
}

void keep_runs(Ctx& ctx, const orlith_core::SharedStr& text, const xml::El& container) {
    auto runs = text_runs(container, ctx.indexed_colors);
    if (runs.empty()) return;
    if (!ctx.rich_texts) ctx.rich_texts = std::make_shared<orlith_model::features::RichTexts>();
    ctx.rich_texts->add(text, std::move(runs));
}

}  // namespace orlith_xlsx::read

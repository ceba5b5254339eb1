#pragma once

#include <cmath>
#include <string>

#include "orlith_model/features/drawing.h"
#include "orlith_xlsx/preserved.h"
#include "orlith_xlsx/xml/write.h"
#include "show_chart.h"

// Drawing objects as short texts, so that tests and the fixture manifest compare lines.
namespace orlith_xlsx::testing {

// "B2 dx=3 dy=0 40x20 MoveOnly".
inline std::string show(const orlith_model::features::Anchor& a) {
    static constexpr const char* MODES[] = {"MoveAndSize", "MoveOnly", "Absolute"};
    return a.cell.a1() + " dx=" + xml::num(a.dx) + " dy=" + xml::num(a.dy) + " " + xml::num(a.width) + "x" +
           xml::num(a.height) + " " + MODES[static_cast<int>(a.mode)];
}

// "image/png B2 dx=3 dy=0 40x20 MoveOnly \"Logo\"".
inline std::string show(const orlith_model::features::Image& image) {
    return image.mime + " " + show(image.anchor) + " \"" + image.alt + "\"";
}

// The kind, the text (line feeds as \n), and whatever colour or format is set.
inline std::string show(const orlith_model::features::Shape& s) {
    static constexpr const char* ALIGN[] = {"left", "center", "right"};
    static constexpr const char* VERTICAL[] = {"top", "middle", "bottom"};
    std::string out(name(s.kind));
    if (!s.text.empty()) {
        out += " \"";
        for (const char c : s.text) out += c == '\n' ? std::string("\\n") : std::string(1, c);
        out += "\"";
    }
    if (s.fill != orlith_model::style::Color::Auto()) out += " fill=" + show(s.fill) + show(s.fill_mods);
    if (s.line != orlith_model::style::Color::Auto()) out += " line=" + show(s.line) + show(s.line_mods);
    const auto& f = s.format;
    if (f.no_line) out += " no_line";
    if (f.line_width) out += " line_w=" + xml::num(std::round(*f.line_width * 100.0) / 100.0);
    if (!f.line_dash.empty()) out += " dash=" + f.line_dash;
    if (!f.line_cap.empty()) out += " cap=" + f.line_cap;
    if (!f.line_compound.empty()) out += " cmpd=" + f.line_compound;
    if (!f.line_join.empty()) out += " join=" + f.line_join;
    if (f.line_miter_limit) out += "/" + std::to_string(*f.line_miter_limit);
    if (f.font_size) out += " size=" + xml::num(*f.font_size);
    if (f.bold) out += " bold";
    if (f.italic) out += " italic";
    if (f.font) out += " font=" + *f.font;
    if (f.text_color) out += " text=" + show(f.text_color);
    if (f.text_outline) out += " outline=" + show(f.text_outline->first) + "/" + xml::num(f.text_outline->second);
    if (f.align) out += std::string(" align=") + ALIGN[static_cast<int>(*f.align)];
    if (f.anchor) out += std::string(" anchor=") + VERTICAL[static_cast<int>(*f.anchor)];
    for (const auto& path : s.paths) {
        static constexpr const char* VERBS[] = {"M", "L", "C", "Q", "A", "Z"};
        static constexpr int COUNTS[] = {2, 2, 6, 4, 4, 0};
        out += " path " + xml::num(path.w) + "x" + xml::num(path.h);
        out += std::string(path.fill ? "" : " nofill") + (path.stroke ? "" : " nostroke");
        for (const auto& step : path.steps) {
            const int verb = static_cast<int>(step.verb);
            out += std::string(" ") + VERBS[verb];
            for (int i = 0; i < COUNTS[verb]; ++i) out += (i ? "," : " ") + xml::num(step.values[i]);
        }
    }
    if (s.preset) {
        out += " preset=" + s.preset->name;
        for (const auto& [name, formula] : s.preset->adjustments) out += " " + name + "=" + formula;
    }
    if (s.kept_geometry) out += " kept-geometry";
    return out;
}

}  // namespace orlith_xlsx::testing
